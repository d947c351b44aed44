#pragma once
// The one curl multi handle of the process and its driver. Everything runs on the frame loop's
// thread; only Post and Wakeup may be called from another thread. Completion callbacks and
// posted calls run inside Perform/Wait and may start new transfers at once (a downloader
// refills its slots there).
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::http {

class Transfer;

class TransferDriver {
public:
    // Lives until the process ends (never destroyed, so transfers held by statics are safe).
    static TransferDriver& Instance();

    // Non-blocking: moves every transfer on and delivers the completions and posted calls;
    // true when it delivered any.
    bool Perform();
    // Waits on the transfers' sockets for at most `max`, returning early when one has work,
    // on Wakeup or on Post, then performs (its result). With no transfer it simply sleeps
    // (wakeable).
    bool Wait(std::chrono::steady_clock::duration max);
    // The frame loop's idle time: keeps waiting and performing until `span` has passed or a
    // pass delivered something, so that the loop can look whether a frame is wanted at once.
    void DriveFor(std::chrono::steady_clock::duration span);
    // Ends a Wait early; safe from any thread.
    void Wakeup();
    // Runs `call` on the driver's thread in its next pass, inside a frame's pass or the idle
    // wait, and ends a wait under way: work finished on another thread comes back without
    // waiting for a frame. Safe from any thread.
    void Post(std::function<void()> call);

    std::size_t ActiveTransfers() const { return _transfers.size(); }

private:
    friend class Transfer;
    TransferDriver();
    bool Add(Transfer& transfer);
    void Remove(Transfer& transfer);
    void Defer(Transfer& transfer);
    bool CompleteFinished();
    bool RunPosted();
    void RetryLostConnects(std::chrono::steady_clock::time_point now);
    std::chrono::steady_clock::duration NextWatch() const;
    // How long a connection set-up may take before it is tried afresh: a few times the
    // quickest recent one (a round trip), never less than a floor well above loopback's.
    std::chrono::steady_clock::duration ConnectLimit() const;
    void NoteConnectTime(std::chrono::microseconds time);

    void* _multi = nullptr;
    std::unordered_map<void*, Transfer*> _transfers;       // easy handle -> transfer
    std::vector<Transfer*> _deferred;                      // ended before they started
    std::vector<std::chrono::microseconds> _connectTimes;  // the most recent ones, a ring
    std::size_t _nextConnectTime = 0;
    bool _performing = false;
    std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;
};

// Connects the driver to a frame loop: `addFrameHook` receives a hook to run once per frame,
// `setIdleWaiter` the waiter that replaces the loop's sleep until the next frame.
void InstallIntoFrameLoop(
    const std::function<void(std::function<void()>)>& addFrameHook,
    const std::function<void(std::function<void(std::chrono::steady_clock::duration)>)>& setIdleWaiter);

}  // namespace platform::http
