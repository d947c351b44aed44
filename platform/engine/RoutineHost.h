#pragma once
// A persistent object on which routines run that belong to no component of their own. Work
// with an owner of its own (a state node, a window) starts here through that owner's
// RoutineScope, so that it ends with the owner. Destroy() ends all of them; Initialize()
// makes a fresh host.
#include "platform/engine/Routine.h"

namespace platform::engine {

class GameObject;

class RoutineHost {
public:
    static constexpr const char* kObjectName = "[RoutineHost]";

    // Creates the host object (kept across scene loads); a second call keeps the first host.
    static void Initialize();
    // Destroys the host object, ending its routines.
    static void Destroy();
    static bool IsInitialized();
    // Runs the routine's first step at once. Invalid-operation error before Initialize().
    static RoutineHandle Start(Routine routine);
    static GameObject* Object();
};

}  // namespace platform::engine
