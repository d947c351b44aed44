#pragma once
// The launcher's one component in the start scene: the settings of a run, the state the rest
// of the launcher reads, and the start: play modes, the host road (remote version, package
// version, base information), and the load sequence that resets the services, opens the
// patch window, subscribes the relay and runs the patch operation for both packages.
//
// Its operations live in three files: Boot.cpp (start-up and load sequence), BootBridge.cpp
// (messages to and from the host), BootRelay.cpp (patch events forwarded to the host).
#include <optional>
#include <string>
#include <vector>

#include "Scripts/AOT/bean/PatchModeBasenInfo.h"
#include "Scripts/AOT/bean/patchUntiyToNative.h"
#include "platform/assets/PlayMode.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/events/EventBus.h"

class Boot : public platform::engine::Component {
public:
    // Placeholders: a real start scene stores the addresses of its CDN.
    static constexpr const char* kDefaultHostServer = "https://cdn.example.com";
    static constexpr const char* kDefaultBackupHostServer = "https://cdn-backup.example.com";

    Boot();

    // Settings, replaced by the start scene's stored values right after construction.
    // Base addresses of the CDN: https, no trailing "/".
    std::optional<std::string> hostServerIP;
    std::optional<std::string> backupHostServerIP;
    // A path segment of every CDN address; in host mode the host's answer replaces it.
    std::optional<std::string> appVersion;
    bool releasePackage = false;
    platform::assets::EPlayMode PlayMode = platform::assets::EPlayMode::EditorSimulateMode;

    static constexpr const char* dllPackageName = "DefaultPackage";
    static constexpr const char* resourcePackageName = "ResourcePackage";
    static constexpr const char* startPrefab = "HotUpdatePrefab";

    // True once the host has answered the request for base information; never set back.
    static inline bool IS_REAL_PHONE = false;
    // The boot component, set on creation. A weak reference: it reads null once the
    // component is destroyed, so no reader can reach a dead object.
    static inline platform::engine::Ref<Boot> instance;
    // The package version chosen for this run.
    static inline std::optional<std::string> PackageVersion;
    // "release" or "debug" for this run.
    static inline std::optional<std::string> cdnRootPath;

    // Code assemblies loaded at the hand-over: "HotUpdate.dll".
    static const std::vector<std::string>& updateAssemblyNames();
    // Libraries whose metadata is supplemented at the hand-over, in this order.
    static const std::vector<std::string>& AOTAssemblyNames();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The host's entry: one PatchNativeToUnityData JSON text. Also answers the scene message
    // "NativeMessage", through which the host reaches it.
    void NativeMessage(const std::string& msg);

    // Relay: one status, import status or step-log line to the host.
    void PatchBeginLoad(const std::string& data);
    void PatchResourImpoterLoad(const std::string& data);
    void PatchLoadSnoLog(const std::optional<std::string>& sno, const std::optional<std::string>& extraData);

private:
    void GetBuildModePackageValue();
    void StartHostPlayMode();
    void RunBeginLoadMod();
    void ReceiveBaseModInfo(const std::optional<AOT::bean::PatchModeBasenInfo>& baseInfo);
    platform::engine::Routine BeginLoadMod(AOT::bean::PatchModeBasenInfo modInfo);
    platform::engine::Routine GetPackageRemoteVersion(bool isNotSkipMod);

    // Passes one envelope to the host; without a host it goes on by itself (see BootBridge.cpp).
    void SendAOTMessageToNative(const std::optional<AOT::bean::patchUntiyToNative>& untiyToNative);

    void addListeners();
    void OnHandleEventMessage(const platform::events::EventMessage* message);
    void OnHandleSnoEventMessage(const platform::events::EventMessage* message);

    // Owner of the relay's subscriptions on the event bus.
    platform::events::EventGroup _eventGroup;
    std::string CDN_RELEASE;
    std::string CDN_DEBUG;
};
