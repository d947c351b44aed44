#include "platform/engine/RoutineScope.h"

#include <algorithm>

#include "platform/engine/RoutineHost.h"

namespace platform::engine {

RoutineHandle RoutineScope::Start(Routine routine) {
    std::erase_if(_routines, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    const auto stops = _stops;
    auto handle = RoutineHost::Start(std::move(routine));
    // The first step may already have stopped this scope (its node was left at once).
    if (_stops != stops)
        handle.Stop();
    else if (handle.IsRunning())
        _routines.push_back(handle);
    return handle;
}

void RoutineScope::StopAll() {
    ++_stops;
    _alive = std::make_shared<const int>(0);
    // Stopping a routine destroys its frame, whose locals may start or stop routines here.
    auto routines = std::exchange(_routines, {});
    for (auto& handle : routines) handle.Stop();
}

}  // namespace platform::engine
