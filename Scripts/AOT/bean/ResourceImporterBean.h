#pragma once
// The import status record; the status actually sent is the PatchResourceImporter event, so only the step
// constants are used.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace AOT::bean {

class ResourceImporterBean {
public:
    static constexpr int32_t STEP_PATCH_IMPORTER_START = 1;
    static constexpr int32_t STEP_PATCH_IMPORTER_START_UPDATE = 2;
    static constexpr int32_t STEP_PATCH_IMPORTER_END = 3;
    static constexpr int32_t STEP_PATCH_IMPORTER_FAIL = 3;  // the same value as END
    static constexpr int32_t STEP_ANDROID_LONG_TIME = 100;

    int32_t step = 0;
    std::optional<std::string> msg;
    int32_t totalDownloadCount = 0;
    int32_t currentDownloadCount = 0;
    int64_t totalDownloadBytes = 0;
    int64_t currentDownloadBytes = 0;

    static constexpr auto Fields = platform::json::fields(
        &ResourceImporterBean::step, "step", &ResourceImporterBean::msg, "msg", &ResourceImporterBean::totalDownloadCount,
        "totalDownloadCount", &ResourceImporterBean::currentDownloadCount, "currentDownloadCount",
        &ResourceImporterBean::totalDownloadBytes, "totalDownloadBytes", &ResourceImporterBean::currentDownloadBytes,
        "currentDownloadBytes");

    // No record for an empty text; throws platform::SerializationException for a text that
    // is not one JSON object.
    static std::optional<ResourceImporterBean> CreateFromJSON(std::string_view jsonString);
    std::string SaveToString() const;
};

}  // namespace AOT::bean
