#include "tools/host-sim/LauncherProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace hostsim {
namespace {

void ClosePair(int fds[2]) {
    for (int i = 0; i < 2; ++i)
        if (fds[i] >= 0) ::close(fds[i]);
}

}  // namespace

LauncherProcess::LauncherProcess(const std::vector<std::string>& command) {
    if (command.empty()) throw std::runtime_error("no launcher command");
    std::vector<char*> argv;
    for (const auto& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // The third pipe tells us whether exec worked: it closes on exec, or carries errno.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, status[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(status, O_CLOEXEC) != 0) {
        int error = errno;
        ClosePair(in);
        ClosePair(out);
        ClosePair(status);
        throw std::runtime_error(std::string("cannot make pipes: ") + std::strerror(error));
    }
    _pid = ::fork();
    if (_pid < 0) {
        int error = errno;
        ClosePair(in);
        ClosePair(out);
        ClosePair(status);
        throw std::runtime_error(std::string("cannot fork: ") + std::strerror(error));
    }
    if (_pid == 0) {
        // Only async-signal-safe calls from here on.
        if (::dup2(in[0], STDIN_FILENO) >= 0 && ::dup2(out[1], STDOUT_FILENO) >= 0) {
            ::signal(SIGPIPE, SIG_DFL);
            ::execvp(argv[0], argv.data());
        }
        int error = errno;
        [[maybe_unused]] auto ignored = ::write(status[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(status[1]);
    _input = in[1];
    _output = out[0];

    int error = 0;
    ssize_t got;
    do {
        got = ::read(status[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(status[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        Wait();
        CloseInput();
        ::close(_output);
        _output = -1;
        throw CannotStart("cannot start " + command[0] + ": " + std::strerror(error));
    }
}

LauncherProcess::~LauncherProcess() {
    CloseInput();
    if (_output >= 0) ::close(_output);
    if (_pid > 0) Wait();
}

void LauncherProcess::CloseInput() {
    if (_input >= 0) ::close(_input);
    _input = -1;
}

int LauncherProcess::Wait() {
    if (_pid <= 0) return 127;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(_pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    _pid = -1;
    if (done < 0) return 127;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 127;
}

}  // namespace hostsim
