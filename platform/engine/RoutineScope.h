#pragma once
// The routines and callbacks that one owner (a state node's visit, a window, a handle) starts
// on the routine host. They end when the owner stops the scope or is destroyed with it, so
// none of them can resume on an owner that has gone: hold the scope as a member of the owner
// and start the owner's routines through it, never on the host directly.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Routine.h"

namespace platform::engine {

class RoutineScope {
public:
    RoutineScope() = default;
    RoutineScope(const RoutineScope&) = delete;
    RoutineScope& operator=(const RoutineScope&) = delete;
    ~RoutineScope() { StopAll(); }

    // Starts `routine` on the routine host (its first step at once); it ends with this scope.
    RoutineHandle Start(Routine routine);

    // Ends every routine started through this scope and silences every callback it guarded.
    // A routine that is running its step (it stopped its own owner) ends at its next suspension.
    void StopAll();

    // `action` wrapped so that it does nothing once this scope has been stopped or destroyed.
    template <class F>
    auto Guard(F action) const {
        return [alive = std::weak_ptr<const int>(_alive), action = std::move(action)](auto&&... args) {
            if (!alive.expired()) action(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::vector<RoutineHandle> _routines;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    std::uint64_t _stops = 0;
};

}  // namespace platform::engine
