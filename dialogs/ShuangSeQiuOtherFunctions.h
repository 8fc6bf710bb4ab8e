// Launcher of the double-colour-ball functions beside the analyses: the prize check.
#pragma once

#include <QDialog>

class QPushButton;

class CShuangSeQiuOtherFunctions : public QDialog {
    Q_OBJECT

  public:
    explicit CShuangSeQiuOtherFunctions(QWidget* parent = nullptr);

    // Runs the prize check modally.
    void OnDuiJiang();

  private:
    QPushButton* duiJiangButton_ = nullptr;
};

// Runs the launcher modally; Rejected when it is closed from the title bar.
int OpenShuangSeQiuOtherFunctions(QWidget* parent);
