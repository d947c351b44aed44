#pragma once
// Updates the package's manifest to the run's version (saving it as the active version),
// half a second of real time after entry. On success the import follows; on failure the node
// stays and waits for UserTryUpdatePatchManifest.
#include "platform/engine/Routine.h"
#include "platform/fsm/Machine.h"
#include "platform/fsm/Node.h"

class FsmUpdatePackageManifest final : public platform::fsm::Node {
public:
    void OnCreate(platform::fsm::Machine& machine) override { _machine = &machine; }
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}

private:
    platform::engine::Routine UpdateManifest();

    platform::fsm::Machine* _machine = nullptr;
};
