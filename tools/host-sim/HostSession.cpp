#include "tools/host-sim/HostSession.h"

#include "tools/host-sim/HostRecords.h"

namespace hostsim {
namespace {

constexpr const char* kRemoteVersion = "app.api.remote.version";
constexpr const char* kBaseInfo = "app.api.modBaseInfo";
constexpr const char* kDownloadStatus = "app.api.download.status";

constexpr int kInitializeFailed = 1;
constexpr int kFoundUpdateFiles = 3;
constexpr int kManifestUpdateFailed = 6;
constexpr int kDownloadFailed = 7;

}  // namespace

HostSession::HostSession(HostSettings settings, Asker ask) : _settings(std::move(settings)), _ask(std::move(ask)) {}

bool HostSession::Agree(const std::string& question) {
    switch (_settings.confirm) {
        case Confirm::Auto: return true;
        case Confirm::Never: return false;
        case Confirm::Ask: return _ask && _ask(question);
    }
    return false;
}

std::vector<std::string> HostSession::Answer(const std::string& envelope, std::string& error) {
    auto message = ReadUnityToNative(envelope, error);
    if (!message) return {};
    if (message->API == kRemoteVersion)
        return {WriteNativeToUnity(kRemoteVersion, WriteAppVersionMode(_settings.appVersion, _settings.release))};
    if (message->API == kBaseInfo)
        return {WriteNativeToUnity(kBaseInfo, WriteBaseInfo(_settings.packageVersion, _settings.predownloadDir))};
    if (message->API != kDownloadStatus) return {};

    auto status = ReadDownloadStatus(message->Data, error);
    if (!status) {
        error = "status report " + error;
        return {};
    }
    std::string question;
    switch (status->step) {
        case kFoundUpdateFiles:
            question = "Download " + std::to_string(status->TotalCount) + " files (" + status->totalSizeMB + " MB)?";
            break;
        case kInitializeFailed: question = "Package initialisation failed: " + status->msg + ". Retry?"; break;
        case kManifestUpdateFailed: question = "Manifest update failed: " + status->msg + ". Retry?"; break;
        case kDownloadFailed: question = "Download failed: " + status->msg + ". Retry?"; break;
        default: return {};
    }
    if (!Agree(question)) return {};
    return {WriteNativeToUnity(kDownloadStatus, WriteDownloadReply(status->step))};
}

}  // namespace hostsim
