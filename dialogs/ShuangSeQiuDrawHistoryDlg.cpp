#include "dialogs/ShuangSeQiuDrawHistoryDlg.h"

#include "app/DialogUnits.h"
#include "dialogs/ChartPainting.h"

CShuangSeQiuDrawHistoryDlg::CShuangSeQiuDrawHistoryDlg(QWidget* parent)
    : QDialog(parent), chart_(new ChartArea(PaintSsqHistoryChart, this)) {
    setWindowTitle(QStringLiteral("双色球历史数据画图"));
    setFixedSize(DluSize(492, 382));
    // The chart keeps its pixel coordinates; what does not fit the area is clipped.
    chart_->setObjectName(QStringLiteral("1039"));
    chart_->setGeometry(DluRect(7, 7, 478, 368));
}
