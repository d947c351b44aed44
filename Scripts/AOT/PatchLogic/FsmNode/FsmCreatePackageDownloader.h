#pragma once
// Half a second of real time after entry, creates a downloader for every file of the package
// that is still missing and puts it on the blackboard. Nothing to download: on to
// FsmDownloadPackageOver. Otherwise reports the files found and waits for the confirmation.
#include "platform/engine/Routine.h"
#include "platform/fsm/Machine.h"
#include "platform/fsm/Node.h"

class FsmCreatePackageDownloader final : public platform::fsm::Node {
public:
    void OnCreate(platform::fsm::Machine& machine) override { _machine = &machine; }
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}

    platform::engine::Routine CreateDownloader();

private:
    platform::fsm::Machine* _machine = nullptr;
};
