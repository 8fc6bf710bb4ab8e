// Backtest in the GUI: the run behind its progress dialog (off the user-interface thread, with
// cancel), and the result window's table, summary and picture.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

#include "dialogs/ShuangSeQiuBacktestDlg.h"

namespace {

QProgressDialog* ShownProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) return p;
    return nullptr;
}

const std::vector<BacktestRow> SampleRows = {
    {2010001, true, 200}, {2010002, false, 50}, {2010003, true, 100}, {2010004, false, 0}};

TEST(BacktestRun, WorksOffTheUiThreadShowsTheDrawAndFinishes) {
    QThread* workerThread = nullptr;
    QString labelSeen;
    std::atomic<bool> seen{false};
    // Samples the dialog while the work runs; the UI thread must be free to do it.
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        QProgressDialog* p = ShownProgress();
        if (p && !seen && !p->labelText().isEmpty()) {
            labelSeen = p->labelText();
            seen = true;
        }
    });
    sampler.start(5);
    const BacktestRun run = RunBacktestWithProgress(nullptr, [&](const BacktestProgress& report) {
        workerThread = QThread::currentThread();
        BacktestRun r;
        for (int i = 0; i < 3; ++i) {
            if (!report(i, 3, 2010001 + i)) break;
            // Stay on the first draw until the dialog has shown it.
            while (i == 0 && !seen)
                QThread::msleep(2);
            r.rows.push_back({2010001 + i, i != 1, 10 * i});
        }
        return r;
    });
    EXPECT_NE(workerThread, nullptr);
    EXPECT_NE(workerThread, QThread::currentThread());
    EXPECT_FALSE(run.cancelled);
    ASSERT_EQ(run.rows.size(), 3u);
    EXPECT_EQ(run.rows[2].remaining, 20);
    EXPECT_EQ(labelSeen, QStringLiteral("正在回测第2010001期 (1/3)"));
    QApplication::processEvents();
    EXPECT_EQ(ShownProgress(), nullptr);
}

TEST(BacktestRun, CancelStopsTheWork) {
    std::atomic<int> reports{0};
    QTimer::singleShot(20, [] {
        QProgressDialog* p = ShownProgress();
        ASSERT_NE(p, nullptr);
        QPushButton* cancel = p->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
        cancel->click();
    });
    const BacktestRun run = RunBacktestWithProgress(nullptr, [&](const BacktestProgress& report) {
        BacktestRun r;
        // Would run for ever without the cancel.
        for (int i = 0;; ++i) {
            ++reports;
            if (!report(i, 1000000, 2010001)) {
                r.cancelled = true;
                return r;
            }
            r.rows.push_back({2010001, true, i});
            QThread::msleep(1);
        }
    });
    EXPECT_TRUE(run.cancelled);
    EXPECT_GT(reports.load(), 0);
}

TEST(BacktestResult, TableAndSummary) {
    CShuangSeQiuBacktestDlg dialog(SampleRows);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("回测结果"));
    EXPECT_EQ(dialog.summary()->text(), QStringLiteral("回测4期, 保留2期 (50.0%), 平均剩余87.5注"));
    QAbstractItemModel* model = dialog.list()->model();
    ASSERT_EQ(model->rowCount(), 4);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("期数"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("结果"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("剩余注数"));
    const QStringList row1 = {model->index(1, 0).data().toString(),
                              model->index(1, 1).data().toString(),
                              model->index(1, 2).data().toString()};
    EXPECT_EQ(row1, (QStringList{"2010002", "滤除", "50"}));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("保留"));
}

TEST(BacktestResult, PictureBarsScaleToTheLargestAndCutDrawsAreMarked) {
    const QRect area(0, 0, 200, 100);
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    PaintBacktestChart(painter, area, SampleRows);
    painter.end();
    const int count = static_cast<int>(SampleRows.size());
    for (int i = 0; i < count; ++i) {
        const BacktestRow& row = SampleRows[static_cast<size_t>(i)];
        const QRect bar = BacktestBarSlot(area, i, count);
        const QColor colour = row.kept ? BacktestChartColor::Kept() : BacktestChartColor::Cut();
        const int x = bar.center().x();
        // Bar height in proportion to the largest count (200 fills the plot).
        const int height = static_cast<int>(row.remaining * bar.height() / 200);
        if (height > 0) {
            EXPECT_EQ(QColor(image.pixel(x, bar.bottom())), colour) << i;
            EXPECT_EQ(QColor(image.pixel(x, bar.bottom() + 1 - height)), colour) << i;
        }
        EXPECT_EQ(QColor(image.pixel(x, bar.bottom() - height)), BacktestChartColor::Background())
            << i;
        const QPoint mark = BacktestMarkSlot(area, i, count).center();
        EXPECT_EQ(QColor(image.pixel(mark)),
                  row.kept ? BacktestChartColor::Background() : BacktestChartColor::Cut())
            << i;
    }
    // A hundred draws in a narrow picture still get a column each, in order.
    for (int i = 1; i < 100; ++i)
        EXPECT_GT(BacktestBarSlot(area, i, 100).left(), BacktestBarSlot(area, i - 1, 100).left());
}

} // namespace
