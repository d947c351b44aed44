#pragma once
// The keys of the patch state machine's blackboard and how their values are stored:
// texts as std::optional<std::string> (a text may be without a value), the play mode as
// platform::assets::EPlayMode, the downloader as std::shared_ptr<DownloaderOperation>.
#include <optional>
#include <string>
#include <string_view>

#include "platform/fsm/Machine.h"

namespace PatchBlackboard {

inline constexpr const char* PackageName = "PackageName";
inline constexpr const char* PlayMode = "PlayMode";
inline constexpr const char* BuildPipeline = "BuildPipeline";
inline constexpr const char* PackageVersion = "PackageVersion";
inline constexpr const char* LocalPreDownResDir = "localPreDownResDir";
inline constexpr const char* Downloader = "Downloader";

// A text value: nothing when the key is missing (the machine warns) or holds no value.
inline std::optional<std::string> Text(const platform::fsm::Machine& machine, std::string_view key) {
    auto value = machine.GetBlackboardValueAs<std::optional<std::string>>(key);
    if (!value) return std::nullopt;
    return *value;
}

inline void SetText(platform::fsm::Machine& machine, std::string key, std::optional<std::string> text) {
    machine.SetBlackboardValue(std::move(key), std::move(text));
}

}  // namespace PatchBlackboard
