#include "Scripts/AOT/PatchLogic/FsmNode/FsmCreatePackageDownloader.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmDownloadPackageOver.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "Scripts/AOT/bean/patchUnitySnoLogMessage.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/DownloaderOperation.h"
#include "platform/console/Console.h"

using AOT::bean::patchUnitySnoLogMessage;

namespace {
constexpr int kDownloadingMaxNumber = 10;
constexpr int kFailedTryAgain = 3;
constexpr int kTimeoutSeconds = 10;
}  // namespace

void FsmCreatePackageDownloader::OnEnter() {
    PatchEventDefine::FsmNodeLoadSno::SendEventMessage("创建补丁下载器",
                                                       patchUnitySnoLogMessage::Step_FsmCreateDownloader);
    PatchEventDefine::PatchStatesChange::SendEventMessage("创建补丁下载器!", false);
    StartRoutine(CreateDownloader());
}

platform::engine::Routine FsmCreatePackageDownloader::CreateDownloader() {
    co_await platform::engine::RealTime{0.5};

    const auto packageName = PatchBlackboard::Text(*_machine, PatchBlackboard::PackageName).value_or("");
    auto package = platform::assets::AssetManager::GetPackage(packageName);
    std::shared_ptr<platform::assets::DownloaderOperation> downloader =
        package->CreateResourceDownloader(kDownloadingMaxNumber, kFailedTryAgain, kTimeoutSeconds);
    _machine->SetBlackboardValue(PatchBlackboard::Downloader, downloader);

    const std::int32_t totalDownloadCount = downloader->TotalDownloadCount();
    const std::int64_t totalDownloadBytes = downloader->TotalDownloadBytes();
    PatchEventDefine::FsmNodeLoadSno::SendEventMessage(
        fmt::format("发现补丁需要更新,补丁数量:{0},补丁大小：{1}", totalDownloadCount, totalDownloadBytes),
        patchUnitySnoLogMessage::Step_FsmCreateDownloader_Success);

    if (totalDownloadCount == 0) {
        platform::console::Console::Log("Not found any download files !");
        _machine->ChangeState<FsmDownloadPackageOver>();
    } else {
        platform::console::Console::Log(fmt::format("Found total {0} files that need download ！", totalDownloadCount));
        PatchEventDefine::FoundUpdateFiles::SendEventMessage(totalDownloadCount, totalDownloadBytes);
    }
}
