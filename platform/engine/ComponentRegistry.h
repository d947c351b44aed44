#pragma once
// Component types by name, so that templates can name them. Code loaded at run time (a
// shared library) registers its own types through the same calls.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/Component.h"

namespace platform::engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // False, and nothing changes, when the name is taken: the first registration stays.
    static bool Register(std::string name, std::type_index type, Factory factory);
    template <class T>
    static bool Register(std::string name) {
        return Register(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }

    // A new, unattached component of the named type; null when the name is unknown.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Contains(std::string_view name);
    // The name a C++ type was registered under.
    static std::optional<std::string> NameOf(std::type_index type);
};

}  // namespace platform::engine
