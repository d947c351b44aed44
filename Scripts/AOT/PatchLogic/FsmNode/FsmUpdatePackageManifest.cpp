#include "Scripts/AOT/PatchLogic/FsmNode/FsmUpdatePackageManifest.h"

#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmResourceImporter.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "Scripts/AOT/Utils/InputCheck.h"
#include "platform/assets/AssetManager.h"
#include "platform/console/Console.h"

using platform::assets::EOperationStatus;

namespace {
constexpr bool kSavePackageVersion = true;
constexpr int kManifestTimeoutSeconds = 60;
}  // namespace

void FsmUpdatePackageManifest::OnEnter() {
    PatchEventDefine::PatchStatesChange::SendEventMessage("更新资源清单!", false);
    StartRoutine(UpdateManifest());
}

platform::engine::Routine FsmUpdatePackageManifest::UpdateManifest() {
    co_await platform::engine::RealTime{0.5};

    const auto packageName = PatchBlackboard::Text(*_machine, PatchBlackboard::PackageName).value_or("");
    const auto packageVersion = PatchBlackboard::Text(*_machine, PatchBlackboard::PackageVersion);
    if (auto error = AOT::Utils::RefuseControlCharacters("packageVersion", packageVersion)) {
        platform::console::Console::LogError(*error);
        PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage();
        co_return;
    }
    auto package = platform::assets::AssetManager::GetPackage(packageName);
    auto operation = package->UpdatePackageManifestAsync(packageVersion, kSavePackageVersion, kManifestTimeoutSeconds);
    co_await operation;

    if (operation->Status() == EOperationStatus::Succeeded) {
        _machine->ChangeState<FsmResourceImporter>();
    } else {
        platform::console::Console::LogWarning(operation->Error());
        PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage();
    }
}
