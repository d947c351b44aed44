#pragma once
// The launcher as a child process: its standard input and output are pipes to us, its
// standard error is ours.
#include <string>
#include <sys/types.h>
#include <vector>

namespace hostsim {

class LauncherProcess {
public:
    // Starts `command` (searched on PATH). Throws std::runtime_error when it cannot be started.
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
