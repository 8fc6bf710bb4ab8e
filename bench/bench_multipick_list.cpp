// From the end of a 33-red generation (1,107,568 results) to the result list painted: the model
// takes the new row count, the view lays out its columns and paints the visible rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/MultiPick.h"
#include "dialogs/MultiPickListModel.h"
#include "store/RecordStore.h"
#include "tests/core/single_data.h"

namespace {

void GenerateAll() {
    if (LoadRealSsqHistory(VANTORIC_DATA_DIR) != 1132) std::exit(1);
    std::vector<int> reds;
    for (int n = 1; n <= SsqRedCount; ++n)
        reds.push_back(n);
    GenerateCombinations(reds);
    SaveFirstResult();
}

void BM_ListShownAfterGeneration(benchmark::State& state) {
    GenerateAll();
    QTableView view;
    view.resize(594, 231); // the dialog's list
    MultiPickListModel model;
    model.SetUpView(&view);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        model.Clear();
        QApplication::processEvents();
        state.ResumeTiming();
        model.Refill();
        model.SetUpView(&view);
        view.repaint();
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_ListShownAfterGeneration)->Unit(benchmark::kMillisecond);

// Scrolling: jump to the middle and the end of the million rows and paint.
void BM_ListScroll(benchmark::State& state) {
    GenerateAll();
    QTableView view;
    view.resize(594, 231);
    MultiPickListModel model;
    model.SetUpView(&view);
    model.Refill();
    model.SetUpView(&view);
    view.show();
    QApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        row = (row + 553784) % model.rowCount();
        view.scrollTo(model.index(row, 0));
        view.repaint();
    }
}
BENCHMARK(BM_ListScroll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
