#pragma once
// Reads lines from a file descriptor on a thread of its own, so that waiting for input never
// holds up the frame loop. Each line (without its "\n" or "\r\n") is handed to `onLine` on
// that thread; pass it on with Player::Post. The thread ends at end of input, on a read
// error, or when the reader is destroyed (which wakes it at once). The descriptor is not
// closed: it belongs to the caller.
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace platform::ui {

class LineInput {
public:
    using OnLine = std::function<void(std::string line)>;

    // Longer lines are cut to this length; the rest of such a line is dropped.
    static constexpr std::size_t kMaxLine = 64 * 1024;

    // Throws platform::InvalidOperationException when the wake-up pipe cannot be made.
    LineInput(int fd, OnLine onLine);
    ~LineInput();
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;

private:
    void Run();

    int _fd;
    OnLine _onLine;
    int _wake[2] = {-1, -1};
    std::thread _thread;
};

}  // namespace platform::ui
