#include "platform/events/EventBus.h"

#include <memory>
#include <unordered_map>

namespace platform::events {
namespace {

struct Entry {
    std::uint64_t id;
    Listener listener;
    bool removed = false;
};

struct Bus {
    bool initialized = false;
    std::uint64_t generation = 0;
    std::uint64_t nextId = 1;
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Entry>>> listeners;
};

Bus& TheBus() {
    static Bus bus;
    return bus;
}

}  // namespace

void EventBus::Initialize() {
    auto& bus = TheBus();
    if (bus.initialized) return;
    bus.initialized = true;
    ++bus.generation;
}

void EventBus::Destroy() {
    auto& bus = TheBus();
    for (auto& [type, entries] : bus.listeners)
        for (auto& e : entries) e->removed = true;
    bus.listeners.clear();
    bus.initialized = false;
}

bool EventBus::IsInitialized() { return TheBus().initialized; }

std::uint64_t EventBus::Generation() { return TheBus().generation; }

void EventBus::SendMessage(const EventMessage& message) {
    auto& bus = TheBus();
    if (!bus.initialized) return;
    auto it = bus.listeners.find(std::type_index(typeid(message)));
    if (it == bus.listeners.end()) return;
    // A listener may add or remove listeners (or reset the bus) while we deliver: deliver to
    // the listeners present at the send, skipping any removed in the meantime.
    auto snapshot = it->second;
    for (auto e = snapshot.rbegin(); e != snapshot.rend(); ++e) {
        if (!(*e)->removed) (*e)->listener(message);
    }
}

std::uint64_t EventBus::AddListener(std::type_index type, Listener listener) {
    auto& bus = TheBus();
    if (!bus.initialized || !listener) return 0;
    auto id = bus.nextId++;
    bus.listeners[type].push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
    return id;
}

void EventBus::RemoveListener(std::type_index type, std::uint64_t id) {
    auto& bus = TheBus();
    auto it = bus.listeners.find(type);
    if (it == bus.listeners.end()) return;
    auto& entries = it->second;
    for (auto e = entries.begin(); e != entries.end(); ++e) {
        if ((*e)->id == id) {
            (*e)->removed = true;
            entries.erase(e);
            return;
        }
    }
}

void EventGroup::AddListener(std::type_index type, Listener listener) {
    auto id = EventBus::AddListener(type, std::move(listener));
    if (id != 0) _registrations.push_back({type, id, EventBus::Generation()});
}

void EventGroup::RemoveAllListener() {
    const bool live = EventBus::IsInitialized();
    const auto generation = EventBus::Generation();
    for (const auto& r : _registrations)
        if (live && r.generation == generation) EventBus::RemoveListener(r.type, r.id);
    _registrations.clear();
}

}  // namespace platform::events
