#pragma once
// Runs the launcher executable (alone or under host-sim) as a child process, reading its
// standard output and standard error as they come. Optionally presses the window's button:
// each time a message box is shown ("ui {\"box\"..." on standard error) a line is written to
// the launcher's standard input, as a user pressing Enter would. Optionally kills it with
// SIGKILL, as a crash would, once `killWhen` holds (tested several times a second).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/process/ChildProcess.h"

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> OutLines() const { return Split(out); }
    std::vector<std::string> ErrLines() const { return Split(err); }
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            auto end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
};

// The launcher's command line for a start scene, with its three folders below `dirs` and its
// window as lines on standard error.
inline std::vector<std::string> LauncherCommand(const std::string& launcher, const std::string& scene,
                                                const std::filesystem::path& dirs, const std::string& hostMode,
                                                const std::string& maxSeconds) {
    return {launcher,
            "--scene",
            scene,
            "--data",
            (dirs / "data").string(),
            "--builtin",
            (dirs / "builtin").string(),
            "--persistent",
            (dirs / "persistent").string(),
            "--host",
            hostMode,
            "--ui",
            "lines",
            "--max-seconds",
            maxSeconds};
}

inline RunResult RunLauncher(const std::vector<std::string>& command, bool pressOnBox, int timeoutSeconds = 120,
                             const std::function<bool(const RunResult&)>& killWhen = {}) {
    platform::process::ChildProcess child(command);
    signal(SIGPIPE, SIG_IGN);

    RunResult result;
    std::size_t scanned = 0;
    bool outOpen = true, errOpen = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool killed = false;
    while ((outOpen || errOpen) && std::chrono::steady_clock::now() < deadline) {
        if (killWhen && !killed && killWhen(result)) {
            child.Kill(SIGKILL);
            killed = true;
        }
        pollfd fds[2] = {{outOpen ? child.Output() : -1, POLLIN, 0}, {errOpen ? child.Error() : -1, POLLIN, 0}};
        if (poll(fds, 2, 100) <= 0) continue;
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                (i == 0 ? outOpen : errOpen) = false;
                continue;
            }
            (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
        }
        if (pressOnBox) {
            for (auto end = result.err.find('\n', scanned); end != std::string::npos;
                 end = result.err.find('\n', scanned)) {
                if (result.err.compare(scanned, 9, "ui {\"box\"") == 0) {
                    if (write(child.Input(), "\n", 1) != 1) pressOnBox = false;
                }
                scanned = end + 1;
            }
        }
    }
    child.CloseInput();
    child.CloseOutput();
    child.CloseError();
    if (outOpen || errOpen) child.Kill(SIGKILL);
    result.exitCode = child.Wait();
    return result;
}

}  // namespace e2e
