#pragma once
// Settles the package version of the run: the one on the blackboard, or Boot's when the
// blackboard has none; then moves on to the manifest update without waiting.
#include "platform/engine/Routine.h"
#include "platform/fsm/Machine.h"
#include "platform/fsm/Node.h"

class FsmUpdatePackageVersion final : public platform::fsm::Node {
public:
    void OnCreate(platform::fsm::Machine& machine) override { _machine = &machine; }
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}

private:
    platform::engine::Routine UpdatePackageVersion();

    platform::fsm::Machine* _machine = nullptr;
};
