// The record store at the multi-pick's size: C(33, 6) = 1,107,568 ten-value records.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "store/RecordStore.h"

namespace {

constexpr int Records = 1107568;
constexpr int SourceKey = 9999;
constexpr int TargetKey = 9998;

void FreshStore() {
    StoreReset();
    StoreInit();
    StoreAddGroup("ShuangSeQiu");
    StoreAddGroup("QiXingCai");
}

void Fill() {
    float v[10] = {};
    for (int i = 0; i < Records; ++i) {
        v[0] = static_cast<float>(i % 33);
        v[9] = static_cast<float>(i);
        StoreAddRecord(1, SourceKey, 10, v);
    }
}

void BM_AddRecords(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshStore();
        state.ResumeTiming();
        Fill();
    }
    state.SetItemsProcessed(state.iterations() * Records);
}

void BM_CopyKey(benchmark::State& state) {
    FreshStore();
    Fill();
    for (auto _ : state)
        benchmark::DoNotOptimize(StoreCopyKey(SourceKey, TargetKey));
    state.SetItemsProcessed(state.iterations() * Records);
}

void BM_KeepEveryOther(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshStore();
        Fill();
        state.ResumeTiming();
        int n = 0;
        benchmark::DoNotOptimize(
            StoreKeepRecords(1, SourceKey, [&n](const float*, int) { return (n++ & 1) == 0; }));
    }
    state.SetItemsProcessed(state.iterations() * Records);
}

void BM_BothKeysFullPeakRss(benchmark::State& state) {
    for (auto _ : state) {
        FreshStore();
        Fill();
        StoreCopyKey(SourceKey, TargetKey);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    StoreReset();
}

} // namespace

// Peak memory first, before the other benchmarks raise the high-water mark.
BENCHMARK(BM_BothKeysFullPeakRss)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRecords)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyKey)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepEveryOther)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
