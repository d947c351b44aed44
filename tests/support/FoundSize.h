#pragma once
// The MB text of the files of `package` in a CDN folder, as the window and the host show found
// files (the sizes are those of this build's demo content, which differ between builds).
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/text/FixedPoint.h"

namespace testsupport {

inline std::string FoundMB(const std::filesystem::path& folder, const std::string& package) {
    std::int64_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(package + "_", 0) == 0) bytes += entry.file_size();
    float mb = static_cast<float>(bytes) * (1.0f / 1048576.0f);
    return platform::text::FormatFixed1(mb < 0.1f ? 0.1f : mb);
}

}  // namespace testsupport
