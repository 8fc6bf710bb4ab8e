#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "history/Draws.h"
#include "history/ProgramState.h"
#include "history/StoreLocation.h"
#include "store/RecordStore.h"

namespace {

std::map<std::string, CliCommand>& Commands() {
    static std::map<std::string, CliCommand> commands;
    return commands;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage:\n");
    for (const auto& [name, command] : Commands())
        std::fprintf(out, "  vantoric-cli [--store PATH] %s\n", command.usage);
}

int Usage() {
    PrintUsage(stderr);
    return CliExitUsage;
}

int Help(const std::string& storePath) {
    PrintUsage(stdout);
    std::printf("store file: %s\n", storePath.c_str());
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? CliExitOk : CliExitFailure;
}

std::string DefaultStorePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return FindStoreLocation(exe.parent_path().string()).path;
}

} // namespace

CliRegistrar::CliRegistrar(CliCommand command) {
    Commands()[command.name] = command;
}

bool CliLoadStore(const std::string& storePath) {
    StoreInit();
    State().StoreFilePath = storePath;
    int rc = StoreLoadFile(storePath.c_str());
    if (rc != StoreOk) {
        StoreReset();
        std::fprintf(stderr, "load failed: %d\n", rc);
        return false;
    }
    State().CurrentYear = 2007;
    State().CurrentIssue = 1;
    return true;
}

int CliFinish(const std::string& storePath) {
    StoreDeleteKey(GroupOf(LotteryKind::Ssq), SsqPickScratchKey);
    StoreDeleteKey(GroupOf(LotteryKind::Ssq), MultiPickScratchKey);
    StoreDeleteKey(GroupOf(LotteryKind::Qxc), QxcPickScratchKey);
    int rc = 0;
    if (State().DataModified) rc = StoreSaveFile(storePath.c_str());
    StoreReset();
    return rc;
}

void CliPrintMessages(const Messages& messages) {
    for (const Message& m : messages)
        std::printf("%s\n", m.text.c_str());
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string storePath = DefaultStorePath(argv[0]);
    if (args.size() >= 2 && args[0] == "--store") {
        storePath = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return Help(storePath);
    if (args.empty()) return Usage();
    auto it = Commands().find(args[0]);
    if (it == Commands().end()) return Usage();
    args.erase(args.begin());
    int rc = it->second.run(storePath, args);
    if (rc == CliExitUsage)
        std::fprintf(stderr, "usage: vantoric-cli [--store PATH] %s\n", it->second.usage);
    return rc;
}
