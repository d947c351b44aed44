/*
 * Drives operations from start to completion out of one process-wide state. Start places an
 * operation in a waiting list, Update merges that list into the turn order, runs update hooks
 * until the slice is spent and rotates the order, and AbortAll empties both lists. The state has
 * no lock, so calls must not overlap across threads.
 */
#include "platform/assets/OperationSystem.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/console/Console.h"

namespace platform::assets {
namespace {

struct State {
    std::vector<std::shared_ptr<AsyncOperationBase>> operations;  // in turn order
    std::vector<std::shared_ptr<AsyncOperationBase>> started;     // since the last pass
    std::int64_t sliceMs = std::numeric_limits<std::int64_t>::max();
    bool updating = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void OperationSystem::Start(std::shared_ptr<AsyncOperationBase> operation) {
    if (!operation) return;
    if (operation->_status == EOperationStatus::Processing) return;  // started already
    operation->_status = EOperationStatus::Processing;
    operation->_finished = false;
    // Queued before the hook runs, so an operation that ends or throws in its start hook still
    // reaches Finish in the next pass.
    S().started.push_back(operation);
    try {
        operation->InternalOnStart();
    } catch (const std::exception& error) {
        Fail(*operation, error.what());
        throw;
    }
}

void OperationSystem::Fail(AsyncOperationBase& operation, std::string error) {
    operation._error = std::move(error);
    operation._status = EOperationStatus::Failed;
}

void OperationSystem::Finish(AsyncOperationBase& operation) {
    if (operation._finished) return;
    operation._finished = true;
    // The list is moved out first, so an action that calls AddCompleted on this operation cannot
    // disturb the loop.
    auto actions = std::move(operation._completed);
    operation._completed.clear();
    for (auto& action : actions) {
        try {
            action(operation);
        } catch (const std::exception& error) {
            console::Console::LogError(std::string("An operation's completion action failed: ") + error.what());
        }
    }
}

void OperationSystem::Update() {
    auto& s = S();
    // An Update called from a hook or completion action returns here, so passes do not nest.
    if (s.updating) return;
    s.updating = true;
    s.operations.insert(s.operations.end(), s.started.begin(), s.started.end());
    s.started.clear();

    auto begin = std::chrono::steady_clock::now();
    // The maximum means no limit and is handled apart, because converting it to finer clock ticks
    // would overflow.
    auto slice =
        s.sliceMs == std::numeric_limits<std::int64_t>::max()
            ? std::chrono::steady_clock::duration::max()
            : std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::milliseconds(s.sliceMs));
    // A snapshot: operations started by an update wait for the next pass.
    auto pass = s.operations;
    std::size_t served = 0;
    for (; served < pass.size(); ++served) {
        // The first operation always gets its turn, so a pass never stands still.
        if (served > 0 && std::chrono::steady_clock::now() - begin >= slice) break;
        auto& operation = pass[served];
        if (operation->_status == EOperationStatus::Processing) {
            try {
                operation->InternalOnUpdate();
            } catch (const std::exception& error) {
                console::Console::LogError(std::string("An operation failed in its update: ") + error.what());
                Fail(*operation, error.what());
            }
        }
        if (operation->IsDone()) Finish(*operation);
    }
    // The operations served this pass go to the back of the line.
    std::vector<std::shared_ptr<AsyncOperationBase>> next;
    // With A, B, C, D in line and two served, the next order is C, D, A, B.
    for (std::size_t i = served; i < pass.size(); ++i) next.push_back(pass[i]);
    for (std::size_t i = 0; i < served; ++i) next.push_back(pass[i]);
    // One that became done after its turn stays in line, since its completion actions have yet to
    // run.
    std::erase_if(
        next, [](const auto& operation) { return operation->_finished || operation->_status == EOperationStatus::None; });
    s.operations = std::move(next);
    s.updating = false;
}

void OperationSystem::AbortAll() {
    auto& s = S();
    // Both lists are emptied before the abort hooks run, so an operation started by a hook is kept
    // for the next pass.
    auto all = std::move(s.operations);
    all.insert(all.end(), s.started.begin(), s.started.end());
    s.operations.clear();
    s.started.clear();
    for (auto& operation : all) {
        if (operation->_status == EOperationStatus::Processing) {
            try {
                operation->InternalOnAbort();
            } catch (const std::exception& error) {
                console::Console::LogError(std::string("An operation failed in its abort: ") + error.what());
            }
            // A hook that set a final status itself keeps it.
            if (operation->_status == EOperationStatus::Processing || operation->_status == EOperationStatus::None)
                Fail(*operation, "The operation was aborted");
        }
        // This mark also makes a pass in progress drop the operation when it rebuilds its list.
        operation->_finished = true;
        operation->_completed.clear();
    }
}

// With a slice of zero a pass serves exactly one operation, if there is one.
void OperationSystem::SetMaxTimeSlice(std::int64_t milliseconds) { S().sliceMs = milliseconds <= 0 ? 0 : milliseconds; }

std::size_t OperationSystem::Count() { return S().operations.size() + S().started.size(); }

}  // namespace platform::assets
