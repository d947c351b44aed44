/*
 * Keeps one process-wide host behind a mutex and routes outbound calls through it. Callers take a
 * shared copy under the lock and work on it after the lock is released, so a slow host call does
 * not block SetHost. CallActivity turns every failure into a HostCallException, and
 * TryCallActivity turns that into a value.
 */
#include "platform/bridge/Bridge.h"

#include <exception>
#include <mutex>
#include <utility>

#include "platform/bridge/NoHost.h"

namespace platform::bridge {
namespace {

// A local static is built on first use, so it is ready even for callers that run during static
// initialisation.
std::mutex& HostMutex() {
    static std::mutex mutex;
    return mutex;
}

// Returns a reference to the shared pointer itself, so callers must hold HostMutex while they use
// it.
std::shared_ptr<AndroidHost>& Installed() {
    static std::shared_ptr<AndroidHost> host = std::make_shared<NoHost>();
    return host;
}

}  // namespace

const char* HostFailureName(HostFailure failure) {
    switch (failure) {
        case HostFailure::NoAndroidClass: return "no Android class";
        case HostFailure::NoCurrentActivity: return "no current activity";
        case HostFailure::NoSuchMethod: return "no such method";
        case HostFailure::CallFailed: return "call failed";
    }
    // Reached only by a value outside the enumerators.
    return "call failed";
}

std::shared_ptr<AndroidHost> Bridge::SetHost(std::shared_ptr<AndroidHost> host) {
    if (!host) host = std::make_shared<NoHost>();
    std::lock_guard lock(HostMutex());
    // The former host is moved out to the caller, so if this was its last owner, its destructor
    // runs after the lock is released.
    return std::exchange(Installed(), std::move(host));
}

std::shared_ptr<AndroidHost> Bridge::Host() {
    std::lock_guard lock(HostMutex());
    return Installed();
}

void Bridge::CallActivity(const std::string& method, const std::string& arg) {
    // The host is held for the whole call, so that installing another one meanwhile is safe.
    auto host = Host();
    if (!host->HasPlayerClass())
        throw HostCallException(HostFailure::NoAndroidClass, "The player's Android class is not available");
    auto activity = host->CurrentActivity();
    if (!activity) throw HostCallException(HostFailure::NoCurrentActivity, "The player holds no current activity");
    try {
        activity->Call(method, arg);
    } catch (const HostCallException&) {
        // Passed on unchanged, so that a reason such as NoSuchMethod is not flattened to
        // CallFailed by the handlers below.
        throw;
    } catch (const std::exception& e) {
        throw HostCallException(HostFailure::CallFailed, e.what());
    } catch (...) {
        throw HostCallException(HostFailure::CallFailed, "The host's method " + method + " failed");
    }
}

std::optional<HostFailure> Bridge::TryCallActivity(const std::string& method, const std::string& arg) noexcept {
    try {
        CallActivity(method, arg);
        return std::nullopt;
    } catch (const HostCallException& e) {
        return e.Failure();
    } catch (...) {
        // Only the building of an error text can get here (out of memory).
        return HostFailure::CallFailed;
    }
}

}  // namespace platform::bridge
