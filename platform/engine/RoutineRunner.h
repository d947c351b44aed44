#pragma once
// The routine pass: owns every started routine and advances each once per frame. Components
// and the routine host start routines through it; the frame loop runs Pass().
#include <cstddef>
#include <cstdint>

#include "platform/engine/Routine.h"

namespace platform::engine {

class RoutineRunner {
public:
    // Runs the first step at once; the routine then belongs to `owner` and ends with it.
    static RoutineHandle Start(Routine routine, const Component& owner);
    // Ends every routine of `owner` (its object is being destroyed).
    static void StopAllOf(const Component& owner);
    // Advances, once, every routine that was suspended before `frame` and whose wait is over.
    static void Pass(std::uint64_t frame);
    static void StopAll();
    static std::size_t RunningCount();
};

}  // namespace platform::engine
