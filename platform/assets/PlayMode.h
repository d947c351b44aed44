#pragma once
// How a package gets its files: 0 editor simulation (from the package's sources), 1 offline
// (built-in files only), 2 host (cache, built-in files and the CDN), 3 web (the CDN only).
#include <cstdint>
#include <string>

namespace platform::assets {

enum class EPlayMode : std::int32_t {
    EditorSimulateMode = 0,
    OfflinePlayMode = 1,
    HostPlayMode = 2,
    WebPlayMode = 3,
};

// "EditorSimulateMode", "OfflinePlayMode", "HostPlayMode", "WebPlayMode"; the number as text
// for any other value.
std::string PlayModeName(EPlayMode mode);

}  // namespace platform::assets
