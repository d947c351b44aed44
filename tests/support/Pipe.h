#pragma once
// A pipe for feeding a reader or collecting a writer's output in tests. The read end does
// not block: Drain() returns what has been written so far.
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

class Pipe {
public:
    Pipe() {
        if (::pipe(_fds) != 0) throw std::runtime_error("cannot create a pipe");
        ::fcntl(_fds[0], F_SETFL, ::fcntl(_fds[0], F_GETFL) | O_NONBLOCK);
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadFd() const { return _fds[0]; }
    int WriteFd() const { return _fds[1]; }

    void Write(std::string_view text) {
        while (!text.empty()) {
            auto n = ::write(_fds[1], text.data(), text.size());
            if (n <= 0) throw std::runtime_error("cannot write to the pipe");
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    std::string Drain() {
        std::string out;
        char buffer[4096];
        for (;;) {
            auto n = ::read(_fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    void CloseRead() { Close(_fds[0]); }
    void CloseWrite() { Close(_fds[1]); }

private:
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int _fds[2] = {-1, -1};
};

}  // namespace testsupport
