#include "dialogs/QiXingCaiDrawHistoryDlg.h"

#include "app/DialogUnits.h"
#include "dialogs/ChartPainting.h"

CQiXingCaiDrawHistoryDlg::CQiXingCaiDrawHistoryDlg(QWidget* parent)
    : QDialog(parent), chart_(new ChartArea(PaintQxcHistoryChart, this)) {
    setWindowTitle(QStringLiteral("七星彩历史数据画图"));
    setFixedSize(DluSize(546, 391));
    // The chart keeps its pixel coordinates; what does not fit the area is clipped.
    chart_->setObjectName(QStringLiteral("1039"));
    chart_->setGeometry(DluRect(7, 7, 532, 377));
}
