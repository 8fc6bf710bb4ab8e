// Single-pick comparisons over the full real histories (1,132 double-colour-ball draws of
// 2003-2010, 1,018 seven-star draws of 2004-2010), all years.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/SinglePick.h"
#include "store/RecordStore.h"
#include "tests/core/single_data.h"

namespace {

void LoadRealHistory() {
    StoreReset();
    StoreInit();
    StoreAddGroup("ShuangSeQiu");
    StoreAddGroup("QiXingCai");
    for (LotteryKind kind : {LotteryKind::Ssq, LotteryKind::Qxc}) {
        const DrawRecord empty = EmptySlot(kind);
        for (int year = FirstYear(kind); year <= LastYear(); ++year)
            for (int i = 0; i < SlotsPerYear; ++i)
                StoreAddRecord(GroupOf(kind), year, 10, empty.data());
    }
    const std::string dir = VANTORIC_DATA_DIR;
    if (LoadHistoryForTest(dir + "/ssq-2003-2010.txt", LotteryKind::Ssq) != 1132 ||
        LoadHistoryForTest(dir + "/qxc-2004-2010.txt", LotteryKind::Qxc) != 1018) {
        std::fprintf(stderr, "cannot load the histories from %s\n", dir.c_str());
        std::exit(1);
    }
}

void BM_CompareWithHistory(benchmark::State& state) {
    LoadRealHistory();
    for (auto _ : state) {
        Messages m = CompareWithHistory({3, 9, 14, 17, 22, 31}, SsqYearRange("全部"));
        benchmark::DoNotOptimize(m);
    }
    int n = 0;
    StoreCountRecords(1, SsqPickScratchKey, &n);
    state.counters["listed"] = n;
}
BENCHMARK(BM_CompareWithHistory)->Unit(benchmark::kMillisecond);

void BM_CompareSamePosition(benchmark::State& state) {
    LoadRealHistory();
    for (auto _ : state) {
        Messages m = CompareSamePosition({0, 1, 2, 3, 4, 5, 6}, QxcYearRange("全部"));
        benchmark::DoNotOptimize(m);
    }
    int n = 0;
    StoreCountRecords(2, QxcPickScratchKey, &n);
    state.counters["listed"] = n;
}
BENCHMARK(BM_CompareSamePosition)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
