#pragma once
// The manager's scheduler of operations (private to platform/assets). Started operations are
// updated once per pass, in start order, until the pass has spent its time slice; the ones
// whose turn did not come go first in the next pass, so none starves behind a busy one.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/assets/Operation.h"

namespace platform::assets {

class OperationSystem {
public:
    // Status Processing, then the start hook inside this call. An exception of the start
    // hook fails the operation and goes on to the caller.
    static void Start(std::shared_ptr<AsyncOperationBase> operation);
    // One update pass (a frame hook of the player).
    static void Update();
    // Runs the abort hook of every processing operation and ends it Failed; the completion
    // actions of aborted operations are dropped (they belong to the world being torn down).
    static void AbortAll();
    static void SetMaxTimeSlice(std::int64_t milliseconds);
    static std::size_t Count();

    // Internal operations finish themselves through this (completion actions, once).
    static void Finish(AsyncOperationBase& operation);

private:
    static void Fail(AsyncOperationBase& operation, std::string error);
};

}  // namespace platform::assets
