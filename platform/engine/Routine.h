#pragma once
// Resumable routines on C++20 coroutines. A function returning Routine is started on a
// component (Component::StartCoroutine) or on the routine host; its first step runs inside
// the start call, later steps in the routine pass of later frames, each once what it waits
// for is over. Every co_await takes at least one frame:
//
//   co_await RealTime{0.5};            real time, measured on the current Clock
//   co_await NextFrame{};
//   co_await WaitUntil{[&] { ... }};   a condition tested once per frame
//   co_await operation;                std::shared_ptr<T> or std::weak_ptr<T>, T a Waitable:
//                                      resumes when IsDone(); an expired weak_ptr ends
//                                      the routine without touching the object
//   co_await someWaitable;             a Waitable& that outlives the wait
//   co_await OtherRoutine();           runs the child on the same owner until it ends
//
// An exception that escapes a routine ends it with a console error (the message). A routine
// ends when its owner's object is destroyed, or when the RoutineScope it was started through
// stops. Do not use capturing lambdas as routines: the captures die with the lambda object
// while the routine is suspended.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/Waitable.h"
#include "platform/errors/Exceptions.h"

namespace platform::engine {

class Component;

struct RealTime {
    double seconds = 0.0;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

namespace detail {

enum class WaitResult { Wait, Resume, End };
using WaitCondition = std::function<WaitResult()>;
struct RoutineState;
struct ChildAwaiter;

WaitCondition RealTimeCondition(double seconds);

// Suspends and leaves the condition on the promise; the routine pass tests it once per frame.
struct ConditionAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        handle.promise().wait = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Watches a started routine; the routine itself is owned by the routine pass.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    // Ends the routine (its frame is destroyed; a routine that stops itself ends at its next
    // suspension).
    void Stop();

private:
    std::weak_ptr<detail::RoutineState> _state;
};

class Routine {
public:
    struct promise_type {
        Routine get_return_object() noexcept { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        detail::ConditionAwaiter await_transform(RealTime wait) { return {detail::RealTimeCondition(wait.seconds)}; }
        detail::ConditionAwaiter await_transform(NextFrame) {
            return {[] { return detail::WaitResult::Resume; }};
        }
        detail::ConditionAwaiter await_transform(WaitUntil&& wait) {
            if (!wait.condition) throw ArgumentException("A routine waits on an empty condition.");
            return {
                [c = std::move(wait.condition)] { return c() ? detail::WaitResult::Resume : detail::WaitResult::Wait; }};
        }
        template <class T>
        requires std::derived_from<T, Waitable> detail::ConditionAwaiter await_transform(std::shared_ptr<T> waitable) {
            if (!waitable) throw NullReferenceException("A routine waits on a null object.");
            return {[w = std::move(waitable)] {
                return w->IsDone() ? detail::WaitResult::Resume : detail::WaitResult::Wait;
            }};
        }
        template <class T>
        requires std::derived_from<T, Waitable> detail::ConditionAwaiter await_transform(std::weak_ptr<T> waitable) {
            return {[w = std::move(waitable)] {
                auto alive = w.lock();
                if (!alive) return detail::WaitResult::End;
                return alive->IsDone() ? detail::WaitResult::Resume : detail::WaitResult::Wait;
            }};
        }
        template <class T>
        requires std::derived_from<T, Waitable> detail::ConditionAwaiter await_transform(const T& waitable) {
            return {[w = &waitable] { return w->IsDone() ? detail::WaitResult::Resume : detail::WaitResult::Wait; }};
        }
        detail::ChildAwaiter await_transform(Routine&& child);

        detail::WaitCondition wait;
        std::exception_ptr exception;
        const Component* owner = nullptr;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    // Hands the coroutine frame over to the routine pass.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }
    Handle _handle;
};

namespace detail {

struct ChildAwaiter {
    Routine child;
    RoutineHandle running;
    explicit ChildAwaiter(Routine c) : child(std::move(c)) {}
    ChildAwaiter(ChildAwaiter&&) = default;
    // The child ends with the parent: a stopped parent leaves no orphan behind.
    ~ChildAwaiter() { running.Stop(); }
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};

}  // namespace detail

inline detail::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return detail::ChildAwaiter(std::move(child));
}

}  // namespace platform::engine
