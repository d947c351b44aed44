#pragma once
// The host as a process at the other end of a channel (the process that started the
// launcher, as a native host does): outbound calls are lines written to `outFd`, inbound
// calls are lines read from `inFd` on a reader thread of its own and handed to the main
// thread through the poster. Formats in ChannelMessages.h.
//
// The channel closes for outbound calls when a write fails (the host has gone: a broken pipe);
// later calls then find no current activity, as without a host. End of input ends inbound
// calls only. SIGPIPE is ignored process-wide, so that a host that has gone cannot kill us.
#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

#include "platform/bridge/AndroidHost.h"
#include "platform/bridge/LineReader.h"

namespace platform::bridge {

class ChannelHost final : public AndroidHost {
public:
    // The descriptors stay the caller's (they are not closed). `poster` must be set.
    ChannelHost(int inFd, int outFd, Poster poster, std::size_t maxLineBytes = LineReader::kDefaultMaxLineBytes);
    ~ChannelHost() override;

    bool HasPlayerClass() const override { return true; }
    std::shared_ptr<HostActivity> CurrentActivity() override;

    bool OutboundOpen() const;
    // False once the host's input has ended (or failed) and every line read has been posted.
    bool InboundOpen() const { return !_inboundEnded.load(); }

private:
    class Writer;
    class Activity;

    void ReadLoop(int inFd, int wakeFd, std::size_t maxLineBytes);
    void Post(std::function<void()> call);

    Poster _poster;
    std::shared_ptr<Writer> _writer;
    std::shared_ptr<Activity> _activity;
    int _wakeRead = -1;
    int _wakeWrite = -1;
    std::atomic<bool> _inboundEnded{false};
    std::thread _reader;
};

}  // namespace platform::bridge
