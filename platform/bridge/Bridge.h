#pragma once
// The process's way to its native host: the host installed at start-up (none by default) and
// the outbound call of one of its activity's methods.
#include <memory>
#include <optional>
#include <string>

#include "platform/bridge/AndroidHost.h"
#include "platform/bridge/HostCallException.h"

namespace platform::bridge {

class Bridge {
public:
    // Installs the host that outbound calls reach and returns the one it replaces; a null
    // host installs none (every call fails with NoAndroidClass).
    static std::shared_ptr<AndroidHost> SetHost(std::shared_ptr<AndroidHost> host);
    // The installed host; never null.
    static std::shared_ptr<AndroidHost> Host();

    // Calls `method` of the host's current activity with `arg`: the player's Android class,
    // its current activity and the method are looked up anew on every call. Throws
    // HostCallException naming the step that failed; an error raised by the host's method
    // itself becomes CallFailed.
    static void CallActivity(const std::string& method, const std::string& arg);
    // The same, reporting the failure instead of throwing it; nullopt when the call went through.
    static std::optional<HostFailure> TryCallActivity(const std::string& method, const std::string& arg) noexcept;
};

// Installs a host for its lifetime and puts the previous one back after (tests, the executables).
class ScopedHost {
public:
    explicit ScopedHost(std::shared_ptr<AndroidHost> host) : _previous(Bridge::SetHost(std::move(host))) {}
    ~ScopedHost() { Bridge::SetHost(std::move(_previous)); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    std::shared_ptr<AndroidHost> _previous;
};

}  // namespace platform::bridge
