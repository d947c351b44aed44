/*
 * Runs a child process with its three standard streams on non-blocking pipes. Write queues input
 * and sends what fits; Pump waits for activity, collects output and sends more of the queue. A
 * caller pumps until it returns false, then calls Wait for the exit code. `_ended` records that
 * Wait was called, and stops later signals.
 */
#include "tools/soak/Process.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace soak {
namespace {

platform::process::ChildOptions Options(const std::vector<std::pair<std::string, std::string>>& environment) {
    platform::process::ChildOptions options;
    options.environment = environment;
    // Pump reads and Flush writes until EAGAIN; on a blocking pipe both would hang.
    options.nonBlocking = true;
    return options;
}

}  // namespace

Process::Process(const std::vector<std::string>& command,
                 const std::vector<std::pair<std::string, std::string>>& environment)
    : _child(command, Options(environment)) {}

Process::~Process() {
    if (!_ended) {
        // SIGKILL cannot be caught or ignored, so the Wait after it does not hang on a child that
        // refuses to stop.
        Kill(SIGKILL);
        Wait();
    }
}

void Process::Write(const std::string& bytes) {
    if (_child.Input() < 0) return;
    _pending += bytes;
    Flush();
}

void Process::Flush() {
    while (_child.Input() >= 0 && !_pending.empty()) {
        ssize_t n = ::write(_child.Input(), _pending.data(), _pending.size());
        if (n < 0 && errno == EINTR) continue;
        // The pipe is full. The rest stays in _pending, and Pump sends it once the child has read
        // some.
        if (n < 0 && errno == EAGAIN) return;
        if (n < 0) {
            // The child has gone or closed its input: what is left is lost, as for a real host.
            _child.CloseInput();
            _pending.clear();
            return;
        }
        // A write may take only part of the bytes, so just those are removed.
        _pending.erase(0, static_cast<std::size_t>(n));
    }
}

bool Process::Pump(std::chrono::milliseconds wait, std::string& out, std::string& err) {
    if (_child.Output() < 0 && _child.Error() < 0) return false;
    // poll skips negative descriptors, which covers closed streams. Input is watched only while
    // bytes are pending, because a pipe with room is always writable and poll would return at
    // once.
    pollfd fds[3] = {
        {_child.Output(), POLLIN, 0}, {_child.Error(), POLLIN, 0}, {_pending.empty() ? -1 : _child.Input(), POLLOUT, 0}};
    int ready = ::poll(fds, 3, static_cast<int>(wait.count()));
    // A timeout or an interrupted poll is not the end, so the caller goes on pumping.
    if (ready <= 0) return true;
    char buffer[65536];
    std::string* sink[2] = {&out, &err};
    for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        for (;;) {
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sink[i]->append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // End of file or a real error closes this stream; EAGAIN only means it is empty for
            // now.
            if (n == 0 || (n < 0 && errno != EAGAIN)) i == 0 ? _child.CloseOutput() : _child.CloseError();
            break;
        }
    }
    if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) Flush();
    return _child.Output() >= 0 || _child.Error() >= 0;
}

void Process::Kill(int signal) {
    // Once the child has been reaped its process id may belong to another process.
    if (!_ended) _child.Kill(signal);
}

int Process::Wait() {
    const int code = _child.Wait();
    _ended = true;
    // Later calls to Write then return without queuing anything.
    _child.CloseInput();
    return code;
}

}  // namespace soak
