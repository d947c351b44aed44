#pragma once
// The state-machine host: nodes keyed by their type's full name, a synchronous change of
// node (exit, then enter, inside the call), and a blackboard of named values shared by the
// nodes. Main thread only.
#include <any>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/engine/TypeName.h"
#include "platform/errors/Exceptions.h"
#include "platform/fsm/Node.h"

namespace platform::fsm {

class Machine {
public:
    explicit Machine(std::any owner) : _owner(std::move(owner)) {}
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const std::any& Owner() const { return _owner; }

    // The key of a node type: its full name ("FsmPatchDone", "ns::Node").
    template <class T>
    static std::string NodeName() {
        return platform::engine::TypeNameOf<T>();
    }

    template <class T>
    void AddNode() {
        AddNode(std::make_unique<T>());
    }
    // Keyed by the dynamic type's full name. A second node of the same name logs an error
    // and is dropped (its OnCreate is not called); the first stays.
    void AddNode(std::unique_ptr<Node> node);

    // The entry node becomes current and previous, and is entered, inside the call.
    template <class T>
    void Run() {
        Run(NodeName<T>());
    }
    void Run(std::string_view name);

    // Exits the current node, which becomes the previous one, and enters the named node,
    // inside the call; changing to the current node exits and enters it again. An unknown
    // name logs an error and changes nothing.
    template <class T>
    void ChangeState() {
        ChangeState(NodeName<T>());
    }
    void ChangeState(std::string_view name);

    void Update();

    // Name of the current / previous node; empty before Run.
    std::string CurrentNode() const;
    std::string PreviousNode() const;

    void SetBlackboardValue(std::string key, std::any value);
    // The value, or an empty std::any with the console warning "Not found blackboard value : "
    // + key when the key was never set.
    std::any GetBlackboardValue(std::string_view key) const;
    // The value as a T: nullopt when the key was never set (with the warning above); an
    // invalid-cast error when it holds something else.
    template <class T>
    std::optional<T> GetBlackboardValueAs(std::string_view key) const {
        auto value = GetBlackboardValue(key);
        if (!value.has_value()) return std::nullopt;
        if (auto* typed = std::any_cast<T>(&value)) return *typed;
        throw platform::InvalidCastException("Blackboard value " + std::string(key) + " is not a " +
                                             platform::engine::TypeNameOf<T>());
    }

private:
    struct Entry {
        std::string name;
        std::unique_ptr<Node> node;
    };
    Entry* Find(std::string_view name);

    std::any _owner;
    std::list<Entry> _nodes;  // stable addresses for _current and _previous
    Entry* _current = nullptr;
    Entry* _previous = nullptr;
    std::map<std::string, std::any, std::less<>> _blackboard;
};

}  // namespace platform::fsm
