#include "Plugins/ProtocolTools/VantrelLib/Properties/Resources.h"

namespace Quorvel::JsonClassGenerator::Properties {

const ResourceSetReader& Resources::ResourceManager() {
    std::call_once(resourceManOnce, [] {
        resourceMan = std::make_unique<ResourceSetReader>("Quorvel.JsonClassGenerator.Properties.Resources");
    });
    return *resourceMan;
}

std::optional<std::span<const std::uint8_t>> Resources::JsonClassHelper() {
    return ResourceManager().GetBytes("JsonClassHelper", resourceCulture);
}

}  // namespace Quorvel::JsonClassGenerator::Properties
