#pragma once
// The in-game debug console's stand-in: the console object a debug build puts into its start
// scene. There is one at a time: a second one destroys its own object when it is created.
// It keeps its object across scene loads, as a console overlay does. It draws nothing here;
// what matters to the launcher is that it exists and can be removed from release packages.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform::debugconsole {

class DebugConsole final : public engine::Component {
public:
    static constexpr const char* kTypeName = "DebugConsole";
    static constexpr const char* kObjectName = "DebugConsole";

    // The console in the scene; null when there is none (or it has been destroyed).
    static DebugConsole* Instance() { return _instance.Get(); }

    // Registers the type under kTypeName (idempotent).
    static void Register();
    // A new console object named kObjectName at the scene's roots; the existing one's object
    // when there is a console already.
    static engine::GameObject* CreateObject();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<DebugConsole> _instance;
};

}  // namespace platform::debugconsole
