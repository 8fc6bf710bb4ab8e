#include "dialogs/ShuangSeQiuOtherFunctions.h"

#include <QPushButton>

#include "app/DialogUnits.h"
#include "dialogs/ShuangSeQiuDuiJiangDlg.h"

CShuangSeQiuOtherFunctions::CShuangSeQiuOtherFunctions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("其他功能"));
    setFixedSize(DluSize(99, 90));
    duiJiangButton_ = new QPushButton(QStringLiteral("兑奖"), this);
    duiJiangButton_->setObjectName(QStringLiteral("1212"));
    duiJiangButton_->setGeometry(DluRect(24, 36, 50, 16));
    connect(duiJiangButton_, &QPushButton::clicked, this, &CShuangSeQiuOtherFunctions::OnDuiJiang);
}

void CShuangSeQiuOtherFunctions::OnDuiJiang() {
    CShuangSeQiuDuiJiangDlg dialog(this);
    dialog.exec();
}

int OpenShuangSeQiuOtherFunctions(QWidget* parent) {
    CShuangSeQiuOtherFunctions dialog(parent);
    return dialog.exec();
}
