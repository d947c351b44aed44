#include "tools/soak/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

extern char** environ;

namespace soak {
namespace {

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

Process::Process(const std::vector<std::string>& command,
                 const std::vector<std::pair<std::string, std::string>>& environment) {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC))
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : environment) env[name] = value;
    std::vector<std::string> envText;
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    std::vector<char*> envp, argv;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    _in = in[1];
    _out = out[0];
    _err = err[0];
    if (spawned != 0) {
        CloseFd(_in);
        CloseFd(_out);
        CloseFd(_err);
        _pid = -1;
        throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(spawned));
    }
    for (int fd : {_in, _out, _err}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

Process::~Process() {
    if (_pid > 0 && _status < 0) {
        Kill(SIGKILL);
        Wait();
    }
    CloseFd(_in);
    CloseFd(_out);
    CloseFd(_err);
}

void Process::Write(const std::string& bytes) {
    if (_in < 0) return;
    _pending += bytes;
    Flush();
}

void Process::Flush() {
    while (_in >= 0 && !_pending.empty()) {
        ssize_t n = ::write(_in, _pending.data(), _pending.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        if (n < 0) {
            // The child has gone or closed its input: what is left is lost, as for a real host.
            CloseFd(_in);
            _pending.clear();
            return;
        }
        _pending.erase(0, static_cast<std::size_t>(n));
    }
}

bool Process::Pump(std::chrono::milliseconds wait, std::string& out, std::string& err) {
    if (_out < 0 && _err < 0) return false;
    pollfd fds[3] = {{_out, POLLIN, 0}, {_err, POLLIN, 0}, {_pending.empty() ? -1 : _in, POLLOUT, 0}};
    int ready = ::poll(fds, 3, static_cast<int>(wait.count()));
    if (ready <= 0) return true;
    char buffer[65536];
    int* fdOf[2] = {&_out, &_err};
    std::string* sink[2] = {&out, &err};
    for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        for (;;) {
            ssize_t n = ::read(*fdOf[i], buffer, sizeof buffer);
            if (n > 0) {
                sink[i]->append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 || (n < 0 && errno != EAGAIN)) CloseFd(*fdOf[i]);
            break;
        }
    }
    if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) Flush();
    return _out >= 0 || _err >= 0;
}

void Process::Kill(int signal) {
    if (_pid > 0 && _status < 0) ::kill(_pid, signal);
}

int Process::Wait() {
    if (_status >= 0 || _pid <= 0) return _status;
    int status = 0;
    while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    CloseFd(_in);
    return _status;
}

}  // namespace soak
