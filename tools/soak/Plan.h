#pragma once
// What one seed plays: a few starts with a faulty CDN and a faulty host, some killed at a
// random moment, on a cache kept or wiped between them; then a clean start that must reach
// the hand-over. Everything follows from the seed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/soak/Content.h"

namespace soak {

// How the host behaves in one start. Chances are per message.
struct HostPlan {
    int maxDelayMs = 0;              // each answer waits 0..maxDelayMs
    double dropChance = 0;           // an answer is never sent
    double duplicateChance = 0;      // an answer is sent two or three times, 0.15..0.8 s apart
    double malformedChance = 0;      // a malformed message goes before (or instead of) the answer
    double reorderChance = 0;        // an answer swaps its moment with another waiting one
    int noiseGapMs = 0;              // mean gap of retry and continue messages sent unasked; 0: none
    double baseInfoNoiseChance = 0;  // such a message is a base-information answer instead
    double afterHandOverChance = 0;  // after the hand-over: a burst of retries, maybe base information
};

struct StartPlan {
    bool clean = false;               // no faults: must reach the hand-over
    bool wipeCache = false;           // an uncached start: the persistent folder is emptied first
    std::vector<std::string> faults;  // cdn-serve fault objects
    HostPlan host;
    std::optional<int> killAfterMs;  // kill -9 this long after the start
    int maxSeconds = 0;              // the launcher's --max-seconds
};

struct Plan {
    std::uint64_t seed = 0;
    std::vector<StartPlan> starts;

    static Plan Make(std::uint64_t seed, const Content& content);
    // One line per start, for the report of a failing seed.
    std::string Describe() const;
};

}  // namespace soak
