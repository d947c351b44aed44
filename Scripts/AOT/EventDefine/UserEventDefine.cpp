#include "Scripts/AOT/EventDefine/UserEventDefine.h"

using platform::events::EventBus;

void UserEventDefine::UserTryGetRemoteVersion::SendEventMessage() { EventBus::SendMessage(UserTryGetRemoteVersion{}); }
void UserEventDefine::UserTryInitialize::SendEventMessage() { EventBus::SendMessage(UserTryInitialize{}); }
void UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage() {
    EventBus::SendMessage(UserBeginDownloadWebFiles{});
}
void UserEventDefine::UserTryUpdatePackageVersion::SendEventMessage() {
    EventBus::SendMessage(UserTryUpdatePackageVersion{});
}
void UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage() {
    EventBus::SendMessage(UserTryUpdatePatchManifest{});
}
void UserEventDefine::UserTryDownloadWebFiles::SendEventMessage() { EventBus::SendMessage(UserTryDownloadWebFiles{}); }
