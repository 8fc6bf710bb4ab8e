// Backtest of the multi-pick filters: the run off the user-interface thread behind a progress
// dialog, and the window that shows its rows and a picture of the remaining counts.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <vector>

#include "analysis/Backtest.h"

class QLabel;
class QPainter;
class QTableView;

// Runs `work` on a worker thread while a progress dialog names the draw being tested; its
// "取消" button makes the progress callback return false. The event loop keeps running, so the
// windows stay responsive; returns when the work has ended.
BacktestRun
RunBacktestWithProgress(QWidget* parent,
                        const std::function<BacktestRun(const BacktestProgress&)>& work);

class BacktestListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit BacktestListModel(std::vector<BacktestRow> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<BacktestRow> rows_;
};

namespace BacktestChartColor {
inline QColor Background() {
    return {255, 255, 255};
}
inline QColor Axis() {
    return {0, 0, 0};
}
inline QColor Kept() {
    return {0, 0, 255};
}
inline QColor Cut() {
    return {255, 0, 0};
}
} // namespace BacktestChartColor

// Bars of the remaining count per draw, oldest left, scaled to the largest; a cut draw's bar is
// red with a red mark below the axis, a kept one's blue.
void PaintBacktestChart(QPainter& painter, const QRect& area, const std::vector<BacktestRow>& rows);
// Where the chart puts the bar of row `index` of `count` and its mark (for tests and painting).
QRect BacktestBarSlot(const QRect& area, int index, int count);
QRect BacktestMarkSlot(const QRect& area, int index, int count);

class BacktestChart final : public QWidget {
  public:
    BacktestChart(std::vector<BacktestRow> rows, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<BacktestRow> rows_;
};

class CShuangSeQiuBacktestDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CShuangSeQiuBacktestDlg(std::vector<BacktestRow> rows, QWidget* parent = nullptr);

    QTableView* list() const { return list_; }
    BacktestChart* chart() const { return chart_; }
    QLabel* summary() const { return summary_; }

  private:
    QLabel* summary_ = nullptr;
    QTableView* list_ = nullptr;
    BacktestChart* chart_ = nullptr;
};
