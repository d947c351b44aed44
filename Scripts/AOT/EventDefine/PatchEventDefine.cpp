#include "Scripts/AOT/EventDefine/PatchEventDefine.h"

#include <utility>

using platform::events::EventBus;

void PatchEventDefine::GetRemoteVersionFailed::SendEventMessage(std::optional<std::string> log) {
    GetRemoteVersionFailed msg;
    msg.log = std::move(log);
    EventBus::SendMessage(msg);
}

void PatchEventDefine::InitializeFailed::SendEventMessage() { EventBus::SendMessage(InitializeFailed{}); }

void PatchEventDefine::PatchStatesChange::SendEventMessage(std::optional<std::string> tips, bool init) {
    PatchStatesChange msg;
    msg.Tips = std::move(tips);
    msg.init = init;
    EventBus::SendMessage(msg);
}

void PatchEventDefine::FoundUpdateFiles::SendEventMessage(int32_t totalCount, int64_t totalSizeBytes) {
    FoundUpdateFiles msg;
    msg.TotalCount = totalCount;
    msg.TotalSizeBytes = totalSizeBytes;
    EventBus::SendMessage(msg);
}

void PatchEventDefine::DownloadProgressUpdate::SendEventMessage(int32_t totalDownloadCount, int32_t currentDownloadCount,
                                                                int64_t totalDownloadSizeBytes,
                                                                int64_t currentDownloadSizeBytes) {
    DownloadProgressUpdate msg;
    msg.TotalDownloadCount = totalDownloadCount;
    msg.CurrentDownloadCount = currentDownloadCount;
    msg.TotalDownloadSizeBytes = totalDownloadSizeBytes;
    msg.CurrentDownloadSizeBytes = currentDownloadSizeBytes;
    EventBus::SendMessage(msg);
}

void PatchEventDefine::PackageVersionUpdateFailed::SendEventMessage() {
    EventBus::SendMessage(PackageVersionUpdateFailed{});
}

void PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage() {
    EventBus::SendMessage(PatchManifestUpdateFailed{});
}

void PatchEventDefine::WebFileDownloadFailed::SendEventMessage(std::optional<std::string> fileName,
                                                               std::optional<std::string> error) {
    WebFileDownloadFailed msg;
    msg.FileName = std::move(fileName);
    msg.Error = std::move(error);
    EventBus::SendMessage(msg);
}

void PatchEventDefine::PatchResourceImporter::SendEventMessage(int32_t step, std::optional<std::string> msg,
                                                               int32_t totalDownloadCount, int32_t currentDownloadCount,
                                                               int64_t totalDownloadBytes, int64_t currentDownloadBytes,
                                                               int32_t resouceIndex) {
    PatchResourceImporter event;
    event.step = step;
    event.msg = std::move(msg);
    event.totalDownloadCount = totalDownloadCount;
    event.currentDownloadCount = currentDownloadCount;
    event.totalDownloadBytes = totalDownloadBytes;
    event.currentDownloadBytes = currentDownloadBytes;
    event.resouceIndex = resouceIndex;
    EventBus::SendMessage(event);
}

std::string PatchEventDefine::PatchResourceImporter::SaveToString() const { return platform::json::Write(*this); }

void PatchEventDefine::FsmNodeLoadSno::SendEventMessage(std::optional<std::string> log, std::optional<std::string> step) {
    FsmNodeLoadSno msg;
    msg.step = std::move(step);
    msg.log = std::move(log);
    EventBus::SendMessage(msg);
}
