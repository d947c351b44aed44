#pragma once
// The few records the host stand-in writes and reads, in the launcher's JSON form (one compact
// object, members in the launcher's order). Kept here so that the tool does not depend on the
// launcher's own code.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hostsim {

// Launcher to host.
struct UnityToNative {
    std::string Index;
    std::string API;
    std::string Data;
};

// The members that the host reads from a status report.
struct DownloadStatus {
    std::int32_t step = 0;
    std::string msg;
    std::int32_t TotalCount = 0;
    std::string totalSizeMB;
};

// The launcher's envelope, or nullopt with `error` set. Missing texts read as "".
std::optional<UnityToNative> ReadUnityToNative(std::string_view json, std::string& error);
std::optional<DownloadStatus> ReadDownloadStatus(std::string_view json, std::string& error);

// Host to launcher: {"Index":"-1","API":api,"Result":result}.
std::string WriteNativeToUnity(const std::string& api, const std::string& result);
// {"appVersion":...,"isRelease":...}
std::string WriteAppVersionMode(const std::string& appVersion, bool isRelease);
// {"packageVersion":...,"localBaseResDir":...,"localBundlesDir":""}
std::string WriteBaseInfo(const std::string& packageVersion, const std::string& localBaseResDir);
// A status reply: every member of the record, only `step` set.
std::string WriteDownloadReply(std::int32_t step);

}  // namespace hostsim
