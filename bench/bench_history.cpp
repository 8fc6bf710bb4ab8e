// Bulk import of the real double-colour-ball history, the backup, and the full history list.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "history/Draws.h"
#include "history/HistoryFile.h"
#include "history/HistoryRows.h"
#include "store/RecordStore.h"

namespace {

void LayOutFirstStore() {
    StoreReset();
    StoreInit();
    StoreAddGroup("ShuangSeQiu");
    StoreAddGroup("QiXingCai");
    for (int g = 3; g <= 10; ++g)
        StoreAddGroup(("Lottery_" + std::to_string(g)).c_str());
    for (LotteryKind kind : {LotteryKind::Ssq, LotteryKind::Qxc})
        for (int year = FirstYear(kind); year <= LastYear(); ++year)
            EnsureYearSlots(kind, year);
}

std::string DataFile(const char* name) {
    return std::string(VANTORIC_DATA_DIR) + "/" + name;
}

std::string TempFile() {
    return (std::filesystem::temp_directory_path() /
            ("bench_history_" + std::to_string(::getpid()) + ".txt"))
        .string();
}

void Import(benchmark::State& state, LotteryKind kind, const char* file) {
    LayOutFirstStore();
    const std::string path = DataFile(file);
    for (auto _ : state) {
        Messages messages = ReadHistoryFile(path, kind);
        benchmark::DoNotOptimize(messages);
        if (messages.size() != 1 || messages[0].text.rfind("成功添加", 0) != 0)
            state.SkipWithError("import failed");
    }
}

void Backup(benchmark::State& state, LotteryKind kind, const char* file) {
    LayOutFirstStore();
    ReadHistoryFile(DataFile(file), kind);
    const std::string path = TempFile();
    for (auto _ : state) {
        RebuildBackupKeys(kind);
        Messages messages = WriteHistoryFile(path, kind);
        if (messages.size() != 1 || messages[0].text != HistorySavedText)
            state.SkipWithError("backup failed");
    }
    std::filesystem::remove(path);
}

void List(benchmark::State& state, LotteryKind kind, const char* file) {
    LayOutFirstStore();
    ReadHistoryFile(DataFile(file), kind);
    for (auto _ : state) {
        size_t bytes = 0;
        for (const HistoryRow& row : HistoryRowList(kind))
            for (const std::string& cell : HistoryRowCells(kind, row.year, row.issue))
                bytes += cell.size();
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_ImportSsq(benchmark::State& s) {
    Import(s, LotteryKind::Ssq, "ssq-2003-2010.txt");
}
void BM_BackupSsq(benchmark::State& s) {
    Backup(s, LotteryKind::Ssq, "ssq-2003-2010.txt");
}
void BM_ImportQxc(benchmark::State& s) {
    Import(s, LotteryKind::Qxc, "qxc-2004-2010.txt");
}
void BM_BackupQxc(benchmark::State& s) {
    Backup(s, LotteryKind::Qxc, "qxc-2004-2010.txt");
}
void BM_ListSsq(benchmark::State& s) {
    List(s, LotteryKind::Ssq, "ssq-2003-2010.txt");
}
void BM_ListQxc(benchmark::State& s) {
    List(s, LotteryKind::Qxc, "qxc-2004-2010.txt");
}

BENCHMARK(BM_ImportSsq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupSsq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportQxc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupQxc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSsq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListQxc)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
