#include "platform/engine/ComponentRegistry.h"

#include <map>
#include <unordered_map>

namespace platform::engine {
namespace {

struct Registry {
    std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    std::unordered_map<std::type_index, std::string> names;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

bool ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
    auto& r = TheRegistry();
    if (name.empty() || !factory || r.factories.count(name)) return false;
    r.names.emplace(type, name);  // a type registered under two names keeps its first
    r.factories.emplace(std::move(name), std::move(factory));
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto& r = TheRegistry();
    auto it = r.factories.find(name);
    if (it == r.factories.end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Contains(std::string_view name) {
    auto& r = TheRegistry();
    return r.factories.find(name) != r.factories.end();
}

std::optional<std::string> ComponentRegistry::NameOf(std::type_index type) {
    auto& r = TheRegistry();
    auto it = r.names.find(type);
    if (it == r.names.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform::engine
