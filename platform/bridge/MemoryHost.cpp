#include "platform/bridge/MemoryHost.h"

#include <algorithm>

namespace platform::bridge {

class MemoryHost::Activity final : public HostActivity {
public:
    explicit Activity(MemoryHost& host) : _host(host) {}
    void Call(const std::string& method, const std::string& arg) override { _host.Receive(method, arg); }

private:
    MemoryHost& _host;
};

MemoryHost::MemoryHost() : _activity(std::make_shared<Activity>(*this)) {}

bool MemoryHost::HasPlayerClass() const { return _failure != HostFailure::NoAndroidClass; }

std::shared_ptr<HostActivity> MemoryHost::CurrentActivity() {
    if (_failure == HostFailure::NoCurrentActivity) return nullptr;
    return _activity;
}

void MemoryHost::Receive(const std::string& method, const std::string& arg) {
    if (_failure == HostFailure::NoSuchMethod || std::find(_methods.begin(), _methods.end(), method) == _methods.end())
        throw HostCallException(HostFailure::NoSuchMethod, "The host's activity has no method " + method);
    if (_failure == HostFailure::CallFailed)
        throw HostCallException(HostFailure::CallFailed, "The host's method " + method + " failed");
    _calls.push_back({method, arg});
    if (_responder) {
        // Copies: the responder may be replaced while it runs, and may cause further calls.
        auto responder = _responder;
        auto call = _calls.back();
        responder(call);
    }
}

std::vector<std::string> MemoryHost::Args() const {
    std::vector<std::string> out;
    for (const auto& call : _calls) out.push_back(call.arg);
    return out;
}

void MemoryHost::Inject(const std::string& object, const std::string& method, const std::string& arg) {
    if (!_poster) {
        Slot()->Dispatch(object, method, arg);
        return;
    }
    _poster([slot = Slot(), object, method, arg] { slot->Dispatch(object, method, arg); });
}

}  // namespace platform::bridge
