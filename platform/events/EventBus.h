#pragma once
// The event bus: typed messages delivered at once, inside the sender's call, to the
// listeners of the message's exact type, the most recently added first. It is reset by
// Destroy() then Initialize(); listener groups let an owner remove all of its listeners.
#include <cstdint>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace platform::events {

// Marker base of every message sent on the bus.
class EventMessage {
public:
    virtual ~EventMessage() = default;
};

using Listener = std::function<void(const EventMessage&)>;

class EventBus {
public:
    static void Initialize();
    static void Destroy();
    static bool IsInitialized();

    // Delivers to the listeners of typeid(message); a bus that is not initialised delivers nothing.
    static void SendMessage(const EventMessage& message);

    // Registers a listener for one exact message type; the id removes it again. Returns 0 when
    // the bus is not initialised (nothing is registered).
    static std::uint64_t AddListener(std::type_index type, Listener listener);
    static void RemoveListener(std::type_index type, std::uint64_t id);

    // Counts initialisations, so that a registration made on a destroyed bus can be told apart.
    static std::uint64_t Generation();
};

// The listeners that one owner added; removes them all at once (and when it is destroyed).
class EventGroup {
public:
    EventGroup() = default;
    ~EventGroup() { RemoveAllListener(); }
    EventGroup(const EventGroup&) = delete;
    EventGroup& operator=(const EventGroup&) = delete;

    template <class TMessage>
    void AddListener(Listener listener) {
        AddListener(std::type_index(typeid(TMessage)), std::move(listener));
    }
    void AddListener(std::type_index type, Listener listener);

    // Removes this group's listeners from the bus; registrations made on a bus that has since
    // been destroyed are simply forgotten.
    void RemoveAllListener();

    std::size_t Count() const { return _registrations.size(); }

private:
    struct Registration {
        std::type_index type;
        std::uint64_t id;
        std::uint64_t generation;
    };
    std::vector<Registration> _registrations;
};

}  // namespace platform::events
