#include "Scripts/AOT/PatchLogic/FsmNode/FsmDownloadPackageFiles.h"

#include <cstdint>
#include <memory>
#include <string>

#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmPatchDone.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "Scripts/AOT/bean/patchUnitySnoLogMessage.h"
#include "platform/assets/DownloaderOperation.h"
#include "platform/console/Console.h"

using AOT::bean::patchUnitySnoLogMessage;
using platform::assets::DownloaderOperation;
using platform::assets::EOperationStatus;

void FsmDownloadPackageFiles::OnEnter() {
    PatchEventDefine::FsmNodeLoadSno::SendEventMessage("开始下载补丁文件！",
                                                       patchUnitySnoLogMessage::Step_FsmDownloadFiles);
    PatchEventDefine::PatchStatesChange::SendEventMessage("开始下载补丁文件！", false);
    StartRoutine(BeginDownload());
}

platform::engine::Routine FsmDownloadPackageFiles::BeginDownload() {
    auto downloader = _machine->GetBlackboardValueAs<std::shared_ptr<DownloaderOperation>>(PatchBlackboard::Downloader)
                          .value_or(nullptr);
    if (!downloader) {
        // A confirmation out of turn, before any downloader was created in this run.
        platform::console::Console::LogWarning("No downloader has been created yet: nothing to download");
        co_return;
    }

    // A downloader left behind by a retry goes on in the manager; its reports are no longer
    // this run's.
    downloader->OnDownloadErrorCallback = WhileCurrent([](const std::string& fileName, const std::string& error) {
        PatchEventDefine::WebFileDownloadFailed::SendEventMessage(fileName, error);
    });
    downloader->OnDownloadProgressCallback =
        WhileCurrent([](std::int32_t totalDownloadCount, std::int32_t currentDownloadCount,
                        std::int64_t totalDownloadSizeBytes, std::int64_t currentDownloadSizeBytes) {
            PatchEventDefine::DownloadProgressUpdate::SendEventMessage(totalDownloadCount, currentDownloadCount,
                                                                       totalDownloadSizeBytes, currentDownloadSizeBytes);
        });
    downloader->OnDownloadOverCallback = [](bool) {};
    downloader->OnStartDownloadFileCallback = [](const std::string&, std::int64_t) {};
    downloader->BeginDownload();
    platform::console::Console::Log("开始下载！！！");

    co_await downloader;

    if (downloader->Status() == EOperationStatus::Succeeded) {
        PatchEventDefine::FsmNodeLoadSno::SendEventMessage("下载补丁结束！",
                                                           patchUnitySnoLogMessage::Step_FsmDownloadFiles_Success);
        _machine->ChangeState<FsmPatchDone>();
    }
}
