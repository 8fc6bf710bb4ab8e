// The About box of the Help menu.
#pragma once

#include <QDialog>

class CAboutDlg final : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
