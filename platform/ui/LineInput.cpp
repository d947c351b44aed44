/*
 * Splits the bytes of a descriptor into lines on a separate thread. Run waits in poll on both the
 * input and a pipe; the destructor writes to that pipe, joins the thread and only then closes the
 * pipe ends.
 */
#include "platform/ui/LineInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors/Exceptions.h"

namespace platform::ui {

LineInput::LineInput(int fd, OnLine onLine) : _fd(fd), _onLine(std::move(onLine)) {
    if (::pipe(_wake) != 0)
        throw InvalidOperationException(std::string("Cannot make the input wake-up pipe: ") + std::strerror(errno));
    // Started last, because Run uses the pipe and the callback at once.
    _thread = std::thread([this] { Run(); });
}

LineInput::~LineInput() {
    char byte = 0;
    while (::write(_wake[1], &byte, 1) < 0 && errno == EINTR) {
    }
    if (_thread.joinable()) _thread.join();
    ::close(_wake[0]);
    ::close(_wake[1]);
}

void LineInput::Run() {
    std::string line;
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{_fd, POLLIN, 0}, {_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Tested before the input, so that pending data cannot delay the destructor; an unfinished
        // line is dropped.
        if (fds[1].revents) return;
        if (fds[0].revents & POLLNVAL) return;
        if (!fds[0].revents) continue;
        auto n = ::read(_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            // End of input (or an error): a last line without its "\n" still counts.
            if (n == 0 && !line.empty()) _onLine(std::move(line));
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            char c = buffer[i];
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                _onLine(std::move(line));
                // A moved-from string has no guaranteed content, so it is emptied before the next
                // line is gathered.
                line.clear();
            } else if (line.size() < kMaxLine) {
                line += c;
            }
        }
    }
}

}  // namespace platform::ui
