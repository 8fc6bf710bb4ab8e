// vantoric-cli multipick: the multi-pick of chosen reds, its filters and its result file.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/MultiPick.h"
#include "cli/Cli.h"
#include "cli/MultiPickOutput.h"
#include "store/RecordStore.h"

namespace {

bool ParseRed(const std::string& text, int* value) {
    if (text.empty() || text.size() > 2) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *value = std::stoi(text);
    return *value >= 1 && *value <= SsqRedCount;
}

// Distinct reds of 1..33, returned ascending as the boxes give them.
bool ParseReds(const std::string& text, std::vector<int>* reds) {
    std::array<bool, SsqRedCount> ticked{};
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(',', begin);
        int red = 0;
        if (!ParseRed(text.substr(begin, end == std::string::npos ? end : end - begin), &red))
            return false;
        if (ticked[static_cast<size_t>(red) - 1]) return false;
        ticked[static_cast<size_t>(red) - 1] = true;
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    reds->clear();
    for (int n = 1; n <= SsqRedCount; ++n)
        if (ticked[static_cast<size_t>(n) - 1]) reds->push_back(n);
    return true;
}

int Run(const std::string& storePath, const std::vector<std::string>& args) {
    std::vector<int> reds;
    bool haveReds = false;
    MultiPickOutputOptions output;
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionParse parsed = ParseMultiPickOutputOption(args, &i, &output);
        if (parsed == OptionParse::Bad) return CliExitUsage;
        if (parsed == OptionParse::Taken) continue;
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return CliExitUsage;
        const std::string& value = args[++i];
        if (a == "--reds") {
            if (haveReds) return CliExitUsage;
            // Any number of valid reds parses; too few is the dialog's message, not a usage error.
            if (!ParseReds(value, &reds)) return CliExitUsage;
            haveReds = true;
        } else {
            return CliExitUsage;
        }
    }
    if (!haveReds) return CliExitUsage;

    if (static_cast<int>(reds.size()) <= SsqTicketReds) {
        CliPrintMessages({{MultiPickTooFewRedsMessage}});
        return CliExitFailure;
    }
    if (!CliLoadStore(storePath)) return CliExitFailure;

    int status = CliExitOk;
    Messages messages = GenerateCombinations(reds);
    SaveFirstResult();
    if (!messages.empty()) status = CliExitFailure;
    CliPrintMessages(messages);

    const Messages refused = ApplyCliFilters(output.filters);
    if (!refused.empty()) status = CliExitFailure;
    CliPrintMessages(refused);

    PrintMultiPickResult(output.summary);

    if (output.save) {
        bool saved = false;
        CliPrintMessages(SaveMultiPickResult(output.savePath, &saved));
        if (!saved) status = CliExitFailure;
    }
    std::fflush(stdout);
    CliFinish(storePath);
    return status;
}

CliRegistrar registrar({"multipick",
                        "multipick --reds LIST [--filter SPEC]... [--save FILE] [--summary]", Run});

} // namespace
