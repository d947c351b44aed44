#include "Scripts/AOT/PatchLogic/FsmNode/FsmPatchDone.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "Scripts/AOT/Utils/AppConfig.h"
#include "Scripts/AOT/bean/AotToHotUpdateBean.h"
#include "Scripts/AOT/bean/patchUnitySnoLogMessage.h"
#include "platform/assets/AssetManager.h"
#include "platform/code/AssemblyLoader.h"
#include "platform/code/MetadataLoader.h"
#include "platform/console/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/RoutineHost.h"
#include "platform/engine/TypeName.h"

using platform::console::Console;

using AOT::bean::patchUnitySnoLogMessage;
using platform::assets::AssetManager;
using platform::console::Console;

namespace {

constexpr const char* kCodePackage = "DefaultPackage";
constexpr const char* kResourcePackage = "ResourcePackage";

// The bytes of a finished raw-file load; an error line and nothing when it failed.
std::optional<std::vector<std::uint8_t>> RawFileBytes(const platform::assets::RawFileHandle& handle,
                                                      const std::string& location) {
    if (!handle.IsValid()) {
        Console::LogError(
            fmt::format("Raw file {0} of {1} could not be loaded: {2}", location, kCodePackage, handle.LastError()));
        return std::nullopt;
    }
    auto bytes = handle.GetRawFileData();
    if (!bytes) Console::LogError(fmt::format("Raw file {0} of {1} could not be read", location, kCodePackage));
    return bytes;
}

// The type name of what `object` is at run time.
template <class T>
std::string DynamicTypeName(const T& object) {
    return platform::engine::DemangledName(typeid(object));
}

}  // namespace

void FsmPatchDone::OnEnter() {
    if (_entered) {
        Console::LogWarning("The patch of this run is done already: its work is not started again");
        return;
    }
    _entered = true;
    const auto name = PatchBlackboard::Text(*_machine, PatchBlackboard::PackageName);
    if (name == kCodePackage) {
        _codeLoading = platform::engine::RoutineHost::Start(LoadMetadataForAOTAssemblies());
        return;
    }
    LoadResouceBundle(name);
}

platform::engine::Routine FsmPatchDone::LoadMetadataForAOTAssemblies() {
    auto package = AssetManager::TryGetPackage(kCodePackage);
    Console::Log(std::string("LoadMetadataForAOTAssembly package：") +
                 (package ? DynamicTypeName(*package) : std::string()));
    if (!package) {
        Console::LogError(fmt::format("There is no package {0}: no metadata and no code are loaded", kCodePackage));
        co_return;
    }
    const auto mode = platform::code::MetadataMode::SuperSet;

    for (const std::string& name : Boot::AOTAssemblyNames()) {
        Console::Log("asset....." + name);
        auto handle = package->LoadRawFileAsync(name, 0);
        co_await handle;
        auto bytes = RawFileBytes(*handle, name);
        if (!bytes) continue;
        Console::Log(std::to_string(bytes->size()));
        const auto ret = platform::code::MetadataLoader::LoadMetadataForAOTAssembly(*bytes, mode);
        Console::Log(fmt::format("LoadMetadataForAOTAssembly:{0} size:{1} mode:{2} ret:{3}", name, bytes->size(),
                                 platform::code::NameOf(mode), platform::code::NameOf(ret)));
    }

    for (const std::string& name : Boot::updateAssemblyNames()) {
        auto handle = package->LoadRawFileAsync(name, 0);
        co_await handle;
        auto bytes = RawFileBytes(*handle, name);
        if (!bytes) continue;
        try {
            platform::code::AssemblyLoader::Load(*bytes, name);
        } catch (const std::exception& e) {
            Console::LogError(fmt::format("Code assembly {0} could not be loaded: {1}", name, e.what()));
        }
    }
}

void FsmPatchDone::LoadResouceBundle(const std::optional<std::string>&) {
    PatchEventDefine::FsmNodeLoadSno::SendEventMessage("AOT加载完成！", patchUnitySnoLogMessage::Step_FsmPatchDone);
    auto package = AssetManager::TryGetPackage(kResourcePackage);
    std::shared_ptr<platform::assets::AssetHandle> handle;
    if (package) handle = package->LoadAssetAsync(Boot::startPrefab, 0);
    Console::Log(std::string("assetHandle packageName Done：") + (handle ? DynamicTypeName(*handle) : std::string()));
    if (!handle) {
        Console::LogError(fmt::format("There is no package {0}: no hand-over", kResourcePackage));
        return;
    }
    handle->AddCompleted(&FsmPatchDone::OnHandOverLoaded);
}

void FsmPatchDone::OnHandOverLoaded(platform::assets::AssetHandle& handle) {
    auto prefab = handle.AssetObject();
    if (!handle.IsValid() || !prefab) {
        Console::LogError(fmt::format("Template {0} of {1} could not be loaded: {2}", Boot::startPrefab, kResourcePackage,
                                      handle.LastError()));
        return;
    }
    if (_codeLoading.IsRunning()) {
        platform::engine::RoutineHost::Start(HandOverAfterCodeLoading(std::move(prefab)));
        return;
    }
    HandOver(prefab);
}

platform::engine::Routine FsmPatchDone::HandOverAfterCodeLoading(
    std::shared_ptr<const platform::engine::Template> prefab) {
    co_await platform::engine::WaitUntil{[] { return !_codeLoading.IsRunning(); }};
    HandOver(prefab);
}

void FsmPatchDone::HandOver(const std::shared_ptr<const platform::engine::Template>& prefab) {
    platform::engine::GameObject* object = nullptr;
    try {
        object = platform::engine::Instantiate(prefab);
    } catch (const std::exception& e) {
        Console::LogError(fmt::format("Template {0} could not be instantiated: {1}", Boot::startPrefab, e.what()));
        return;
    }
    AOT::bean::AotToHotUpdateBean bean;
    bean.debug = AOT::Utils::AppConfig::isDebug();
    if (Boot* boot = Boot::instance.Get()) bean.appVersion = boot->appVersion;
    object->SendMessage("AotToHotUpdate", bean.SaveToString(), platform::engine::SendMessageOptions::RequireReceiver);
}
