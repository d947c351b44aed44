/*
 * Moves HTTP transfers forward by polling libcurl and turns its results into calls on Transfer
 * objects. A Transfer enters the map from easy handle to object through Add, or the deferred list
 * through Defer when it ends early. Perform then runs curl, reports progress and hands over to
 * CompleteFinished, which retries lost connections and delivers stalled, finished and deferred
 * transfers before the posted calls. Callbacks may change the map and the lists at that moment, so
 * the loops work on copies and look entries up again. Wait and DriveFor add sleeping around
 * Perform, bounded by the nearest watch deadline.
 */
#include "platform/http/TransferDriver.h"

#include "platform/http/Transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <stdexcept>
#include <utility>

namespace platform::http {

TransferDriver& TransferDriver::Instance() {
    static TransferDriver* driver = new TransferDriver();
    return *driver;
}

// If this throws, the static in Instance stays uninitialised and the next call tries again.
TransferDriver::TransferDriver() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("curl_multi_init failed");
}

bool TransferDriver::Add(Transfer& transfer) {
    if (curl_multi_add_handle(_multi, transfer._easy) != CURLM_OK) return false;
    // Entered only after curl took the handle, so a false return leaves the transfer unregistered
    // and the map unchanged.
    _transfers.emplace(transfer._easy, &transfer);
    transfer._registered = true;
    return true;
}

void TransferDriver::Remove(Transfer& transfer) {
    if (transfer._registered) {
        curl_multi_remove_handle(_multi, transfer._easy);
        _transfers.erase(transfer._easy);
        transfer._registered = false;
    }
    // Done even for an unregistered transfer, since a deferred one was possibly never added; a
    // pointer left here would dangle once the transfer is destroyed.
    std::erase(_deferred, &transfer);
}

void TransferDriver::Defer(Transfer& transfer) {
    // A transfer is listed at most once, so deferring it twice still gives one completion.
    if (std::find(_deferred.begin(), _deferred.end(), &transfer) == _deferred.end()) _deferred.push_back(&transfer);
}

// Delivers every finished transfer; true when any was delivered (its callback may have
// started new ones).
bool TransferDriver::CompleteFinished() {
    std::vector<std::pair<void*, CURLcode>> finished;
    int queued = 0;
    // The results are copied out first because curl's message does not outlive the removal of its
    // handle.
    while (CURLMsg* message = curl_multi_info_read(_multi, &queued))
        if (message->msg == CURLMSG_DONE) finished.emplace_back(message->easy_handle, message->data.result);

    bool delivered = false;
    auto now = std::chrono::steady_clock::now();
    RetryLostConnects(now);
    std::vector<std::pair<void*, Transfer*>> stalled;
    for (auto [easy, transfer] : _transfers)
        if (transfer->Stalled(now)) stalled.emplace_back(easy, transfer);
    for (auto [easy, transfer] : stalled) {
        auto found = _transfers.find(easy);
        // The pointer is compared too, because a new transfer could have been given the same
        // handle address after a callback destroyed the old one.
        if (found == _transfers.end() || found->second != transfer) continue;
        Remove(*transfer);
        transfer->CompleteStalled();
        delivered = true;
    }
    // A callback may destroy other transfers: look each one up again before delivering it.
    for (auto [easy, code] : finished) {
        auto found = _transfers.find(easy);
        if (found == _transfers.end()) continue;
        Transfer* transfer = found->second;
        NoteConnectTime(transfer->ConnectTime());
        // Removed before Complete, so that curl and the map no longer refer to the transfer when
        // its callback runs. It is not touched afterwards, as the callback may destroy it.
        Remove(*transfer);
        transfer->Complete(code);
        delivered = true;
    }
    // The front is read anew each time because callbacks can add or remove entries; an entry
    // leaves the list before its own callback runs.
    while (!_deferred.empty()) {
        Transfer* transfer = _deferred.front();
        _deferred.erase(_deferred.begin());
        transfer->OnFinished();
        transfer->InvokeCompletion();
        delivered = true;
    }
    // RunPosted stands first so that posted calls run even when a transfer was already delivered.
    return RunPosted() || delivered;
}

void TransferDriver::Post(std::function<void()> call) {
    if (!call) return;
    {
        std::lock_guard lock(_postMutex);
        _posted.push_back(std::move(call));
    }
    // Woken after the call is queued and the lock released, so the pass that follows finds it.
    Wakeup();
}

// A call that throws does not keep the others from running; the first error goes on.
bool TransferDriver::RunPosted() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(_postMutex);
        // Swapping lets the calls run without the mutex held. A call may therefore Post again; the
        // new one waits for the next pass.
        calls.swap(_posted);
    }
    std::exception_ptr error;
    for (auto& call : calls) {
        try {
            call();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);
    return !calls.empty();
}

namespace {
constexpr auto kConnectLimitFloor = std::chrono::milliseconds(100);
constexpr int kConnectLimitRoundTrips = 4;
constexpr std::size_t kConnectTimesKept = 16;
}  // namespace

// With a quickest kept time of 40 ms the limit is 160 ms; with 10 ms the product is 40 ms and the
// floor of 100 ms applies.
std::chrono::steady_clock::duration TransferDriver::ConnectLimit() const {
    std::chrono::steady_clock::duration limit = kConnectLimitFloor;
    if (!_connectTimes.empty())
        limit =
            std::max(limit, std::chrono::steady_clock::duration(
                                *std::min_element(_connectTimes.begin(), _connectTimes.end()) * kConnectLimitRoundTrips));
    return limit;
}

void TransferDriver::NoteConnectTime(std::chrono::microseconds time) {
    // Zero means that no connection was opened; kept, it would become the minimum and push the
    // limit down to the floor.
    if (time.count() <= 0) return;
    if (_connectTimes.size() < kConnectTimesKept)
        _connectTimes.push_back(time);
    else
        _connectTimes[_nextConnectTime] = time;
    // Advances while the ring fills as well, so after 16 entries it is back at 0, the oldest one.
    _nextConnectTime = (_nextConnectTime + 1) % kConnectTimesKept;
}

// A connection whose set-up is overdue most likely lost its SYN (a plain server's short
// listen queue drops them when many connections arrive at once); the kernel would resend it
// only after a second. Nothing has been received yet, so the try simply starts over.
void TransferDriver::RetryLostConnects(std::chrono::steady_clock::time_point now) {
    auto limit = ConnectLimit();
    std::vector<Transfer*> lost;
    for (auto [easy, transfer] : _transfers)
        if (now >= transfer->ConnectDeadline(limit)) lost.push_back(transfer);
    // Collected beforehand because a failed re-add erases from the map being walked.
    for (Transfer* transfer : lost) {
        if (!transfer->PrepareConnectRetry()) continue;
        curl_multi_remove_handle(_multi, transfer->_easy);
        if (curl_multi_add_handle(_multi, transfer->_easy) != CURLM_OK) {
            _transfers.erase(transfer->_easy);
            transfer->_registered = false;
            transfer->FailBeforeStart(Result::ConnectionError, "Cannot start the transfer");
        }
    }
}

bool TransferDriver::Perform() {
    if (_performing) return false;  // a callback that drives again must not re-enter curl
    _performing = true;
    bool delivered = false;
    try {
        // New transfers started by callbacks get their first pass in the same call.
        for (int round = 0; round < 8; ++round) {
            int running = 0;
            curl_multi_perform(_multi, &running);
            std::vector<std::pair<void*, Transfer*>> active(_transfers.begin(), _transfers.end());
            for (auto [easy, transfer] : active) {
                auto found = _transfers.find(easy);  // a progress callback may end other transfers
                if (found != _transfers.end() && found->second == transfer) transfer->ReportProgress();
            }
            if (!CompleteFinished()) break;
            delivered = true;
        }
    } catch (...) {
        // Without this reset, every later Perform and Wait would return false at once.
        _performing = false;
        throw;
    }
    _performing = false;
    return delivered;
}

bool TransferDriver::Wait(std::chrono::steady_clock::duration max) {
    if (_performing) return false;
    // Rounded up so that 0.3 ms left becomes a 1 ms poll instead of none, which would make a
    // waiting loop spin. A zero or negative time skips the poll but still performs.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::min(max, NextWatch())).count();
    if (ms > 0) {
        int timeout = static_cast<int>(std::min<decltype(ms)>(ms, INT_MAX));
        int descriptors = 0;
        curl_multi_poll(_multi, nullptr, 0, timeout, &descriptors);
    }
    return Perform();
}

// How long a wait may last so that a stalled transfer or a lost connection set-up is
// noticed in time.
std::chrono::steady_clock::duration TransferDriver::NextWatch() const {
    auto next = std::chrono::steady_clock::duration::max();
    auto now = std::chrono::steady_clock::now();
    auto limit = ConnectLimit();
    for (auto& [easy, transfer] : _transfers) {
        // An overdue deadline still gives 1 ms, so Wait keeps polling the sockets.
        auto connect = transfer->ConnectDeadline(limit);
        if (connect != std::chrono::steady_clock::time_point::max())
            next = std::min(next,
                            std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(1), connect - now));
    }
    for (auto& [easy, transfer] : _transfers)
        if (transfer->_stall.count() > 0)
            next = std::min(next, std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(1),
                                                                                transfer->_lastData + transfer->_stall -
                                                                                    now + std::chrono::milliseconds(1)));
    return next;
}

void TransferDriver::DriveFor(std::chrono::steady_clock::duration span) {
    auto deadline = std::chrono::steady_clock::now() + span;
    if (Perform()) return;
    for (;;) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        if (Wait(left)) return;
    }
}

// A wakeup sent while nothing polls makes the next poll return at once, so it is not lost.
void TransferDriver::Wakeup() { curl_multi_wakeup(_multi); }

void InstallIntoFrameLoop(
    const std::function<void(std::function<void()>)>& addFrameHook,
    const std::function<void(std::function<void(std::chrono::steady_clock::duration)>)>& setIdleWaiter) {
    // An empty installer is skipped. The driver is looked up when the hook runs, not at
    // installation.
    if (addFrameHook) addFrameHook([] { TransferDriver::Instance().Perform(); });
    if (setIdleWaiter)
        setIdleWaiter([](std::chrono::steady_clock::duration span) { TransferDriver::Instance().DriveFor(span); });
}

}  // namespace platform::http
