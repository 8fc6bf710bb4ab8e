#include "dialogs/ShuangSeQiuOtherFunctions.h"

#include <QPushButton>

#include "app/DialogUnits.h"
#include "dialogs/GapStatisticsDlg.h"
#include "dialogs/ShuangSeQiuCheckFileDlg.h"
#include "dialogs/ShuangSeQiuDuiJiangDlg.h"

CShuangSeQiuOtherFunctions::CShuangSeQiuOtherFunctions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("其他功能"));
    setFixedSize(DluSize(99, 90));
    duiJiangButton_ = new QPushButton(QStringLiteral("兑奖"), this);
    duiJiangButton_->setObjectName(QStringLiteral("1212"));
    duiJiangButton_->setGeometry(DluRect(24, 14, 50, 16));
    connect(duiJiangButton_, &QPushButton::clicked, this, &CShuangSeQiuOtherFunctions::OnDuiJiang);

    auto* gaps = new QPushButton(QStringLiteral("遗漏统计"), this);
    gaps->setObjectName(QStringLiteral("gapsButton"));
    gaps->setGeometry(DluRect(24, 37, 50, 16));
    connect(gaps, &QPushButton::clicked, this, &CShuangSeQiuOtherFunctions::OnGapStatistics);

    auto* checkFile = new QPushButton(QStringLiteral("核对文件"), this);
    checkFile->setObjectName(QStringLiteral("checkFileButton"));
    checkFile->setGeometry(DluRect(24, 60, 50, 16));
    connect(checkFile, &QPushButton::clicked, this, &CShuangSeQiuOtherFunctions::OnCheckFile);
}

void CShuangSeQiuOtherFunctions::OnDuiJiang() {
    CShuangSeQiuDuiJiangDlg dialog(this);
    dialog.exec();
}

void CShuangSeQiuOtherFunctions::OnGapStatistics() {
    CGapStatisticsDlg dialog(LotteryKind::Ssq, this);
    dialog.exec();
}

void CShuangSeQiuOtherFunctions::OnCheckFile() {
    CShuangSeQiuCheckFileDlg dialog(this);
    dialog.exec();
}

int OpenShuangSeQiuOtherFunctions(QWidget* parent) {
    CShuangSeQiuOtherFunctions dialog(parent);
    return dialog.exec();
}
