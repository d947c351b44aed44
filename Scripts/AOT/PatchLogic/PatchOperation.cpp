#include "Scripts/AOT/PatchLogic/PatchOperation.h"

#include <memory>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "Scripts/AOT/EventDefine/UserEventDefine.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmClearPackageCache.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmCreatePackageDownloader.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmDownloadPackageFiles.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmDownloadPackageOver.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmInitializePackage.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmPatchDone.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmResourceImporter.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmUpdatePackageManifest.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmUpdatePackageVersion.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "platform/assets/DownloaderOperation.h"
#include "platform/engine/TypeName.h"
#include "platform/errors/Exceptions.h"

using platform::events::EventMessage;

PatchOperation::PatchOperation(std::string packageName, std::string buildPipeline, platform::assets::EPlayMode playMode,
                               std::optional<std::string> packageVersion, std::optional<std::string> importerResDir)
    : _machine(std::any(this)) {
    auto listener = [this](const EventMessage& message) { OnHandleEventMessage(message); };
    _eventGroup.AddListener<UserEventDefine::UserTryInitialize>(listener);
    _eventGroup.AddListener<UserEventDefine::UserBeginDownloadWebFiles>(listener);
    _eventGroup.AddListener<UserEventDefine::UserTryUpdatePackageVersion>(listener);
    _eventGroup.AddListener<UserEventDefine::UserTryUpdatePatchManifest>(listener);
    _eventGroup.AddListener<UserEventDefine::UserTryDownloadWebFiles>(listener);

    _machine.AddNode<FsmInitializePackage>();
    _machine.AddNode<FsmUpdatePackageVersion>();
    _machine.AddNode<FsmResourceImporter>();
    _machine.AddNode<FsmUpdatePackageManifest>();
    _machine.AddNode<FsmCreatePackageDownloader>();
    _machine.AddNode<FsmDownloadPackageFiles>();
    _machine.AddNode<FsmDownloadPackageOver>();
    _machine.AddNode<FsmClearPackageCache>();
    _machine.AddNode<FsmPatchDone>();

    PatchBlackboard::SetText(_machine, PatchBlackboard::PackageName, std::move(packageName));
    _machine.SetBlackboardValue(PatchBlackboard::PlayMode, playMode);
    PatchBlackboard::SetText(_machine, PatchBlackboard::BuildPipeline, std::move(buildPipeline));
    if (packageVersion) PatchBlackboard::SetText(_machine, PatchBlackboard::PackageVersion, std::move(packageVersion));
    if (importerResDir)
        PatchBlackboard::SetText(_machine, PatchBlackboard::LocalPreDownResDir, std::move(importerResDir));
}

void PatchOperation::OnStart() {
    _steps = ESteps::Update;
    _machine.Run<FsmInitializePackage>();
}

void PatchOperation::OnUpdate() {
    if (_steps != ESteps::Update) return;
    _machine.Update();
    if (_machine.CurrentNode() == platform::fsm::Machine::NodeName<FsmPatchDone>()) {
        _eventGroup.RemoveAllListener();
        _steps = ESteps::Done;
        SetStatus(platform::assets::EOperationStatus::Succeeded);
    }
}

void PatchOperation::OnAbort() {}

bool PatchOperation::DownloadRunning() const {
    if (_machine.CurrentNode() != platform::fsm::Machine::NodeName<FsmDownloadPackageFiles>()) return false;
    auto downloader = _machine.GetBlackboardValueAs<std::shared_ptr<platform::assets::DownloaderOperation>>(
        PatchBlackboard::Downloader);
    return downloader && *downloader && (*downloader)->Status() == platform::assets::EOperationStatus::Processing;
}

void PatchOperation::OnHandleEventMessage(const EventMessage& message) {
    if (dynamic_cast<const UserEventDefine::UserTryInitialize*>(&message)) {
        _machine.ChangeState<FsmInitializePackage>();
    } else if (dynamic_cast<const UserEventDefine::UserBeginDownloadWebFiles*>(&message)) {
        // A second confirmation (window and host both confirm) must not restart the download.
        if (DownloadRunning()) return;
        _machine.ChangeState<FsmDownloadPackageFiles>();
    } else if (dynamic_cast<const UserEventDefine::UserTryUpdatePackageVersion*>(&message)) {
        _machine.ChangeState<FsmUpdatePackageVersion>();
    } else if (dynamic_cast<const UserEventDefine::UserTryUpdatePatchManifest*>(&message)) {
        _machine.ChangeState<FsmUpdatePackageManifest>();
    } else if (dynamic_cast<const UserEventDefine::UserTryDownloadWebFiles*>(&message)) {
        _machine.ChangeState<FsmCreatePackageDownloader>();
    } else {
        // The class name without its enclosing names.
        std::string name = platform::engine::DemangledName(typeid(message));
        if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
        throw platform::NotImplementedException(name);
    }
}
