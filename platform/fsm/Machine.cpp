#include "platform/fsm/Machine.h"

#include "platform/console/Console.h"

using platform::console::Console;

namespace platform::fsm {

using platform::console::Console;

void Machine::AddNode(std::unique_ptr<Node> node) {
    if (!node) throw platform::ArgumentException("AddNode was given no node.");
    const Node& added = *node;
    auto name = platform::engine::DemangledName(typeid(added));
    if (Find(name)) {
        Console::LogError("State node already exists : " + name);
        return;
    }
    // In place before OnCreate, so that the node may already look itself up.
    auto& entry = _nodes.emplace_back(Entry{std::move(name), std::move(node)});
    entry.node->OnCreate(*this);
}

Machine::Entry* Machine::Find(std::string_view name) {
    for (auto& e : _nodes)
        if (e.name == name) return &e;
    return nullptr;
}

void Machine::Run(std::string_view name) {
    auto* entry = Find(name);
    if (!entry) {
        Console::LogError("State node not found : " + std::string(name));
        return;
    }
    _current = entry;
    _previous = entry;
    entry->node->OnEnter();
}

void Machine::ChangeState(std::string_view name) {
    auto* entry = Find(name);
    if (!entry) {
        Console::LogError("State node not found : " + std::string(name));
        return;
    }
    _previous = _current;
    if (_previous) {
        _previous->node->Leave();
        _previous->node->OnExit();
    }
    _current = entry;
    entry->node->OnEnter();
}

void Machine::Update() {
    if (_current) _current->node->OnUpdate();
}

std::string Machine::CurrentNode() const { return _current ? _current->name : std::string(); }

std::string Machine::PreviousNode() const { return _previous ? _previous->name : std::string(); }

void Machine::SetBlackboardValue(std::string key, std::any value) { _blackboard[std::move(key)] = std::move(value); }

std::any Machine::GetBlackboardValue(std::string_view key) const {
    auto it = _blackboard.find(key);
    if (it == _blackboard.end()) {
        Console::LogWarning("Not found blackboard value : " + std::string(key));
        return {};
    }
    return it->second;
}

}  // namespace platform::fsm
