// Runs the real vantoric-cli on a store file and collects its exit status and standard output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CliRun {
    int status = -1;
    std::string out;
};

// args is shell text after the store option; standard error is discarded.
inline CliRun RunCli(const std::string& store, const std::string& args) {
    const std::string command =
        std::string("'") + VANTORIC_CLI + "' --store '" + store + "' " + args + " 2>/dev/null";
    CliRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
