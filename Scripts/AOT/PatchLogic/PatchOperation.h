#pragma once
// Brings one asset package up to date: an operation of the asset-package manager that owns
// the patch state machine (nine nodes, entered from FsmInitializePackage) and listens to the
// user events that move the machine on or back (a confirmation while the download runs is
// ignored). It succeeds in its first update after the
// machine has reached FsmPatchDone and never fails: a step that fails waits for a user event.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/assets/Operation.h"
#include "platform/assets/PlayMode.h"
#include "platform/events/EventBus.h"
#include "platform/fsm/Machine.h"

class PatchOperation : public platform::assets::GameAsyncOperation {
public:
    // Blackboard: "PackageName", "PlayMode", "BuildPipeline" always; "PackageVersion" and
    // "localPreDownResDir" only when given (an empty text is given).
    PatchOperation(std::string packageName, std::string buildPipeline, platform::assets::EPlayMode playMode,
                   std::optional<std::string> packageVersion, std::optional<std::string> importerResDir);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnAbort() override;

    // For the owner and for tests: the machine stays owned by the operation.
    const platform::fsm::Machine& machine() const { return _machine; }

private:
    enum class ESteps : std::int32_t {
        None = 0,    // constructed, not started
        Update = 1,  // started: the machine is updated on every update
        Done = 2,    // FsmPatchDone reached, listeners removed, succeeded
    };

    void OnHandleEventMessage(const platform::events::EventMessage& message);
    // FsmDownloadPackageFiles is current and its downloader is at work.
    bool DownloadRunning() const;

    platform::events::EventGroup _eventGroup;
    platform::fsm::Machine _machine;
    ESteps _steps = ESteps::None;
};
