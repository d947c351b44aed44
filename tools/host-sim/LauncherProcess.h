#pragma once
// The launcher as a child process: its standard input and output are pipes to us, its
// standard error is ours.
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hostsim {

// The command names no program that can be run (missing, not executable).
class CannotStart : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LauncherProcess {
public:
    // Starts `command` (searched on PATH). Throws CannotStart when exec fails, std::runtime_error
    // when no process can be made.
    explicit LauncherProcess(const std::vector<std::string>& command);
    ~LauncherProcess();
    LauncherProcess(const LauncherProcess&) = delete;
    LauncherProcess& operator=(const LauncherProcess&) = delete;

    int Input() const { return _input; }    // we write, the launcher reads
    int Output() const { return _output; }  // the launcher writes, we read
    void CloseInput();

    // Waits for the end; the exit code, or 128 + the signal that ended it.
    int Wait();

private:
    pid_t _pid = -1;
    int _input = -1;
    int _output = -1;
};

}  // namespace hostsim
