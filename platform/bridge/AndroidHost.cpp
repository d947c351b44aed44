/*
 * Holds the receiver of inbound calls in a slot with its own lock, apart from the host object.
 * SetDispatcher fills the slot, and a posted call that shares it reads the receiver when it runs.
 */
#include "platform/bridge/AndroidHost.h"

#include <exception>

#include "platform/console/Console.h"

using platform::console::Console;

namespace platform::bridge {

using platform::console::Console;

// The slot is created once and never replaced, so a copy of the pointer taken earlier still sees
// every later SetDispatcher.
AndroidHost::AndroidHost() : _slot(std::make_shared<DispatchSlot>()) {}

void AndroidHost::SetDispatcher(Dispatcher dispatcher) { _slot->Set(std::move(dispatcher)); }

void AndroidHost::DispatchSlot::Set(Dispatcher dispatcher) {
    std::lock_guard lock(_mutex);
    _dispatcher = std::move(dispatcher);
}

void AndroidHost::DispatchSlot::Dispatch(const std::string& object, const std::string& method, const std::string& arg) {
    Dispatcher dispatcher;
    {
        // Copied out, so that the receiver may install another dispatcher while it runs.
        std::lock_guard lock(_mutex);
        dispatcher = _dispatcher;
    }
    if (!dispatcher) {
        Console::LogWarning("Host bridge: no receiver for the inbound call " + method + " of " + object);
        return;
    }
    try {
        // Runs without the lock; holding it here would deadlock a receiver that calls
        // SetDispatcher.
        dispatcher(object, method, arg);
    } catch (const std::exception& e) {
        Console::LogError("Host bridge: the inbound call " + method + " of " + object + " failed: " + e.what());
    } catch (...) {
        Console::LogError("Host bridge: the inbound call " + method + " of " + object + " failed");
    }
}

}  // namespace platform::bridge
