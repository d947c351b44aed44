#pragma once
// Initialisation parameters, one kind per play mode. Members left unset keep their defaults;
// the services belong to the package from the initialisation on.
#include <memory>
#include <string>

#include "platform/assets/BuiltinQueryService.h"
#include "platform/assets/PlayMode.h"
#include "platform/assets/Services.h"

namespace platform::assets {

struct InitializeParameters {
    virtual ~InitializeParameters() = default;
    virtual EPlayMode PlayMode() const = 0;
    std::shared_ptr<BundleLoadingService> DecryptionServices;
};

struct EditorSimulateModeParameters final : InitializeParameters {
    EPlayMode PlayMode() const override { return EPlayMode::EditorSimulateMode; }
    // The manifest written by AssetManager::SimulateBuild.
    std::string SimulateManifestFilePath;
};

struct OfflinePlayModeParameters final : InitializeParameters {
    EPlayMode PlayMode() const override { return EPlayMode::OfflinePlayMode; }
};

struct HostPlayModeParameters final : InitializeParameters {
    EPlayMode PlayMode() const override { return EPlayMode::HostPlayMode; }
    std::shared_ptr<BuiltinQueryService> BuildinQueryServices;
    std::shared_ptr<RemoteAddressService> RemoteServices;
};

struct WebPlayModeParameters final : InitializeParameters {
    EPlayMode PlayMode() const override { return EPlayMode::WebPlayMode; }
    std::shared_ptr<RemoteAddressService> RemoteServices;
};

}  // namespace platform::assets
