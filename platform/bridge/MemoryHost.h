#pragma once
// A host in memory, for tests: records the outbound calls it receives, can be made to fail at
// any step of a call, can answer inside a call (as a native host may), and lets a test inject
// inbound calls.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bridge/AndroidHost.h"
#include "platform/bridge/ChannelMessages.h"
#include "platform/bridge/HostCallException.h"

namespace platform::bridge {

class MemoryHost final : public AndroidHost {
public:
    using Responder = std::function<void(const OutboundCall& call)>;

    MemoryHost();

    bool HasPlayerClass() const override;
    std::shared_ptr<HostActivity> CurrentActivity() override;

    // Later outbound calls fail at that step; nullopt lets them through again.
    void FailAt(std::optional<HostFailure> failure) { _failure = failure; }
    // The activity's methods; by default only "unity_call_native".
    void SetMethods(std::vector<std::string> methods) { _methods = std::move(methods); }
    // Runs inside every call that went through, after it is recorded.
    void OnCall(Responder responder) { _responder = std::move(responder); }

    // The calls that went through, in order.
    const std::vector<OutboundCall>& Calls() const { return _calls; }
    std::vector<std::string> Args() const;
    void ClearCalls() { _calls.clear(); }

    // Hands an inbound call to the dispatcher: at once, or through the poster when one is set.
    void Inject(const std::string& object, const std::string& method, const std::string& arg);
    void SetPoster(Poster poster) { _poster = std::move(poster); }

private:
    class Activity;
    void Receive(const std::string& method, const std::string& arg);

    std::optional<HostFailure> _failure;
    std::vector<std::string> _methods{std::string(kChannelActivityMethod)};
    Responder _responder;
    std::vector<OutboundCall> _calls;
    Poster _poster;
    std::shared_ptr<Activity> _activity;
};

}  // namespace platform::bridge
