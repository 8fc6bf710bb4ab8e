// "七星彩历史数据画图": digit chart of the latest seven-star draws.
#pragma once

#include <QDialog>

class ChartArea;

class CQiXingCaiDrawHistoryDlg : public QDialog {
  public:
    explicit CQiXingCaiDrawHistoryDlg(QWidget* parent = nullptr);

    ChartArea* chartArea() const { return chart_; }

  private:
    ChartArea* chart_;
};
