/*
 * Names operation statuses and either queues a completion action or runs it on the spot.
 */
#include "platform/assets/Operation.h"

namespace platform::assets {

const char* OperationStatusName(EOperationStatus status) {
    switch (status) {
        case EOperationStatus::None: return "None";
        case EOperationStatus::Processing: return "Processing";
        case EOperationStatus::Succeeded: return "Succeeded";
        case EOperationStatus::Failed: return "Failed";
    }
    return "Unknown";
}

void AsyncOperationBase::AddCompleted(CompletedAction action) {
    if (!action) return;
    // A done operation may still await Finish, so an action added in between runs ahead of the
    // queued ones.
    if (IsDone()) {
        action(*this);
        return;
    }
    _completed.push_back(std::move(action));
}

}  // namespace platform::assets
