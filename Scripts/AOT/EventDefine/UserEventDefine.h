#pragma once
// User events: sent by the host bridge and the window's buttons to the patch operation, which
// moves its state machine on or back. None carries data.
#include "platform/events/EventBus.h"

class UserEventDefine {
public:
    class UserTryGetRemoteVersion : public platform::events::EventMessage {
    public:
        static void SendEventMessage();
    };
    class UserTryInitialize : public platform::events::EventMessage {
    public:
        static void SendEventMessage();
    };
    class UserBeginDownloadWebFiles : public platform::events::EventMessage {
    public:
        static void SendEventMessage();
    };
    class UserTryUpdatePackageVersion : public platform::events::EventMessage {
    public:
        static void SendEventMessage();
    };
    class UserTryUpdatePatchManifest : public platform::events::EventMessage {
    public:
        static void SendEventMessage();
    };
    class UserTryDownloadWebFiles : public platform::events::EventMessage {
    public:
        static void SendEventMessage();
    };
};
