#pragma once
// The host's answer to "app.api.remote.version".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace AOT::bean {

class AppVersionModeBean {
public:
    std::optional<std::string> appVersion;
    bool isRelease = false;

    static constexpr auto Fields = platform::json::fields(&AppVersionModeBean::appVersion, "appVersion",
                                                          &AppVersionModeBean::isRelease, "isRelease");

    // No record for an empty text; throws platform::SerializationException for a text that
    // is not one JSON object.
    static std::optional<AppVersionModeBean> CreateFromJSON(std::string_view jsonString);
    std::string SaveToString() const;
};

}  // namespace AOT::bean
