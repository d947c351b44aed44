#include "Scripts/AOT/PatchLogic/FsmNode/FsmDownloadPackageOver.h"

#include "Scripts/AOT/PatchLogic/FsmNode/FsmClearPackageCache.h"

void FsmDownloadPackageOver::OnEnter() { _machine->ChangeState<FsmClearPackageCache>(); }
