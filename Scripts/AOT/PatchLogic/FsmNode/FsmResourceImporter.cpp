#include "Scripts/AOT/PatchLogic/FsmNode/FsmResourceImporter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmCreatePackageDownloader.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "Scripts/AOT/Utils/DebugLogUtils.h"
#include "Scripts/AOT/bean/ResourceImporterBean.h"
#include "platform/assets/AssetManager.h"
#include "platform/fs/Files.h"

using AOT::bean::ResourceImporterBean;
using AOT::Utils::DebugLogUtils;

namespace {

constexpr int kImporterMaxNumber = 6;
constexpr int kImporterFailedTryAgain = 1;

// The files directly in `dir`; none when it does not exist or cannot be listed.
std::vector<std::string> ListFiles(const std::string& dir) {
    try {
        if (!platform::fs::DirectoryExists(dir)) return {};
        return platform::fs::GetFiles(dir);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

void FsmResourceImporter::OnEnter() {
    PatchEventDefine::PatchStatesChange::SendEventMessage("移动Native预下载资源到Zov目录!", false);
    if (Boot::IS_REAL_PHONE) {
        StartRoutine(ResourceImporter());
        return;
    }
    EnterCreatePackageDownloader();
}

void FsmResourceImporter::EnterCreatePackageDownloader() { _machine->ChangeState<FsmCreatePackageDownloader>(); }

platform::engine::Routine FsmResourceImporter::ResourceImporter() {
    const auto dir = PatchBlackboard::Text(*_machine, PatchBlackboard::LocalPreDownResDir);
    if (!dir || dir->empty()) {
        EnterCreatePackageDownloader();
        co_return;
    }
    const std::vector<std::string> files = ListFiles(*dir);
    if (files.empty()) {
        DebugLogUtils::Log("导入的资源异常 文件内容未空，对应的路径:" + *dir);
        EnterCreatePackageDownloader();
        co_return;
    }

    std::vector<std::string> urls;
    urls.reserve(files.size());
    for (const auto& path : files) urls.push_back("file:///" + path);

    auto importer = platform::assets::AssetManager::GetDefaultPackage()->CreateResourceImporter(urls, kImporterMaxNumber,
                                                                                                kImporterFailedTryAgain);
    DebugLogUtils::Log("资源" + importer->PackageName() + "资源数量:" + std::to_string(importer->TotalDownloadCount()));
    importer->BeginDownload();

    const std::int32_t resouceNum = importer->PackageName() == "ResourcePackage" ? 2 : 1;
    PatchEventDefine::PatchResourceImporter::SendEventMessage(ResourceImporterBean::STEP_PATCH_IMPORTER_START,
                                                              "资源初始化开始", 0, 0, 0, 0, resouceNum);

    auto previousStart = importer->OnStartDownloadFileCallback;
    importer->OnStartDownloadFileCallback = [previousStart](const std::string& fileName, std::int64_t sizeBytes) {
        if (previousStart) previousStart(fileName, sizeBytes);
        DebugLogUtils::Log("开始导入资源:" + fileName);
    };
    auto previousProgress = importer->OnDownloadProgressCallback;
    // An import left behind by a retry goes on in the manager; its progress is no longer this run's.
    importer->OnDownloadProgressCallback =
        WhileCurrent([previousProgress, resouceNum](std::int32_t totalCount, std::int32_t currentCount,
                                                    std::int64_t totalBytes, std::int64_t currentBytes) {
            if (previousProgress) previousProgress(totalCount, currentCount, totalBytes, currentBytes);
            PatchEventDefine::PatchResourceImporter::SendEventMessage(
                ResourceImporterBean::STEP_PATCH_IMPORTER_START_UPDATE, "正在移动资源", totalCount, currentCount,
                totalBytes, currentBytes, resouceNum);
            DebugLogUtils::Log(fmt::format("导入进度:{0}", totalCount));
        });
    auto previousError = importer->OnDownloadErrorCallback;
    importer->OnDownloadErrorCallback = [previousError](const std::string& fileName, const std::string& error) {
        if (previousError) previousError(fileName, error);
        DebugLogUtils::LogError("导入失败:" + error + " + " + fileName);
    };
    auto previousOver = importer->OnDownloadOverCallback;
    importer->OnDownloadOverCallback = [previousOver](bool isSucceed) {
        if (previousOver) previousOver(isSucceed);
        DebugLogUtils::Log("导入资源完成");
    };

    co_await importer;

    PatchEventDefine::PatchResourceImporter::SendEventMessage(ResourceImporterBean::STEP_PATCH_IMPORTER_END,
                                                              "资源初始化结束", 0, 0, 0, 0, resouceNum);
    EnterCreatePackageDownloader();
}
