// The settings menu's "数据年份..." box: the last year of the draws, 2010 to 2099.
#pragma once

#include <QDialog>

class QSpinBox;

class CLastYearDlg final : public QDialog {
    Q_OBJECT
  public:
    explicit CLastYearDlg(int year, QWidget* parent = nullptr);

    int year() const;
    QSpinBox* yearBox() const { return yearBox_; }

  private:
    QSpinBox* yearBox_ = nullptr;
};
