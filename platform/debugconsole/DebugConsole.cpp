#include "platform/debugconsole/DebugConsole.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace platform::debugconsole {

void DebugConsole::Register() { engine::ComponentRegistry::Register<DebugConsole>(kTypeName); }

engine::GameObject* DebugConsole::CreateObject() {
    if (auto* existing = Instance()) return existing->gameObject();
    auto* object = engine::GameObject::Create(kObjectName);
    object->AddComponent<DebugConsole>();
    return object;
}

void DebugConsole::Awake() {
    if (auto* other = Instance(); other && other != this) {
        // The first console stays; a copy (a second scene, a clone) removes itself.
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void DebugConsole::OnDestroy() {
    if (Instance() == this) _instance = nullptr;
}

}  // namespace platform::debugconsole
