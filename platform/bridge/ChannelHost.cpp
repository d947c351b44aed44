/*
 * Connects two descriptors to the bridge. Outbound, CurrentActivity hands out an activity whose
 * Call formats a line and gives it to the shared writer. Inbound, a reader thread polls the input,
 * cuts it into lines, parses them and posts each call to the main thread, where the dispatch slot
 * delivers it. A second pipe lets the destructor wake that thread. The two directions end
 * independently.
 */
#include "platform/bridge/ChannelHost.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/bridge/ChannelMessages.h"
#include "platform/bridge/HostCallException.h"
#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"

using platform::console::Console;

namespace platform::bridge {

using platform::console::Console;

// Writes whole lines; the first failed write closes the outbound side for good.
class ChannelHost::Writer {
public:
    explicit Writer(int fd) : _fd(fd) {}

    // A snapshot only: the channel may close right after, so WriteLine tests again under its own
    // lock.
    bool Open() const {
        std::lock_guard lock(_mutex);
        return !_closed;
    }

    // The lock is held for the whole line, so that lines from several threads do not mix even when
    // one takes several writes.
    void WriteLine(std::string line) {
        line.push_back('\n');
        std::lock_guard lock(_mutex);
        if (_closed) throw HostCallException(HostFailure::NoCurrentActivity, "The host channel is closed");
        std::string_view rest = line;
        while (!rest.empty()) {
            ssize_t written = ::write(_fd, rest.data(), rest.size());
            if (written >= 0) {
                // A write may take only a part: of 100 bytes with 60 written, the loop goes on
                // with the last 40.
                rest.remove_prefix(static_cast<std::size_t>(written));
                continue;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A non-blocking descriptor with a full buffer is waited for without a time limit,
                // and other writers wait on the lock meanwhile.
                pollfd p{_fd, POLLOUT, 0};
                ::poll(&p, 1, -1);
                continue;
            }
            int error = errno;
            // Part of the line may already be out, so another line would be joined to the
            // fragment; hence no more writes.
            _closed = true;
            throw HostCallException(HostFailure::CallFailed,
                                    std::string("The host channel closed: ") + std::strerror(error));
        }
    }

private:
    int _fd;
    mutable std::mutex _mutex;
    bool _closed = false;
};

// Shares ownership of the writer, so a caller still holding the activity can use it after the host
// object is gone, as long as the descriptor stays open.
class ChannelHost::Activity final : public HostActivity {
public:
    explicit Activity(std::shared_ptr<Writer> writer) : _writer(std::move(writer)) {}

    void Call(const std::string& method, const std::string& arg) override {
        if (method != kChannelActivityMethod)
            throw HostCallException(HostFailure::NoSuchMethod, "The host's activity has no method " + method);
        std::string line;
        try {
            line = WriteOutboundLine({method, arg});
        } catch (const platform::ArgumentException& e) {
            // Text that is not valid UTF-8 fails this call only; nothing was written, so the
            // channel stays open.
            throw HostCallException(HostFailure::CallFailed, e.what());
        }
        _writer->WriteLine(std::move(line));
    }

private:
    std::shared_ptr<Writer> _writer;
};

ChannelHost::ChannelHost(int inFd, int outFd, Poster poster, std::size_t maxLineBytes)
    : _poster(std::move(poster)),
      _writer(std::make_shared<Writer>(outFd)),
      _activity(std::make_shared<Activity>(_writer)) {
    // Tested before the pipe and the thread exist, so that throwing leaves nothing to clean up.
    if (!_poster) throw platform::ArgumentException("The host channel needs a poster to the main thread");
    std::signal(SIGPIPE, SIG_IGN);
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    _wakeRead = wake[0];
    _wakeWrite = wake[1];
    // Started last, because the thread uses the poster and other members at once.
    _reader = std::thread([this, inFd, maxLineBytes] { ReadLoop(inFd, _wakeRead, maxLineBytes); });
}

ChannelHost::~ChannelHost() {
    // Wakes the reader out of its poll; it never blocks elsewhere.
    char byte = 0;
    while (::write(_wakeWrite, &byte, 1) < 0 && errno == EINTR) {
    }
    // The reader must have ended before the pipe is closed, since it polls the read end.
    if (_reader.joinable()) _reader.join();
    ::close(_wakeRead);
    ::close(_wakeWrite);
}

std::shared_ptr<HostActivity> ChannelHost::CurrentActivity() {
    if (!_writer->Open()) return nullptr;
    return _activity;
}

bool ChannelHost::OutboundOpen() const { return _writer->Open(); }

// Runs on the reader thread, where an escaping exception would terminate the process.
void ChannelHost::Post(std::function<void()> call) {
    try {
        _poster(std::move(call));
    } catch (...) {
        // A player that no longer takes calls: the line is lost, the reader goes on.
    }
}

void ChannelHost::ReadLoop(int inFd, int wakeFd, std::size_t maxLineBytes) {
    // Posted calls hold the slot rather than this object, so they can run after the host is
    // destroyed.
    auto slot = Slot();
    // The message is moved into the posted call, so that logging happens on the main thread.
    auto logError = [this](std::string message) { Post([message = std::move(message)] { Console::LogError(message); }); };
    LineReader reader(
        maxLineBytes,
        [&](std::string_view line) {
            // Blank lines carry nothing and are no error.
            if (line.find_first_not_of(" \t") == std::string_view::npos) return;
            std::string error;
            auto call = ReadInboundLine(line, error);
            if (!call) {
                logError("Host channel: dropped a malformed line: " + error);
                return;
            }
            Post([slot, call = std::move(*call)] { slot->Dispatch(call.object, call.method, call.arg); });
        },
        [&](std::size_t max) { logError("Host channel: dropped a line longer than " + std::to_string(max) + " bytes"); });

    // Size of one read, not a limit on lines; the line reader gets the chunks in order.
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        pollfd fds[2] = {{inFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Looked at before the input, so that a host which keeps sending cannot delay destruction.
        if (fds[1].revents != 0) return;  // being destroyed: what is not read is not ours
        if (fds[0].revents == 0) continue;
        ssize_t got = ::read(inFd, buffer.data(), buffer.size());
        if (got > 0) {
            reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            continue;
        }
        // Nothing was read but the input is still good, so it is polled again.
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        break;  // end of input, or an error that will not go away
    }
    reader.Finish();
    // Set after Finish, so that whatever Finish still delivers has been posted before InboundOpen
    // turns false.
    _inboundEnded = true;
}

}  // namespace platform::bridge
