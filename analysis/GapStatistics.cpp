#include "analysis/GapStatistics.h"

#include <algorithm>
#include <cstdio>

#include "store/RecordStore.h"

namespace {

constexpr int DigitValues = QxcDigitTop + 1; // 0..9 at each position

bool Counted(LotteryKind kind, const float* slot) {
    if (kind == LotteryKind::Ssq) return slot[0] > 0 && slot[1] > 0 && slot[2] > 0;
    return slot[0] >= 0 && slot[1] >= 0 && slot[2] >= 0;
}

// "红01", "蓝16", "1位0": a two-digit ball after its colour, or a digit after its position.
std::string BallLabel(const char* colour, int n) {
    return std::string(colour) + (n < 10 ? "0" : "") + std::to_string(n);
}

// The row indices a draw holds; a value outside its range holds nothing, and a red that a
// damaged slot repeats is one draw holding it, not two.
void RowsOfDraw(LotteryKind kind, const float* slot, std::vector<int>& rows) {
    rows.clear();
    if (kind == LotteryKind::Ssq) {
        for (int v = 0; v < 6; ++v)
            if (int n = TruncateValue(slot[v]); n >= 1 && n <= SsqRedTop) rows.push_back(n - 1);
        if (int b = TruncateValue(slot[6]); b >= 1 && b <= SsqBlueTop)
            rows.push_back(SsqRedTop + b - 1);
    } else {
        for (int p = 0; p < QxcDigits; ++p)
            if (int d = TruncateValue(slot[p]); d >= 0 && d < DigitValues)
                rows.push_back(p * DigitValues + d);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

} // namespace

GapTable ComputeGapStatistics(LotteryKind kind) {
    GapTable table;
    table.kind = kind;
    if (kind == LotteryKind::Ssq) {
        for (int n = 1; n <= SsqRedTop; ++n)
            table.rows.push_back({BallLabel("红", n)});
        for (int n = 1; n <= SsqBlueTop; ++n)
            table.rows.push_back({BallLabel("蓝", n)});
    } else {
        for (int p = 1; p <= QxcDigits; ++p)
            for (int d = 0; d < DigitValues; ++d)
                table.rows.push_back({std::to_string(p) + "位" + std::to_string(d)});
    }

    // run[i]: draws since row i last appeared, or since the first draw.
    std::vector<int> run(table.rows.size(), 0);
    std::vector<int> held;
    const int group = GroupOf(kind);
    for (int year = FirstYear(kind); year <= LastYear; ++year) {
        int width = 0;
        if (StoreGetRecordLength(group, year, &width) != StoreOk ||
            width != static_cast<int>(std::tuple_size_v<DrawRecord>))
            continue;
        for (int issue = 1; issue <= HighestScannedIssue; ++issue) {
            const float* slot = StorePeekRecord(group, year, issue, width);
            if (!slot || !Counted(kind, slot)) continue;
            ++table.draws;
            RowsOfDraw(kind, slot, held);
            for (size_t i = 0; i < run.size(); ++i)
                ++run[i];
            for (int i : held) {
                GapFigures& row = table.rows[static_cast<size_t>(i)];
                ++row.count;
                row.longest = std::max(row.longest, run[static_cast<size_t>(i)] - 1);
                run[static_cast<size_t>(i)] = 0;
            }
        }
    }
    for (size_t i = 0; i < run.size(); ++i) {
        GapFigures& row = table.rows[i];
        row.current = run[i];
        row.longest = std::max(row.longest, run[i]);
        row.average = static_cast<double>(table.draws - row.count) / (row.count + 1);
    }
    return table;
}

std::vector<std::string> GapHeadings() {
    return {"号码", "出现次数", "当前遗漏", "最大遗漏", "平均遗漏"};
}

std::string FormatGapAverage(double average) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", average);
    return text;
}

std::vector<std::string> GapRowCells(const GapFigures& row) {
    return {row.label, std::to_string(row.count), std::to_string(row.current),
            std::to_string(row.longest), FormatGapAverage(row.average)};
}
