#pragma once
// Entered when nothing was to be downloaded: on to the cache clearing at once.
#include "platform/engine/Routine.h"
#include "platform/fsm/Machine.h"
#include "platform/fsm/Node.h"

class FsmDownloadPackageOver final : public platform::fsm::Node {
public:
    void OnCreate(platform::fsm::Machine& machine) override { _machine = &machine; }
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}

private:
    platform::fsm::Machine* _machine = nullptr;
};
