#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "history/Draws.h"
#include "history/ProgramState.h"
#include "history/StoreLocation.h"
#include "history/StoreSession.h"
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
    const StoreOpenResult opened = OpenStore(storePath);
    if (opened.outcome != StoreOpenOutcome::Loaded) {
        std::fprintf(stderr, "load failed: %d\n", opened.code);
        return false;
    }
    return true;
}

int CliFinish(const std::string& storePath) {
    State().StoreFilePath = storePath;
    const StoreSaveResult saved = SaveStoreAtExit();
    for (const Message& m : saved.messages)
        std::fprintf(stderr, "%s\n", m.text.c_str());
    CloseStore();
    return saved.outcome == StoreSaveOutcome::Failed ? (saved.code ? saved.code : StoreErrFile) : 0;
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
    // Output that never arrived (a full disk, a closed pipe) is a failure, whatever the command.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "write error on standard output\n");
        if (rc == CliExitOk) rc = CliExitFailure;
    }
    return rc;
}
