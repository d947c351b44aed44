#include "Scripts/AOT/PatchLogic/FsmNode/FsmClearPackageCache.h"

#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmPatchDone.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "Scripts/AOT/bean/patchUnitySnoLogMessage.h"
#include "platform/assets/AssetManager.h"

using AOT::bean::patchUnitySnoLogMessage;

void FsmClearPackageCache::OnEnter() {
    PatchEventDefine::FsmNodeLoadSno::SendEventMessage("清理未使用的缓存文件！",
                                                       patchUnitySnoLogMessage::Step_FsmClearCache);
    PatchEventDefine::PatchStatesChange::SendEventMessage("清理未使用的缓存文件！", false);
    const auto packageName = PatchBlackboard::Text(*_machine, PatchBlackboard::PackageName).value_or("");
    auto package = platform::assets::AssetManager::GetPackage(packageName);
    auto operation = package->ClearUnusedCacheFilesAsync();
    // A node left meanwhile (a retry) or destroyed with its operation takes no step from it.
    operation->AddCompleted(
        WhileCurrent([this](platform::assets::AsyncOperationBase& finished) { Operation_Completed(finished); }));
}

// Succeeded or failed, the run goes on: a cache file left behind costs only space.
void FsmClearPackageCache::Operation_Completed(platform::assets::AsyncOperationBase&) {
    _machine->ChangeState<FsmPatchDone>();
}
