#pragma once
// What a code image's registration entry is given: it adds the image's component types to
// the player's ComponentRegistry and keeps account of what it added, for the loader.
//
// A code image is a shared library built against these headers. It links no copy of the
// platform library: its references to platform code stay undefined and are bound, when it
// is loaded, to the player executable's own (which exports its symbols), so the image
// registers into the one registry the player's templates read. Its entry:
//
//     AOT_REGISTRATION_ENTRY(registrar) {
//         registrar.Register<MyComponent>("MyComponent");
//     }
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/ComponentRegistry.h"

namespace platform::code {

class ComponentRegistrar {
public:
    explicit ComponentRegistrar(std::string image) : _image(std::move(image)) {}

    // False, with a console warning, when the name is taken: the first registration stays.
    bool Register(std::string name, std::type_index type, engine::ComponentRegistry::Factory factory);
    template <class T>
    bool Register(std::string name) {
        return Register(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }

    const std::string& image() const { return _image; }
    // The names this registrar added, in order.
    const std::vector<std::string>& registered() const { return _registered; }

private:
    std::string _image;
    std::vector<std::string> _registered;
};

// The entry every code image exports, under this C name.
inline constexpr const char* kRegistrationEntryName = "aot_register_components";
using RegistrationEntry = void (*)(ComponentRegistrar&);

}  // namespace platform::code

extern "C" void aot_register_components(platform::code::ComponentRegistrar& registrar);

#define AOT_REGISTRATION_ENTRY(registrar)                                           \
    extern "C" __attribute__((visibility("default"))) void aot_register_components( \
        ::platform::code::ComponentRegistrar& registrar)
