/*
 * Keeps one driver component on a persistent object and starts ownerless routines on it, so that
 * they end with that object. Driver() is the only state; Initialize fills it and Destroy empties
 * it.
 */
#include "platform/engine/RoutineHost.h"

#include "platform/console/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/errors/Exceptions.h"

namespace platform::engine {
namespace {

// The component the host's routines belong to.
class RoutineHostDriver final : public Component {};

Ref<RoutineHostDriver>& Driver() {
    static Ref<RoutineHostDriver> driver;
    return driver;
}

}  // namespace

void RoutineHost::Initialize() {
    if (Driver()) return;
    auto* object = GameObject::Create(kObjectName);
    DontDestroyOnLoad(object);
    Driver() = object->AddComponent<RoutineHostDriver>();
}

void RoutineHost::Destroy() {
    // Qualified, because a plain Destroy would name this member function, which takes no argument.
    if (auto* driver = Driver().Get()) platform::engine::Destroy(driver->gameObject());
    Driver() = {};
}

bool RoutineHost::IsInitialized() { return static_cast<bool>(Driver()); }

RoutineHandle RoutineHost::Start(Routine routine) {
    auto* driver = Driver().Get();
    // On this throw `routine` frees its frame without having run a step.
    if (!driver) throw InvalidOperationException("The routine host is not initialised.");
    return driver->StartCoroutine(std::move(routine));
}

GameObject* RoutineHost::Object() {
    auto* driver = Driver().Get();
    return driver ? driver->gameObject() : nullptr;
}

}  // namespace platform::engine
