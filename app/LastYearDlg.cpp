#include "app/LastYearDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <QPushButton>

#include "history/LastYear.h"

CLastYearDlg::CLastYearDlg(int year, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("数据年份"));
    yearBox_ = new QSpinBox(this);
    yearBox_->setObjectName(QStringLiteral("lastYear"));
    yearBox_->setRange(DefaultLastYear, HighestLastYear);
    yearBox_->setValue(year);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("最后年份:"), yearBox_);
    auto* note = new QLabel(
        QStringLiteral("列表、分析和导入只用到这一年为止的数据。\n新的设置在重新启动软件后生效。"),
        this);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

int CLastYearDlg::year() const {
    return yearBox_->value();
}
