#pragma once
// Last node of the patch state machine. In the code package's run it supplements the
// metadata of the libraries compiled ahead of time and loads the downloaded code assemblies,
// all raw files of "DefaultPackage"; in the other run it loads the template
// "HotUpdatePrefab" of "ResourcePackage", instantiates it and sends it the hand-over data.
//
// The node's work outlives its operation (the operation reports done at once), so none of it
// touches the node, and it runs on the routine host itself rather than for the node's visit:
// it belongs to the load sequence and ends with the host's reset. The work runs once per run; the hand-over waits until
// the code loading of the same load sequence has ended, since the template's components come from that code.
#include <optional>
#include <string>

#include "platform/assets/Handles.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/fsm/Machine.h"
#include "platform/fsm/Node.h"

class FsmPatchDone final : public platform::fsm::Node {
public:
    void OnCreate(platform::fsm::Machine& machine) override { _machine = &machine; }
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}

    static platform::engine::Routine LoadMetadataForAOTAssemblies();
    // `packageName` plays no part: the hand-over always comes from "ResourcePackage".
    void LoadResouceBundle(const std::optional<std::string>& packageName);

private:
    static void OnHandOverLoaded(platform::assets::AssetHandle& handle);
    static platform::engine::Routine HandOverAfterCodeLoading(std::shared_ptr<const platform::engine::Template> prefab);
    static void HandOver(const std::shared_ptr<const platform::engine::Template>& prefab);

    platform::fsm::Machine* _machine = nullptr;
    bool _entered = false;

    // The code package's loading routine, started on the routine host; a reset of the host
    // (a new load sequence) ends it, so a later hand-over never waits on an earlier sequence.
    static inline platform::engine::RoutineHandle _codeLoading;
};
