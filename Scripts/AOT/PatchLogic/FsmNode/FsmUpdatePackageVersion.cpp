#include "Scripts/AOT/PatchLogic/FsmNode/FsmUpdatePackageVersion.h"

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmUpdatePackageManifest.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "platform/console/Console.h"

void FsmUpdatePackageVersion::OnEnter() {
    PatchEventDefine::PatchStatesChange::SendEventMessage("获取最新的资源版本!", false);
    StartRoutine(UpdatePackageVersion());
}

platform::engine::Routine FsmUpdatePackageVersion::UpdatePackageVersion() {
    platform::console::Console::Log("UpdatePackageVersion");
    // The version was fetched before the load sequence; the CDN is not asked again here.
    if (!PatchBlackboard::Text(*_machine, PatchBlackboard::PackageVersion))
        PatchBlackboard::SetText(*_machine, PatchBlackboard::PackageVersion, Boot::PackageVersion);
    _machine->ChangeState<FsmUpdatePackageManifest>();
    co_return;
}
