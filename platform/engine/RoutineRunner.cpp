/*
 * Keeps started routines in one list and resumes each when its wait is over. Start takes the
 * coroutine frame, lists it and runs the first step; a step that suspends leaves a wait condition
 * on the promise, which Pass tests in later frames. Endings go through Finish, which marks the
 * state and destroys the frame, while the list entry stays until Compact or StopAll drops it.
 * Handles refer to the state weakly and do not keep a routine alive.
 */
#include "platform/engine/RoutineRunner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console/Console.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneLoop.h"

namespace platform::engine {
namespace detail {

struct RoutineState {
    Routine::Handle handle;
    const Component* owner = nullptr;
    std::weak_ptr<const void> ownerToken;
    std::uint64_t suspendedFrame = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// The deadline is fixed when the wait begins: 0.5 s awaited at 10.0 resumes in the first pass that
// reads 10.5 or more.
WaitCondition RealTimeCondition(double seconds) {
    double deadline = Clock::Current()->RealtimeSinceStartup() + seconds;
    return [deadline] {
        return Clock::Current()->RealtimeSinceStartup() >= deadline ? WaitResult::Resume : WaitResult::Wait;
    };
}

}  // namespace detail

namespace {

using detail::RoutineState;
using detail::WaitResult;

std::vector<std::shared_ptr<RoutineState>>& Routines() {
    static std::vector<std::shared_ptr<RoutineState>> routines;
    return routines;
}

bool& InPass() {
    static bool inPass = false;
    return inPass;
}

// Ends a routine. A running routine cannot have its frame destroyed under its feet; it is
// finished by the step that resumed it, once it suspends again.
void Finish(RoutineState& state) {
    if (state.finished) return;
    if (state.running) {
        state.stopRequested = true;
        return;
    }
    // Set before the frame is destroyed, so that a destructor ending this routine again returns at
    // once.
    state.finished = true;
    // Destroying the frame runs destructors of its locals, which may start or stop routines.
    if (auto handle = std::exchange(state.handle, {})) handle.destroy();
}

void Step(const std::shared_ptr<RoutineState>& state) {
    auto& promise = state->handle.promise();
    promise.wait = nullptr;
    state->running = true;
    state->handle.resume();
    // Cleared before the Finish calls below, which would otherwise only record another stop
    // request.
    state->running = false;
    if (promise.exception) {
        // The promise lives in the frame, so the exception is moved out before Finish destroys it.
        auto error = std::exchange(promise.exception, nullptr);
        Finish(*state);
        SceneLoop::LogEscaped(error);
        return;
    }
    if (state->handle.done() || state->stopRequested) {
        Finish(*state);
        return;
    }
    // Pass skips a routine suspended in its own frame: one stamped 7 is first tested by Pass(8).
    state->suspendedFrame = Player::FrameCount();
}

void Compact() {
    auto& all = Routines();
    std::erase_if(all, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    auto state = _state.lock();
    return state && !state->finished;
}

void RoutineHandle::Stop() {
    if (auto state = _state.lock()) Finish(*state);
}

void detail::ChildAwaiter::await_suspend(Routine::Handle parent) {
    running = RoutineRunner::Start(std::move(child), *parent.promise().owner);
    // A child that fails logs its own error and the parent simply resumes. The parent stands
    // earlier in the list, so a child ending in pass 8 lets it go on in pass 9.
    parent.promise().wait = [handle = running] { return handle.IsRunning() ? WaitResult::Wait : WaitResult::Resume; };
}

RoutineHandle RoutineRunner::Start(Routine routine, const Component& owner) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = &owner;
    state->ownerToken = owner.AliveToken();
    handle.promise().owner = &owner;
    if (owner.IsDestroyed()) {
        Finish(*state);
        return {};
    }
    // Listed before its first step, so that a StopAllOf call made from within that step finds it.
    Routines().push_back(state);
    Step(state);
    return RoutineHandle(state);
}

void RoutineRunner::StopAllOf(const Component& owner) {
    // Copy: finishing one routine may start or stop others.
    auto all = Routines();
    for (auto& state : all)
        if (state->owner == &owner) Finish(*state);
    // Erasing during a pass would shift the entries under its index.
    if (!InPass()) Compact();
}

void RoutineRunner::Pass(std::uint64_t frame) {
    InPass() = true;
    auto& all = Routines();
    // By index: routines started during the pass are appended and wait for the next frame.
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A copy, since a step may start routines and reallocate the list.
        std::shared_ptr<RoutineState> state = all[i];
        if (state->finished || state->running || state->suspendedFrame >= frame) continue;
        if (state->ownerToken.expired()) {
            Finish(*state);
            continue;
        }
        WaitResult result = WaitResult::Resume;
        // Covers only the condition; an exception from the routine's body is stored on the promise
        // and handled by Step.
        try {
            auto& wait = state->handle.promise().wait;
            if (wait) result = wait();
        } catch (...) {
            Finish(*state);
            SceneLoop::LogEscaped(std::current_exception());
            continue;
        }
        if (result == WaitResult::Wait) continue;
        if (result == WaitResult::End) {
            Finish(*state);
            continue;
        }
        Step(state);
    }
    InPass() = false;
    Compact();
}

void RoutineRunner::StopAll() {
    auto all = std::exchange(Routines(), {});
    for (auto& state : all) Finish(*state);
    // Locals of the destroyed frames may have started routines meanwhile.
    while (!Routines().empty()) {
        auto more = std::exchange(Routines(), {});
        for (auto& state : more) Finish(*state);
    }
}

std::size_t RoutineRunner::RunningCount() {
    return static_cast<std::size_t>(
        std::count_if(Routines().begin(), Routines().end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace platform::engine
