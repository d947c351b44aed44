#pragma once
// The data handed to the downloaded game code.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace AOT::bean {

class AotToHotUpdateBean {
public:
    bool debug = false;
    std::optional<std::string> appVersion;

    static constexpr auto Fields =
        platform::json::fields(&AotToHotUpdateBean::debug, "debug", &AotToHotUpdateBean::appVersion, "appVersion");

    // No record for an empty text; throws platform::SerializationException for a text that
    // is not one JSON object.
    static std::optional<AotToHotUpdateBean> CreateFromJSON(std::string_view jsonString);
    std::string SaveToString() const;
};

}  // namespace AOT::bean
