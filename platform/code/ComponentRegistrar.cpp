#include "platform/code/ComponentRegistrar.h"

#include "platform/console/Console.h"

namespace platform::code {

bool ComponentRegistrar::Register(std::string name, std::type_index type, engine::ComponentRegistry::Factory factory) {
    if (!engine::ComponentRegistry::Register(name, type, std::move(factory))) {
        console::Console::LogWarning("component type \"" + name + "\" of " + _image +
                                     " is registered already; the first registration stays");
        return false;
    }
    _registered.push_back(std::move(name));
    return true;
}

}  // namespace platform::code
