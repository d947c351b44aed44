#pragma once
// Entry node of the patch state machine: gets (or creates) the run's package, makes it the
// default package and initialises it with the services of the play mode. On success the
// machine moves on to FsmUpdatePackageVersion; on failure it stays and waits for
// UserTryInitialize. A package whose initialisation has succeeded already passes on at once.
#include <optional>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/fsm/Machine.h"
#include "platform/fsm/Node.h"

class FsmInitializePackage final : public platform::fsm::Node {
public:
    void OnCreate(platform::fsm::Machine& machine) override;
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}

private:
    class RemoteServices;
    class FileStreamDecryption;

    platform::engine::Routine InitPackage();

    // Base addresses of this run's package files, from Boot's settings of this moment:
    // host + "/" + root folder + platform folder + appVersion.
    std::string GetHostServerURL();
    std::string GetHostServerURLBackUp();
    static std::optional<std::string> RefusedAddressPart();

    platform::fsm::Machine* _machine = nullptr;

    friend struct FsmInitializePackageTestPeer;
};
