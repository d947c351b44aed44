#pragma once
// A child process started from a command (no shell in between): its standard streams are
// pipes to us, inherited, or /dev/null; it is waited for once. The tools that drive other
// programs (the host stand-in, the soak) and the tests and benchmarks all start them here.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform::process {

// The command names no program that can be run (missing, not executable), or the working
// folder cannot be entered.
class CannotStart : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Stream { Pipe, Inherit, Null };

struct ChildOptions {
    std::vector<std::pair<std::string, std::string>> environment;  // set or replaced in ours
    std::filesystem::path workingDirectory;                        // empty: ours
    bool searchPath = false;  // look the program up along PATH when it holds no slash
    Stream input = Stream::Pipe, output = Stream::Pipe, error = Stream::Pipe;
    bool nonBlocking = false;  // our ends of the pipes
};

class ChildProcess {
public:
    // Throws CannotStart when exec fails, std::runtime_error when no process can be made.
    ChildProcess(const std::vector<std::string>& command, const ChildOptions& options = {});
    // Closes our ends of the pipes and waits for the end.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return _pid; }
    // Our ends of the pipes; -1 for a stream that is no pipe or was closed.
    int Input() const { return _input; }
    int Output() const { return _output; }
    int Error() const { return _error; }
    void CloseInput();
    void CloseOutput();
    void CloseError();

    void Kill(int signal);
    // The exit code, or 128 + the signal that ended it; waits for the end (once).
    int Wait();
    // The same without waiting: false while it runs.
    bool TryWait(int& code);

private:
    pid_t _pid = -1;
    int _input = -1, _output = -1, _error = -1;
    int _code = -1;
};

struct RunResult {
    int exitCode = -1;  // 127 when the program could not be started
    std::string out;
    std::string err;
};

// Starts the command, writes `input` to its standard input, collects both outputs until it
// ends (reading and writing together, so that no pipe fills up and blocks), and waits.
RunResult Run(const std::vector<std::string>& command, const ChildOptions& options = {}, const std::string& input = {});

}  // namespace platform::process
