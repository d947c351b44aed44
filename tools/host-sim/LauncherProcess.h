#pragma once
// The launcher as a child process: its standard input and output are pipes to us, its
// standard error is ours.
#include <string>
#include <vector>

#include "platform/process/ChildProcess.h"

namespace hostsim {

// The command names no program that can be run (missing, not executable).
using CannotStart = platform::process::CannotStart;

class LauncherProcess {
public:
    // Starts `command` (searched on PATH). Throws CannotStart when exec fails, std::runtime_error
    // when no process can be made.
    explicit LauncherProcess(const std::vector<std::string>& command);

    int Input() const { return _child.Input(); }    // we write, the launcher reads
    int Output() const { return _child.Output(); }  // the launcher writes, we read
    void CloseInput() { _child.CloseInput(); }

    // Waits for the end; the exit code, or 128 + the signal that ended it.
    int Wait() { return _child.Wait(); }

private:
    platform::process::ChildProcess _child;
};

}  // namespace hostsim
