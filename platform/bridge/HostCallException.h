#pragma once
// Why an outbound call of the host did not reach the host's method, or failed inside it.
// Each lookup of an outbound call has its own failure, so that the caller can tell them apart
// (the launcher treats them all alike and goes on without the host).
#include <string>

#include "platform/errors/Exceptions.h"

namespace platform::bridge {

enum class HostFailure {
    NoAndroidClass,     // the platform has no Android bridge (no host at all)
    NoCurrentActivity,  // the player's Android class holds no activity (the host is gone)
    NoSuchMethod,       // the activity has no method of that name
    CallFailed,         // the host's method failed
};

const char* HostFailureName(HostFailure failure);

class HostCallException : public platform::Exception {
public:
    HostCallException(HostFailure failure, std::string message)
        : platform::Exception(std::move(message)), _failure(failure) {}
    HostFailure Failure() const noexcept { return _failure; }
    const char* Kind() const noexcept override { return "host call"; }

private:
    HostFailure _failure;
};

}  // namespace platform::bridge
