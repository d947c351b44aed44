#include "Scripts/AOT/Boot.h"

#include <fmt/format.h>

#include <memory>

#include "Scripts/AOT/Constant/AotConstant.h"
#include "Scripts/AOT/PatchLogic/PatchOperation.h"
#include "Scripts/AOT/StreamingAssetsHelper/StreamingAssetsDefine.h"
#include "Scripts/AOT/Utils/AotNativeApi.h"
#include "Scripts/AOT/Utils/AppConfig.h"
#include "Scripts/AOT/Utils/DebugLogUtils.h"
#include "Scripts/AOT/Utils/InputCheck.h"
#include "Scripts/AOT/Utils/PlatformUtils.h"
#include "platform/assets/AssetManager.h"
#include "platform/console/Console.h"
#include "platform/debugconsole/DebugConsole.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/http/HttpRequest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Context.h"

using AOT::bean::PatchModeBasenInfo;
using AOT::bean::patchUntiyToNative;
using AOT::Utils::AotNativeApi;
using AOT::Utils::AppConfig;
using AOT::Utils::DebugLogUtils;
using platform::engine::Application;

namespace {

constexpr int kFrameRate = 30;
constexpr std::int64_t kOperationTimeSliceMs = 30;

patchUntiyToNative Request(const char* api) {
    patchUntiyToNative envelope;
    envelope.Index = "-1";
    envelope.API = api;
    envelope.Data = "";
    return envelope;
}

}  // namespace

Boot::Boot()
    : hostServerIP(kDefaultHostServer),
      backupHostServerIP(kDefaultBackupHostServer),
      CDN_RELEASE("release"),
      CDN_DEBUG("debug") {
    RegisterMessage("NativeMessage", [this](const std::string& msg) { NativeMessage(msg); });
}

const std::vector<std::string>& Boot::updateAssemblyNames() {
    static const std::vector<std::string> names{"HotUpdate.dll"};
    return names;
}

const std::vector<std::string>& Boot::AOTAssemblyNames() {
    static const std::vector<std::string> names{"mscorlib.dll", "System.dll", "System.Core.dll"};
    return names;
}

void Boot::Awake() {
    instance = this;
    Application::targetFrameRate = kFrameRate;
    Application::runInBackground = false;
    GetBuildModePackageValue();
}

void Boot::GetBuildModePackageValue() {
    DebugLogUtils::Log(std::string("releasePackage default is ") + (releasePackage ? "True" : "False"));
}

void Boot::Start() {
    Boot* self = instance.Get();
    if (!self) self = this;
    AppConfig::SetDebug(!self->releasePackage);
    cdnRootPath = self->releasePackage ? CDN_RELEASE : CDN_DEBUG;
    DebugLogUtils::Log(fmt::format("PlayMode = {0}", platform::assets::PlayModeName(PlayMode)));

    switch (PlayMode) {
        case platform::assets::EPlayMode::HostPlayMode:
            SendAOTMessageToNative(Request(AotNativeApi::APP_API_REMOTE_VERSION));
            break;
        case platform::assets::EPlayMode::OfflinePlayMode: {
            PatchModeBasenInfo info;
            info.localBaseResDir = Application::streamingAssetsPath + "/" + StreamingAssetsDefine::RootFolderName;
            ReceiveBaseModInfo(info);
            break;
        }
        case platform::assets::EPlayMode::EditorSimulateMode: RunBeginLoadMod(); break;
        default:
            // Web mode and unknown modes start nothing.
            break;
    }
}

void Boot::OnDestroy() { _eventGroup.RemoveAllListener(); }

void Boot::RunBeginLoadMod() {
    PatchModeBasenInfo info;
    info.localBaseResDir = Application::dataPath + "/CustomResources";
    ReceiveBaseModInfo(info);
}

void Boot::ReceiveBaseModInfo(const std::optional<PatchModeBasenInfo>& baseInfo) {
    if (!baseInfo) return;
    StartCoroutine(BeginLoadMod(*baseInfo));
}

void Boot::StartHostPlayMode() {
    const std::string stored =
        platform::prefs::PlayerPrefs::GetString(AOT::Constant::AotConstant::ANDROID_PACKAGE_VERSION);
    const bool isNotSkipMod = stored.empty();
    if (!isNotSkipMod) {
        PackageVersion = stored;
        SendAOTMessageToNative(Request(AotNativeApi::APP_API_MOD_BASE_INFO));
    }
    StartCoroutine(GetPackageRemoteVersion(isNotSkipMod));
}

platform::engine::Routine Boot::GetPackageRemoteVersion(bool isNotSkipMod) {
    for (auto error : {AOT::Utils::RefuseControlCharacters("hostServerIP", hostServerIP),
                       AOT::Utils::RefuseControlCharacters("appVersion", appVersion)}) {
        if (!error) continue;
        platform::console::Console::LogError(*error);
        co_return;
    }
    const std::string url = hostServerIP.value_or("") + "/" + cdnRootPath.value_or("") + "/" +
                            AOT::Utils::PlatformUtils::getPlatformName() + "/" + appVersion.value_or("") + "/" +
                            "PackageManifest_DefaultPackage.version";
    DebugLogUtils::Log("Request URL: " + url);

    // Held by this routine only: released when it ends, or when it is dropped while waiting
    // (which also takes the transfer off the network).
    auto request = platform::http::HttpRequest::Get(url);
    request->Send();
    co_await request;

    if (request->GetResult() == platform::http::Result::Success) {
        const std::string version = request->Text();
        platform::prefs::PlayerPrefs::SetString(AOT::Constant::AotConstant::ANDROID_PACKAGE_VERSION, version);
        DebugLogUtils::Log("远程版本号Response: " + version);
        if (isNotSkipMod) {
            PackageVersion = version;
            SendAOTMessageToNative(Request(AotNativeApi::APP_API_MOD_BASE_INFO));
        }
    } else {
        DebugLogUtils::LogError("Request Error: " + request->Error());
    }
}

platform::engine::Routine Boot::BeginLoadMod(PatchModeBasenInfo modInfo) {
    using platform::assets::AssetManager;
    using platform::assets::EOperationStatus;

    Boot* self = instance.Get();
    if (self && self->releasePackage) {
        if (auto* console = platform::debugconsole::DebugConsole::Instance())
            platform::engine::Destroy(console->gameObject());
    }

    platform::services::Context::Restart(platform::services::Context::kLoadSequence);
    AssetManager::SetOperationSystemMaxTimeSlice(kOperationTimeSliceMs);

    auto window = platform::engine::Resources::LoadTemplate("PatchWindow");
    if (!window) {
        platform::console::Console::LogError("The built-in resource \"PatchWindow\" cannot be loaded; the load stops");
        co_return;
    }
    platform::engine::Instantiate(window);

    addListeners();

    const std::string baseDir = modInfo.localBaseResDir.value_or("");
    std::string path = baseDir + "/" + dllPackageName;
    DebugLogUtils::Log("dllPath:" + path);

    if (PackageVersion && !PackageVersion->empty()) modInfo.packageVersion = PackageVersion;

    auto code =
        std::make_shared<PatchOperation>(dllPackageName, "RawFileBuildPipeline", PlayMode, modInfo.packageVersion, path);
    AssetManager::StartOperation(code);
    co_await code;
    // A later load sequence reset the manager and aborted this run: that one goes on instead.
    if (code->Status() != EOperationStatus::Succeeded) co_return;

    path = baseDir + "/" + resourcePackageName;
    auto assets = std::make_shared<PatchOperation>(resourcePackageName, "BuiltinBuildPipeline", PlayMode,
                                                   modInfo.packageVersion, path);
    AssetManager::StartOperation(assets);
    co_await assets;
}
