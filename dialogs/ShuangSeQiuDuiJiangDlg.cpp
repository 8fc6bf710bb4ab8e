#include "dialogs/ShuangSeQiuDuiJiangDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/DialogUnits.h"
#include "app/MessageSeam.h"

namespace {

// Boxes "1".."count" in rows of ten inside a group box; box n gets the id firstId + n - 1.
template <size_t N>
void AddBallBoxes(QGroupBox* group, int firstId, std::array<QCheckBox*, N>& boxes) {
    for (size_t i = 0; i < N; ++i) {
        auto* box = new QCheckBox(QString::number(i + 1), group);
        box->setObjectName(QString::number(firstId + static_cast<int>(i)));
        box->setGeometry(
            DluRect(8 + static_cast<int>(i % 10) * 25, 12 + static_cast<int>(i / 10) * 14, 24, 10));
        boxes[i] = box;
    }
}

} // namespace

CShuangSeQiuDuiJiangDlg::CShuangSeQiuDuiJiangDlg(QWidget* parent)
    : QDialog(parent), state_(OpenPrizeCheck()) {
    setWindowTitle(QStringLiteral("双色球兑奖"));
    setFixedSize(DluSize(279, 201));

    auto* reds = new QGroupBox(QStringLiteral("红球选择(不少于6个)"), this);
    reds->setGeometry(DluRect(7, 7, 265, 72));
    AddBallBoxes(reds, 1058, redBoxes_);

    auto* blues = new QGroupBox(QStringLiteral("蓝球选择(不少于1个)"), this);
    blues->setGeometry(DluRect(7, 86, 265, 44));
    AddBallBoxes(blues, 1091, blueBoxes_);

    auto* label = new QLabel(QStringLiteral("请输入期号："), this);
    label->setGeometry(DluRect(60, 144, 60, 12));
    issueField_ = new QLineEdit(this);
    issueField_->setObjectName(QStringLiteral("1177"));
    issueField_->setAlignment(Qt::AlignCenter);
    issueField_->setGeometry(DluRect(122, 142, 70, 14));
    issueField_->setText(QString::number(state_.issueCode));
    label->setBuddy(issueField_);

    checkButton_ = new QPushButton(QStringLiteral("兑吧，看看运气如何？"), this);
    checkButton_->setObjectName(QStringLiteral("1213"));
    checkButton_->setGeometry(DluRect(80, 170, 120, 18));
    checkButton_->setDefault(true);
    connect(checkButton_, &QPushButton::clicked, this, &CShuangSeQiuDuiJiangDlg::CheckPrizes);
}

void CShuangSeQiuDuiJiangDlg::CheckPrizes() {
    PrizeCheckTicks ticks;
    for (size_t i = 0; i < redBoxes_.size(); ++i)
        ticks.reds[i] = redBoxes_[i]->isChecked();
    for (size_t i = 0; i < blueBoxes_.size(); ++i)
        ticks.blues[i] = blueBoxes_[i]->isChecked();
    PrizeCheckResult result = ::CheckPrizes(state_, issueField_->text().toStdString(), ticks);

    ShowMessages(this, result.messages);
    if (result.focusIssueField) {
        issueField_->setFocus();
        issueField_->selectAll();
    }
}
