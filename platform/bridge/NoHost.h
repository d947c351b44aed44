#pragma once
// No host: the platform has no Android bridge (an editor, a build run without its host), so
// every outbound call fails at its first step and no inbound call ever arrives.
#include "platform/bridge/AndroidHost.h"

namespace platform::bridge {

class NoHost final : public AndroidHost {
public:
    bool HasPlayerClass() const override { return false; }
    std::shared_ptr<HostActivity> CurrentActivity() override { return nullptr; }
};

}  // namespace platform::bridge
