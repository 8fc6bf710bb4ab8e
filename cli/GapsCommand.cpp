// vantoric-cli gaps: the omission statistics of one lottery, one tab-separated line per number.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/GapStatistics.h"
#include "cli/Cli.h"

namespace {

void PrintCells(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += '\t';
        line += cells[i];
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

int Run(const std::string& storePath, const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "ssq" && args[0] != "qxc")) return CliExitUsage;
    const LotteryKind kind = args[0] == "ssq" ? LotteryKind::Ssq : LotteryKind::Qxc;
    if (!CliLoadStore(storePath)) return CliExitFailure;
    const GapTable table = ComputeGapStatistics(kind);
    PrintCells(GapHeadings());
    for (const GapFigures& row : table.rows)
        PrintCells(GapRowCells(row));
    CliFinish(storePath); // only read, never saved
    return CliExitOk;
}

const CliRegistrar registrar({"gaps", "gaps ssq|qxc", Run});

} // namespace
