#pragma once
// Access to the resources embedded in the generator library.
#include "Plugins/ProtocolTools/VantrelLib/Properties/ResourceSetReader.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace Quorvel::JsonClassGenerator::Properties {

class Resources {
public:
    // The reader of this library's set "Quorvel.JsonClassGenerator.Properties.Resources",
    // made on first use; later calls give the same reader.
    static const ResourceSetReader& ResourceManager();

    // The culture of the lookups; none means the current user-interface culture.
    static const std::optional<std::string>& Culture() { return resourceCulture; }
    static void SetCulture(std::optional<std::string> culture) { resourceCulture = std::move(culture); }

    // The bytes of JsonClassHelper.cs, the reading class that generated C# calls, unchanged;
    // none when the set holds no such resource.
    static std::optional<std::span<const std::uint8_t>> JsonClassHelper();

private:
    Resources() = default;

    static inline std::unique_ptr<ResourceSetReader> resourceMan;
    static inline std::once_flag resourceManOnce;
    static inline std::optional<std::string> resourceCulture;
};

}  // namespace Quorvel::JsonClassGenerator::Properties
