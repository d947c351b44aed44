#pragma once
// Base information of a run: the host's answer to "app.api.modBaseInfo", or built locally.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace AOT::bean {

class PatchModeBasenInfo {
public:
    std::optional<std::string> packageVersion;
    std::optional<std::string> localBaseResDir;
    std::optional<std::string> localBundlesDir;

    static constexpr auto Fields = platform::json::fields(&PatchModeBasenInfo::packageVersion, "packageVersion",
                                                          &PatchModeBasenInfo::localBaseResDir, "localBaseResDir",
                                                          &PatchModeBasenInfo::localBundlesDir, "localBundlesDir");

    // No record for an empty text; throws platform::SerializationException for a text that
    // is not one JSON object.
    static std::optional<PatchModeBasenInfo> CreateFromJSON(std::string_view jsonString);
    std::string SaveToString() const;
};

}  // namespace AOT::bean
