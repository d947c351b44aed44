#pragma once
// Runs the downloader on the blackboard. On success on to FsmPatchDone; on failure it stays
// and waits for UserTryDownloadWebFiles.
#include "platform/engine/Routine.h"
#include "platform/fsm/Machine.h"
#include "platform/fsm/Node.h"

class FsmDownloadPackageFiles final : public platform::fsm::Node {
public:
    void OnCreate(platform::fsm::Machine& machine) override { _machine = &machine; }
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}

    platform::engine::Routine BeginDownload();

private:
    platform::fsm::Machine* _machine = nullptr;
};
