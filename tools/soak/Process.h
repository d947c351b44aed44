#pragma once
// A child process with pipes on its standard input, output and error, read and written
// without blocking, so that one loop can play the host, watch the console and keep time.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/process/ChildProcess.h"

namespace soak {

class Process {
public:
    // Starts `command` (an executable path and its arguments) with `environment` added to ours.
    // Throws std::runtime_error when it cannot be started.
    Process(const std::vector<std::string>& command, const std::vector<std::pair<std::string, std::string>>& environment);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Queues bytes for standard input; they go out as the child reads them.
    void Write(const std::string& bytes);
    // Waits up to `wait` for output or room for input; appends what came to `out` and `err`.
    // False once both output pipes have closed.
    bool Pump(std::chrono::milliseconds wait, std::string& out, std::string& err);
    void Kill(int signal);
    // The exit code, or 128 + the signal that ended it; waits for the end.
    int Wait();
    bool InputOpen() const { return _child.Input() >= 0; }

private:
    void Flush();

    platform::process::ChildProcess _child;
    std::string _pending;
    bool _ended = false;
};

}  // namespace soak
