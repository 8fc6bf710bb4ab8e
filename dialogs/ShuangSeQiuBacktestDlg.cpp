#include "dialogs/ShuangSeQiuBacktestDlg.h"

#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "app/ReportView.h"

namespace {

constexpr int ChartMargin = 4;
constexpr int MarkBand = 10; // below the axis
constexpr int MarkHeight = 6;

QRect PlotArea(const QRect& area) {
    return area.adjusted(ChartMargin, ChartMargin, -ChartMargin, -ChartMargin - MarkBand);
}

// Columns [left, right) of slot `index` of `count`, at least one pixel wide.
std::pair<int, int> SlotColumns(const QRect& plot, int index, int count) {
    const double width = static_cast<double>(plot.width()) / std::max(count, 1);
    const int left = plot.left() + static_cast<int>(width * index);
    const int right = plot.left() + static_cast<int>(width * (index + 1));
    return {left, std::max(right - (width >= 3 ? 1 : 0), left + 1)};
}

} // namespace

BacktestRun
RunBacktestWithProgress(QWidget* parent,
                        const std::function<BacktestRun(const BacktestProgress&)>& work) {
    auto progress = std::make_unique<QProgressDialog>(parent);
    progress->setWindowTitle(QStringLiteral("回测"));
    progress->setObjectName(QStringLiteral("backtestProgress"));
    progress->setCancelButtonText(QStringLiteral("取消"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumDuration(0);
    progress->setRange(0, 1);
    progress->setValue(0);

    // Shared with the worker, which may still post an update while the dialog goes away.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(progress.get(), &QProgressDialog::canceled, progress.get(),
                     [cancelled] { *cancelled = true; });
    QProgressDialog* shown = progress.get();
    BacktestRun run;
    int lastDone = -1;
    BacktestProgress report = [&, cancelled, shown](int done, int total, int drawId) {
        if (done != lastDone) {
            lastDone = done;
            const QString text = QString::fromStdString(BacktestProgressText(done, total, drawId));
            // Queued to the dialog's thread; dropped if the dialog is gone by then.
            QMetaObject::invokeMethod(
                shown,
                [shown, text, done, total] {
                    shown->setMaximum(total);
                    shown->setValue(done);
                    shown->setLabelText(text);
                },
                Qt::QueuedConnection);
        }
        return !cancelled->load();
    };
    std::unique_ptr<QThread> worker(QThread::create([&] { run = work(report); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    progress->show();
    worker->start();
    loop.exec();
    worker->wait();
    run.cancelled = run.cancelled || cancelled->load();
    return run;
}

BacktestListModel::BacktestListModel(std::vector<BacktestRow> rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)) {}

int BacktestListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BacktestListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(BacktestHeadings().size());
}

QVariant BacktestListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    const BacktestRow& row = rows_[static_cast<size_t>(index.row())];
    if (role == Qt::ForegroundRole && !row.kept) return BacktestChartColor::Cut();
    if (role != Qt::DisplayRole) return {};
    return ReportCell(BacktestRowCells(row), index.column());
}

QVariant BacktestListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return ReportHeading(BacktestHeadings(), section, orientation, role);
}

QRect BacktestBarSlot(const QRect& area, int index, int count) {
    const QRect plot = PlotArea(area);
    const auto [left, right] = SlotColumns(plot, index, count);
    return {left, plot.top(), right - left, plot.height()};
}

QRect BacktestMarkSlot(const QRect& area, int index, int count) {
    const QRect plot = PlotArea(area);
    const auto [left, right] = SlotColumns(plot, index, count);
    return {left, plot.bottom() + 1 + (MarkBand - MarkHeight) / 2, right - left, MarkHeight};
}

void PaintBacktestChart(QPainter& painter, const QRect& area,
                        const std::vector<BacktestRow>& rows) {
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, BacktestChartColor::Background());
    const QRect plot = PlotArea(area);
    std::int64_t most = 0;
    for (const BacktestRow& row : rows)
        most = std::max(most, row.remaining);
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i) {
        const BacktestRow& row = rows[static_cast<size_t>(i)];
        const QColor colour = row.kept ? BacktestChartColor::Kept() : BacktestChartColor::Cut();
        const QRect slot = BacktestBarSlot(area, i, count);
        if (most > 0 && row.remaining > 0) {
            const int height = std::max(
                1, static_cast<int>(static_cast<double>(row.remaining) * slot.height() / most));
            painter.fillRect(QRect(slot.left(), slot.bottom() + 1 - height, slot.width(), height),
                             colour);
        }
        if (!row.kept) painter.fillRect(BacktestMarkSlot(area, i, count), colour);
    }
    painter.setPen(BacktestChartColor::Axis());
    painter.drawLine(plot.left(), plot.bottom() + 1, plot.right(), plot.bottom() + 1);
    painter.restore();
}

BacktestChart::BacktestChart(std::vector<BacktestRow> rows, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)) {}

void BacktestChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBacktestChart(painter, rect(), rows_);
}

CShuangSeQiuBacktestDlg::CShuangSeQiuBacktestDlg(std::vector<BacktestRow> rows, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("回测结果"));
    resize(460, 520);
    auto* layout = new QVBoxLayout(this);
    summary_ =
        new QLabel(QString::fromStdString(BacktestSummaryText(SummariseBacktest(rows))), this);
    summary_->setObjectName(QStringLiteral("backtestSummary"));
    layout->addWidget(summary_);
    chart_ = new BacktestChart(rows, this);
    chart_->setObjectName(QStringLiteral("backtestChart"));
    chart_->setMinimumHeight(130);
    layout->addWidget(chart_);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("backtestList"));
    auto* model = new BacktestListModel(std::move(rows), this);
    list_->setModel(model);
    SetUpReportView(list_);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(list_, 1);
}
