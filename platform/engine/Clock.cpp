#include "platform/engine/Clock.h"

#include <mutex>
#include <utility>

#include "platform/engine/RealClock.h"

namespace platform::engine {
namespace {

std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Clock>& ClockStorage() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}

}  // namespace

double RealClock::RealtimeSinceStartup() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

std::int64_t RealClock::UnixSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<Clock> Clock::Current() {
    // Other threads (the bundle loader, log stamps) may read the clock while a test swaps it.
    std::lock_guard lock(ClockMutex());
    return ClockStorage();
}

std::shared_ptr<Clock> Clock::SetCurrent(std::shared_ptr<Clock> clock) {
    if (!clock) clock = std::make_shared<RealClock>();
    std::lock_guard lock(ClockMutex());
    return std::exchange(ClockStorage(), std::move(clock));
}

}  // namespace platform::engine
