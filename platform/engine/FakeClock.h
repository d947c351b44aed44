#pragma once
// A clock that moves only when told to. The frame loop advances it by one frame per frame,
// so tests see real-time waits end after the right number of frames without sleeping.
#include <cmath>

#include "platform/engine/Clock.h"

namespace platform::engine {

class FakeClock final : public Clock {
public:
    // The Unix time the fake starts at: an arbitrary fixed moment, so tests are repeatable.
    static constexpr std::int64_t kDefaultUnixSeconds = 1700000000;

    double RealtimeSinceStartup() const override { return _realtime; }
    std::int64_t UnixSeconds() const override { return _unixBase + static_cast<std::int64_t>(std::floor(_realtime)); }

    void Advance(double seconds) { _realtime += seconds; }
    // From now on UnixSeconds() reads `seconds`, and moves on with Advance.
    void SetUnixSeconds(std::int64_t seconds) { _unixBase = seconds - static_cast<std::int64_t>(std::floor(_realtime)); }

private:
    double _realtime = 0.0;
    std::int64_t _unixBase = kDefaultUnixSeconds;
};

}  // namespace platform::engine
