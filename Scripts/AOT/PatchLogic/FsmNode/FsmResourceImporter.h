#pragma once
// Copies the files the host downloaded in advance (the files lying directly in the folder
// "localPreDownResDir") into the default package's cache, so that the downloader created next
// finds them present. Runs only when the host is present; reports start, progress and end as
// the import status; always goes on to FsmCreatePackageDownloader. A folder that does not
// exist or cannot be listed counts as one without files.
#include "platform/engine/Routine.h"
#include "platform/fsm/Machine.h"
#include "platform/fsm/Node.h"

class FsmResourceImporter final : public platform::fsm::Node {
public:
    void OnCreate(platform::fsm::Machine& machine) override { _machine = &machine; }
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}

    platform::engine::Routine ResourceImporter();
    void EnterCreatePackageDownloader();

private:
    platform::fsm::Machine* _machine = nullptr;
};
