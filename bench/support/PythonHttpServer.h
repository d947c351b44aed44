#pragma once
// Python's `http.server` on a free loopback port, serving one folder: HTTP/1.0, a new
// connection per file and a listen backlog of five, the plain server a small studio puts up.
// Stopped when it goes out of scope.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/ChildProcess.h"
#include "tests/support/Process.h"

namespace benchsupport {

class PythonHttpServer {
public:
    explicit PythonHttpServer(const std::filesystem::path& root) {
        auto python = testsupport::FindProgram("python3");
        if (!python) throw std::runtime_error("python3 is not installed");
        platform::process::ChildOptions options;
        options.input = platform::process::Stream::Null;
        options.error = platform::process::Stream::Null;  // one log line per request
        _server = std::make_unique<platform::process::ChildProcess>(
            std::vector<std::string>{python->string(), "-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                                     root.string(), "0"},
            options);
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{_server->Output(), POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[256];
            ssize_t n = read(_server->Output(), buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        _server->CloseOutput();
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
        if (!_server) return;
        _server->Kill(SIGTERM);
        int code = 0;
        for (int i = 0; i < 300 && !_server->TryWait(code); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!_server->TryWait(code)) _server->Kill(SIGKILL);
        _server.reset();  // waits for the end
    }

    std::unique_ptr<platform::process::ChildProcess> _server;
    int _port = 0;
};

}  // namespace benchsupport
