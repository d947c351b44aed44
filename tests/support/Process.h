#pragma once
// Runs a program with arguments (no shell in between), waits for it and collects what it
// wrote on standard output and standard error.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/process/ChildProcess.h"

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // the exit status; 128 + signal number when a signal ended it
    std::string out;
    std::string err;

    bool Succeeded() const { return exitCode == 0; }
    // Both streams, for failure messages.
    std::string Output() const { return out + err; }
};

struct ProcessOptions {
    std::filesystem::path workingDirectory;                        // empty: the current one
    std::vector<std::pair<std::string, std::string>> environment;  // set or replaced
    std::string input;                                             // written to standard input
};

// The program `name` as found along PATH (or `name` itself when it holds a slash and exists).
inline std::optional<std::filesystem::path> FindProgram(std::string_view name) {
    auto executable = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string_view::npos) {
        std::filesystem::path p(name);
        return executable(p) ? std::optional(p) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / name;
            if (executable(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

inline ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                                const ProcessOptions& options = {}) {
    std::vector<std::string> command{program.string()};
    command.insert(command.end(), args.begin(), args.end());
    platform::process::ChildOptions child;
    child.environment = options.environment;
    child.workingDirectory = options.workingDirectory;
    auto run = platform::process::Run(command, child, options.input);
    return ProcessResult{run.exitCode, std::move(run.out), std::move(run.err)};
}

}  // namespace testsupport
