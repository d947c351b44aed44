// Boot's relay: every patch event becomes one message to the host. It only forwards; the
// host's replies come back through NativeMessage.
#include <fmt/format.h>

#include <string>

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/Utils/AotNativeApi.h"
#include "Scripts/AOT/Utils/DebugLogUtils.h"
#include "Scripts/AOT/bean/DownLoadBean.h"
#include "Scripts/AOT/bean/patchUnitySnoLogMessage.h"
#include "platform/engine/Clock.h"
#include "platform/text/FixedPoint.h"

using AOT::bean::DownLoadBean;
using AOT::bean::patchUntiyToNative;
using AOT::Utils::AotNativeApi;
using AOT::Utils::DebugLogUtils;
using platform::events::EventMessage;

namespace {

// Bytes in MB as the host reads them: single precision, times 2^-20.
float Megabytes(std::int64_t bytes) { return static_cast<float>(bytes) * (1.0f / 1048576.0f); }

patchUntiyToNative Envelope(const char* api, const std::string& data) {
    patchUntiyToNative envelope;
    envelope.Index = "-1";
    envelope.API = api;
    envelope.Data = data;
    return envelope;
}

}  // namespace

void Boot::addListeners() {
    // Registrations left from an earlier load sequence belong to a bus that has been reset.
    _eventGroup.RemoveAllListener();
    auto relay = [this](const EventMessage& message) { OnHandleEventMessage(&message); };
    _eventGroup.AddListener<PatchEventDefine::GetRemoteVersionFailed>(relay);
    _eventGroup.AddListener<PatchEventDefine::InitializeFailed>(relay);
    _eventGroup.AddListener<PatchEventDefine::PatchStatesChange>(relay);
    _eventGroup.AddListener<PatchEventDefine::FoundUpdateFiles>(relay);
    _eventGroup.AddListener<PatchEventDefine::DownloadProgressUpdate>(relay);
    _eventGroup.AddListener<PatchEventDefine::PatchResourceImporter>(relay);
    _eventGroup.AddListener<PatchEventDefine::PackageVersionUpdateFailed>(relay);
    _eventGroup.AddListener<PatchEventDefine::PatchManifestUpdateFailed>(relay);
    _eventGroup.AddListener<PatchEventDefine::WebFileDownloadFailed>(relay);
    _eventGroup.AddListener<PatchEventDefine::FsmNodeLoadSno>(
        [this](const EventMessage& message) { OnHandleSnoEventMessage(&message); });
}

void Boot::OnHandleEventMessage(const EventMessage* message) {
    if (!message) return;
    DownLoadBean status;
    if (auto* e = dynamic_cast<const PatchEventDefine::InitializeFailed*>(message)) {
        status.step = DownLoadBean::STEP_INITIALIZE_FAILED;
        status.msg = e->log;
    } else if (auto* e = dynamic_cast<const PatchEventDefine::PatchStatesChange*>(message)) {
        status.step = DownLoadBean::STEP_PATCH_STATES_CHANGE;
        status.msg = e->Tips;
        status.init = e->init;
    } else if (auto* e = dynamic_cast<const PatchEventDefine::FoundUpdateFiles*>(message)) {
        float mb = Megabytes(e->TotalSizeBytes);
        if (mb < 0.1f) mb = 0.1f;
        const std::string text = platform::text::FormatFixed1(mb);
        DebugLogUtils::Log(fmt::format("发现更新文件:Total count {0} Total szie {1}MB", e->TotalCount, text));
        status.step = DownLoadBean::STEP_FOUND_UPDATE_FILES;
        status.TotalCount = e->TotalCount;
        status.totalSizeMB = text;
        const std::string json = status.SaveToString();
        DebugLogUtils::Log("发现更新文件 开始下载");
        PatchBeginLoad(json);
        return;
    } else if (auto* e = dynamic_cast<const PatchEventDefine::DownloadProgressUpdate*>(message)) {
        const std::string current = platform::text::FormatFixed1(Megabytes(e->CurrentDownloadSizeBytes));
        const std::string total = platform::text::FormatFixed1(Megabytes(e->TotalDownloadSizeBytes));
        status.step = DownLoadBean::STEP_DOWNLOAD_PROGRESS_UPDATE;
        status.TotalDownloadCount = e->TotalDownloadCount;
        status.CurrentDownloadCount = e->CurrentDownloadCount;
        status.totalSizeMB = total;
        status.currentSizeMB = current;
    } else if (auto* e = dynamic_cast<const PatchEventDefine::PackageVersionUpdateFailed*>(message)) {
        status.step = DownLoadBean::STEP_PACKAGE_VERSION_UPDATE_FAILED;
        status.msg = e->log;
    } else if (auto* e = dynamic_cast<const PatchEventDefine::PatchManifestUpdateFailed*>(message)) {
        status.step = DownLoadBean::STEP_PATCH_MANIFEST_UPDATE_FAILED;
        status.msg = e->log;
    } else if (auto* e = dynamic_cast<const PatchEventDefine::WebFileDownloadFailed*>(message)) {
        // The error text stays here: the host gets the file name only.
        status.step = DownLoadBean::STEP_WEBFILE_DOWNLOAD_FAILED;
        status.msg = e->FileName;
    } else if (auto* e = dynamic_cast<const PatchEventDefine::GetRemoteVersionFailed*>(message)) {
        status.step = DownLoadBean::STEP_GET_REMOTE_VERSION_FAILED;
        status.msg = e->log;
    } else if (auto* e = dynamic_cast<const PatchEventDefine::PatchResourceImporter*>(message)) {
        PatchResourImpoterLoad(e->SaveToString());
        return;
    } else {
        return;
    }
    PatchBeginLoad(status.SaveToString());
}

void Boot::OnHandleSnoEventMessage(const EventMessage* message) {
    if (auto* e = dynamic_cast<const PatchEventDefine::FsmNodeLoadSno*>(message)) PatchLoadSnoLog(e->step, e->log);
}

void Boot::PatchBeginLoad(const std::string& data) {
    SendAOTMessageToNative(Envelope(AotNativeApi::APP_API_DOWNLOAD_STATUS, data));
}

void Boot::PatchResourImpoterLoad(const std::string& data) {
    SendAOTMessageToNative(Envelope(AotNativeApi::APP_API_RESIMPORTER_STATUS, data));
}

void Boot::PatchLoadSnoLog(const std::optional<std::string>& sno, const std::optional<std::string>& extraData) {
    DebugLogUtils::Log("Boot PatchLoadLog:" + extraData.value_or(""));
    AOT::bean::patchUnitySnoLogMessage line;
    line.eventtype = "game_unity";
    line.logtype = "unityLoad";
    line.sno = sno;
    line.time = std::to_string(platform::engine::Clock::Current()->UnixSeconds());
    line.extra = extraData;
    SendAOTMessageToNative(Envelope(AotNativeApi::APP_SYS_KIBANA_LOG, line.SaveToString()));
}
