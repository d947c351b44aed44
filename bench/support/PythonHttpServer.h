#pragma once
// Python's `http.server` on a free loopback port, serving one folder: HTTP/1.0, a new
// connection per file and a listen backlog of five, the plain server a small studio puts up.
// Stopped when it goes out of scope.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"

namespace benchsupport {

class PythonHttpServer {
public:
    explicit PythonHttpServer(const std::filesystem::path& root) {
        auto python = testsupport::FindProgram("python3");
        if (!python) throw std::runtime_error("python3 is not installed");
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // one log line per request
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string exe = python->string(), rootText = root.string();
        std::vector<std::string> args{exe,           "-u",     "-m", "http.server", "--bind", "127.0.0.1",
                                      "--directory", rootText, "0"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int spawned = posix_spawn(&_pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            throw std::runtime_error("cannot start " + exe);
        }
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[256];
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        auto at = line.find(" port ");
        if (at == std::string::npos) {
            Stop();
            throw std::runtime_error("http.server did not start: " + line);
        }
        _port = std::stoi(line.substr(at + 6));
    }
    ~PythonHttpServer() { Stop(); }
    PythonHttpServer(const PythonHttpServer&) = delete;
    PythonHttpServer& operator=(const PythonHttpServer&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    void Stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _pid = 0;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = 0;
    }

    pid_t _pid = 0;
    int _port = 0;
};

}  // namespace benchsupport
