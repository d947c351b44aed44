#pragma once
// Envelope from the launcher to the host; the launcher always sends Index "-1".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace AOT::bean {

class patchUntiyToNative {
public:
    std::optional<std::string> Index;
    std::optional<std::string> API;
    std::optional<std::string> Data;

    static constexpr auto Fields = platform::json::fields(&patchUntiyToNative::Index, "Index", &patchUntiyToNative::API,
                                                          "API", &patchUntiyToNative::Data, "Data");

    // No record for an empty text; throws platform::SerializationException for a text that
    // is not one JSON object.
    static std::optional<patchUntiyToNative> CreateFromJSON(std::string_view jsonString);
    std::string SaveToString() const;
};

}  // namespace AOT::bean
