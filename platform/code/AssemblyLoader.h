#pragma once
// The code-assembly loader: loads a game code image (a shared library, see
// ComponentRegistrar.h) from its bytes and runs its registration entry, after which the
// image's component types can be named by templates.
//
// This runs the code it is given. It trusts its bytes only because they come from a
// package file that the asset-package manager checked against the manifest's size and
// CRC32 before it entered the cache; callers pass no bytes of any other origin.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::code {

struct LoadedAssembly {
    std::string name;
    // The component types the image added to the registry.
    std::vector<std::string> componentTypes;
    // The same bytes were loaded before: nothing was loaded or registered this time.
    bool alreadyLoaded = false;
};

class AssemblyLoader {
public:
    // `name` names the image in messages ("HotUpdate.dll"). Bytes that are not a loadable
    // ELF shared library, or one without the registration entry: platform::FormatException.
    // An entry that throws: platform::InvalidOperationException (what it registered stays).
    static LoadedAssembly Load(std::span<const std::uint8_t> bytes, std::string_view name = "code image");
    static LoadedAssembly Load(std::string_view bytes, std::string_view name = "code image");

    // The names of the images loaded so far, in order.
    static std::vector<std::string> LoadedNames();
};

}  // namespace platform::code
