#pragma once
// Status report to the host, and the host's confirm or retry reply (only step is read).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace AOT::bean {

class DownLoadBean {
public:
    static constexpr int32_t STEP_INITIALIZE_FAILED = 1;
    static constexpr int32_t STEP_PATCH_STATES_CHANGE = 2;
    static constexpr int32_t STEP_FOUND_UPDATE_FILES = 3;
    static constexpr int32_t STEP_DOWNLOAD_PROGRESS_UPDATE = 4;
    static constexpr int32_t STEP_PACKAGE_VERSION_UPDATE_FAILED = 5;
    static constexpr int32_t STEP_PATCH_MANIFEST_UPDATE_FAILED = 6;
    static constexpr int32_t STEP_WEBFILE_DOWNLOAD_FAILED = 7;
    static constexpr int32_t STEP_GET_REMOTE_VERSION_FAILED = 8;

    int32_t step = 0;
    std::optional<std::string> msg;
    int32_t TotalCount = 0;
    std::optional<std::string> totalSizeMB;
    int32_t CurrentDownloadCount = 0;
    int32_t TotalDownloadCount = 0;
    std::optional<std::string> currentSizeMB;
    bool init = false;

    static constexpr auto Fields = platform::json::fields(
        &DownLoadBean::step, "step", &DownLoadBean::msg, "msg", &DownLoadBean::TotalCount, "TotalCount",
        &DownLoadBean::totalSizeMB, "totalSizeMB", &DownLoadBean::CurrentDownloadCount, "CurrentDownloadCount",
        &DownLoadBean::TotalDownloadCount, "TotalDownloadCount", &DownLoadBean::currentSizeMB, "currentSizeMB",
        &DownLoadBean::init, "init");

    // No record for an empty text; throws platform::SerializationException for a text that
    // is not one JSON object.
    static std::optional<DownLoadBean> CreateFromJSON(std::string_view jsonString);
    std::string SaveToString() const;
};

}  // namespace AOT::bean
