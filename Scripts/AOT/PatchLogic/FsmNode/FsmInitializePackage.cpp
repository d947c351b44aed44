#include "Scripts/AOT/PatchLogic/FsmNode/FsmInitializePackage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/PatchLogic/BundleReadStream.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmUpdatePackageVersion.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "Scripts/AOT/StreamingAssetsHelper/StreamingAssetsHelper.h"
#include "Scripts/AOT/Utils/InputCheck.h"
#include "Scripts/AOT/bean/patchUnitySnoLogMessage.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/InitializeParameters.h"
#include "platform/assets/PlayMode.h"
#include "platform/assets/Services.h"
#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleLoadRequest.h"
#include "platform/console/Console.h"
#include "platform/engine/Application.h"
#include "platform/errors/Exceptions.h"

using platform::console::Console;

using AOT::bean::patchUnitySnoLogMessage;
using platform::assets::AssetManager;
using platform::assets::EOperationStatus;
using platform::assets::EPlayMode;
using platform::console::Console;

class FsmInitializePackage::RemoteServices final : public platform::assets::RemoteAddressService {
public:
    RemoteServices(std::string defaultHostServer, std::string fallbackHostServer)
        : _defaultHostServer(std::move(defaultHostServer)), _fallbackHostServer(std::move(fallbackHostServer)) {}

    std::string GetRemoteMainURL(const std::string& fileName) override { return _defaultHostServer + "/" + fileName; }
    std::string GetRemoteFallbackURL(const std::string& fileName) override {
        return _fallbackHostServer + "/" + fileName;
    }

private:
    const std::string _defaultHostServer;
    const std::string _fallbackHostServer;
};

// Encrypted bundles are read through the scrambled-bundle stream; the manager keeps the
// stream and closes it when it unloads the bundle.
class FsmInitializePackage::FileStreamDecryption final : public platform::assets::BundleLoadingService {
public:
    platform::bundle::BundleLoadResult LoadAssetBundle(
        const platform::assets::DecryptFileInfo& fileInfo,
        std::shared_ptr<platform::bundle::ReadStream>& managedStream) override {
        auto stream = BundleReadStream::Open(fileInfo.FileLoadPath);
        managedStream = stream;
        if (!stream->CanRead()) return platform::bundle::BundleLoadResult{nullptr, stream->OpenError()};
        return platform::bundle::Bundle::LoadFromStream(stream, fileInfo.ConentCRC, GetManagedReadBufferSize());
    }

    std::shared_ptr<platform::bundle::BundleLoadRequest> LoadAssetBundleAsync(
        const platform::assets::DecryptFileInfo& fileInfo,
        std::shared_ptr<platform::bundle::ReadStream>& managedStream) override {
        auto stream = BundleReadStream::Open(fileInfo.FileLoadPath);
        managedStream = stream;
        return platform::bundle::BundleLoadRequest::Start(stream, fileInfo.ConentCRC, GetManagedReadBufferSize());
    }

private:
    static std::size_t GetManagedReadBufferSize() { return 1024; }
};

namespace {

const char* PlatformFolder() {
    switch (platform::engine::Application::platform) {
        case platform::engine::RuntimePlatform::Android: return "/Android/";
    }
    return "/PC/";
}

std::string BaseAddress(const std::optional<std::string>& host) {
    Boot* boot = Boot::instance.Get();
    std::string address = host.value_or("");
    address += "/";
    address += Boot::cdnRootPath.value_or("");
    address += PlatformFolder();
    if (boot) address += boot->appVersion.value_or("");
    return address;
}

}  // namespace

void FsmInitializePackage::OnCreate(platform::fsm::Machine& machine) { _machine = &machine; }

void FsmInitializePackage::OnEnter() {
    PatchEventDefine::PatchStatesChange::SendEventMessage("初始化", true);
    PatchEventDefine::FsmNodeLoadSno::SendEventMessage("Initialize", patchUnitySnoLogMessage::Step_Initialize);
    StartRoutine(InitPackage());
}

std::string FsmInitializePackage::GetHostServerURL() {
    Boot* boot = Boot::instance.Get();
    return BaseAddress(boot ? boot->hostServerIP : std::nullopt);
}

std::string FsmInitializePackage::GetHostServerURLBackUp() {
    Boot* boot = Boot::instance.Get();
    return BaseAddress(boot ? boot->backupHostServerIP : std::nullopt);
}

// The first setting of Boot that the package addresses are made of and that holds a control
// character, as an error text.
std::optional<std::string> FsmInitializePackage::RefusedAddressPart() {
    Boot* boot = Boot::instance.Get();
    if (!boot) return std::nullopt;
    for (auto error : {AOT::Utils::RefuseControlCharacters("hostServerIP", boot->hostServerIP),
                       AOT::Utils::RefuseControlCharacters("backupHostServerIP", boot->backupHostServerIP),
                       AOT::Utils::RefuseControlCharacters("appVersion", boot->appVersion)})
        if (error) return error;
    return std::nullopt;
}

platform::engine::Routine FsmInitializePackage::InitPackage() {
    const auto playMode = _machine->GetBlackboardValueAs<EPlayMode>(PatchBlackboard::PlayMode);
    const std::string packageName = PatchBlackboard::Text(*_machine, PatchBlackboard::PackageName).value_or("");
    const std::string buildPipeline = PatchBlackboard::Text(*_machine, PatchBlackboard::BuildPipeline).value_or("");
    if (!playMode) throw platform::InvalidOperationException("The patch blackboard holds no play mode");

    auto package = AssetManager::TryGetPackage(packageName);
    if (!package) package = AssetManager::CreatePackage(packageName);
    AssetManager::SetDefaultPackage(package);

    // A retry while the initialisation is at work: it goes on, and this visit waits for it
    // (the visit that started it ended when the node was left).
    while (package->InitializeStatus() == EOperationStatus::Processing) co_await platform::engine::NextFrame{};

    // A retry after a successful initialisation: the manager would refuse a second one.
    if (package->InitializeStatus() == EOperationStatus::Succeeded) {
        PatchEventDefine::FsmNodeLoadSno::SendEventMessage("初始化Initialz成功",
                                                           patchUnitySnoLogMessage::Step_Initialize_Success);
        _machine->ChangeState<FsmUpdatePackageVersion>();
        co_return;
    }

    if (*playMode == EPlayMode::HostPlayMode || *playMode == EPlayMode::WebPlayMode) {
        if (auto error = RefusedAddressPart()) {
            Console::LogError(*error);
            PatchEventDefine::InitializeFailed::SendEventMessage();
            PatchEventDefine::FsmNodeLoadSno::SendEventMessage(*error, patchUnitySnoLogMessage::Step_Initialize_Fail);
            co_return;
        }
    }

    std::shared_ptr<platform::assets::AsyncOperationBase> initializationOperation;
    switch (*playMode) {
        case EPlayMode::EditorSimulateMode: {
            Console::Log("开始模拟打包====" + buildPipeline + ",packageName:" + packageName);
            auto parameters = std::make_shared<platform::assets::EditorSimulateModeParameters>();
            parameters->SimulateManifestFilePath = AssetManager::SimulateBuild(buildPipeline, packageName);
            initializationOperation = package->InitializeAsync(parameters);
            break;
        }
        case EPlayMode::OfflinePlayMode: {
            auto parameters = std::make_shared<platform::assets::OfflinePlayModeParameters>();
            parameters->DecryptionServices = std::make_shared<FileStreamDecryption>();
            initializationOperation = package->InitializeAsync(parameters);
            break;
        }
        case EPlayMode::HostPlayMode: {
            std::string defaultHostServer = GetHostServerURL();
            std::string fallbackHostServer = GetHostServerURLBackUp();
            auto parameters = std::make_shared<platform::assets::HostPlayModeParameters>();
            parameters->DecryptionServices = std::make_shared<FileStreamDecryption>();
            parameters->BuildinQueryServices = std::make_shared<GameQueryServices>();
            parameters->RemoteServices =
                std::make_shared<RemoteServices>(std::move(defaultHostServer), std::move(fallbackHostServer));
            initializationOperation = package->InitializeAsync(parameters);
            Console::Log("初始化资源包");
            break;
        }
        case EPlayMode::WebPlayMode: {
            std::string defaultHostServer = GetHostServerURL();
            std::string fallbackHostServer = GetHostServerURLBackUp();
            auto parameters = std::make_shared<platform::assets::WebPlayModeParameters>();
            parameters->RemoteServices =
                std::make_shared<RemoteServices>(std::move(defaultHostServer), std::move(fallbackHostServer));
            initializationOperation = package->InitializeAsync(parameters);
            break;
        }
        default:
            throw platform::ArgumentOutOfRangeException("Unknown play mode " + platform::assets::PlayModeName(*playMode));
    }

    co_await initializationOperation;

    if (initializationOperation->Status() == EOperationStatus::Succeeded) {
        PatchEventDefine::FsmNodeLoadSno::SendEventMessage("初始化Initialz成功",
                                                           patchUnitySnoLogMessage::Step_Initialize_Success);
        _machine->ChangeState<FsmUpdatePackageVersion>();
    } else {
        const std::string error = initializationOperation->Error();
        Console::LogError(error);
        PatchEventDefine::InitializeFailed::SendEventMessage();
        PatchEventDefine::FsmNodeLoadSno::SendEventMessage(error, patchUnitySnoLogMessage::Step_Initialize_Fail);
    }
}
