#pragma once
// The clock of a real run: steady time since construction, system time for Unix seconds.
#include <chrono>

#include "platform/engine/Clock.h"

namespace platform::engine {

class RealClock final : public Clock {
public:
    RealClock() : _start(std::chrono::steady_clock::now()) {}
    double RealtimeSinceStartup() const override;
    std::int64_t UnixSeconds() const override;

private:
    std::chrono::steady_clock::time_point _start;
};

}  // namespace platform::engine
