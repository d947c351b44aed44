#pragma once
// Deletes the cache files the package's current manifest no longer lists, then on to
// FsmPatchDone whatever the outcome.
#include "platform/assets/Operation.h"
#include "platform/engine/Routine.h"
#include "platform/fsm/Machine.h"
#include "platform/fsm/Node.h"

class FsmClearPackageCache final : public platform::fsm::Node {
public:
    void OnCreate(platform::fsm::Machine& machine) override { _machine = &machine; }
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}

    void Operation_Completed(platform::assets::AsyncOperationBase& operation);

private:
    platform::fsm::Machine* _machine = nullptr;
};
