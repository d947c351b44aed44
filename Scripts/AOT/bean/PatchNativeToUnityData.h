#pragma once
// Envelope from the host; only Index "-1" is handled.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace AOT::bean {

class PatchNativeToUnityData {
public:
    std::optional<std::string> Index;
    std::optional<std::string> API;
    std::optional<std::string> Result;

    static constexpr auto Fields =
        platform::json::fields(&PatchNativeToUnityData::Index, "Index", &PatchNativeToUnityData::API, "API",
                               &PatchNativeToUnityData::Result, "Result");

    // No record for an empty text; throws platform::SerializationException for a text that
    // is not one JSON object.
    static std::optional<PatchNativeToUnityData> CreateFromJSON(std::string_view jsonString);
    std::string SaveToString() const;
};

}  // namespace AOT::bean
