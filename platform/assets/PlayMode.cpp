#include "platform/assets/PlayMode.h"

namespace platform::assets {

std::string PlayModeName(EPlayMode mode) {
    switch (mode) {
        case EPlayMode::EditorSimulateMode: return "EditorSimulateMode";
        case EPlayMode::OfflinePlayMode: return "OfflinePlayMode";
        case EPlayMode::HostPlayMode: return "HostPlayMode";
        case EPlayMode::WebPlayMode: return "WebPlayMode";
    }
    return std::to_string(static_cast<std::int32_t>(mode));
}

}  // namespace platform::assets
