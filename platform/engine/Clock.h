#pragma once
// Time as the player sees it. The sole reason this is an interface is testing: frames and
// real-time waits run on a fake clock in tests, so a wait of seconds costs no wall time.
#include <cstdint>
#include <memory>

namespace platform::engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the player started, from a monotonic source.
    virtual double RealtimeSinceStartup() const = 0;
    // The system clock's whole seconds since 1970-01-01 UTC.
    virtual std::int64_t UnixSeconds() const = 0;

    // The process-wide clock (a RealClock until replaced). SetCurrent returns the one it
    // replaced; an empty pointer restores a RealClock.
    static std::shared_ptr<Clock> Current();
    static std::shared_ptr<Clock> SetCurrent(std::shared_ptr<Clock> clock);
};

}  // namespace platform::engine
