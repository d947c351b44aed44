#pragma once
// The frame loop, on the main thread. One frame:
//   (a) calls posted from any thread (inbound host messages arrive this way)
//   (b) Start of components created since the last frame (before their first Update)
//   (c) Update of the components of active objects
//   (d) frame hooks of services (asset-package manager's update pass, HTTP processing)
//   (e) one routine pass
//   (f) end-of-frame hooks (the UI presenter draws)
// then objects destroyed during the frame are released. Between frames Run() waits until
// the next frame is due (Application::targetFrameRate): by sleeping, or through the idle
// waiter a service installed, and ends the wait early once a frame is requested. On a
// FakeClock each frame advances the clock by one frame time instead, and nothing sleeps.
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace platform::engine {

class Player {
public:
    using Call = std::function<void()>;
    using IdleWaiter = std::function<void(std::chrono::steady_clock::duration)>;

    // Thread-safe: runs `call` on the main thread at the start of the next frame.
    static void Post(Call call);

    // Hooks run in the order of first registration; a name registered again replaces the
    // hook in its place. Removing (also from within a hook) takes effect at once.
    static void AddFrameHook(std::string name, Call hook);
    static bool RemoveFrameHook(std::string_view name);
    static void AddEndOfFrameHook(std::string name, Call hook);
    static bool RemoveEndOfFrameHook(std::string_view name);

    // Replaces the wait between frames; the waiter is given how long to wait at most and
    // may return earlier. Returns the previous one; an empty waiter restores sleeping.
    static IdleWaiter SetIdleWaiter(IdleWaiter waiter);

    // Asks for the next frame as soon as the idle waiter returns, instead of at the frame cap:
    // for a service whose work ended inside the wait (a download over). On the frame thread;
    // the next frame takes the request.
    static void RequestFrame();
    static bool FrameRequested();

    static void RunFrame();

    enum class RunResult { Quit, ConditionMet, TimeLimit };
    // Runs frames, paced to the frame cap, until Application::Quit() (the components then
    // get OnApplicationQuit), until `until` holds (tested before each frame), or until
    // `maxSeconds` of the current clock's time have passed.
    static RunResult Run(const std::function<bool()>& until = {},
                         double maxSeconds = std::numeric_limits<double>::infinity());

    // Frames begun so far.
    static std::uint64_t FrameCount();
    static bool InFrame();
    // Seconds of one frame at the current cap.
    static double FrameSeconds();

    // Back to a fresh player (tests): scene cleared, routines ended, hooks, posted calls and
    // the idle waiter dropped, frame count 0, Application settings reset (paths kept).
    static void Reset();
};

}  // namespace platform::engine
