#include "platform/engine/Player.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FakeClock.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoop.h"

namespace platform::engine {
namespace {

struct Hook {
    std::string name;
    std::shared_ptr<Player::Call> call;  // shared: a hook may remove itself while it runs
};

struct State {
    std::mutex postMutex;
    std::vector<Player::Call> posted;
    std::vector<Hook> frameHooks;
    std::vector<Hook> endHooks;
    Player::IdleWaiter idleWaiter;
    std::uint64_t frameCount = 0;
    bool inFrame = false;
    bool frameRequested = false;
    std::chrono::steady_clock::time_point lastFrame{};
};

State& S() {
    static State state;
    return state;
}

void AddHook(std::vector<Hook>& hooks, std::string name, Player::Call call) {
    auto shared = std::make_shared<Player::Call>(std::move(call));
    for (auto& h : hooks)
        if (h.name == name) {
            h.call = std::move(shared);
            return;
        }
    hooks.push_back({std::move(name), std::move(shared)});
}

bool RemoveHook(std::vector<Hook>& hooks, std::string_view name) {
    for (auto it = hooks.begin(); it != hooks.end(); ++it)
        if (it->name == name) {
            hooks.erase(it);
            return true;
        }
    return false;
}

void RunHooks(std::vector<Hook>& hooks) {
    // A snapshot of names: hooks added meanwhile wait for the next frame, removed ones
    // are skipped.
    std::vector<std::string> names;
    for (auto& h : hooks) names.push_back(h.name);
    for (auto& name : names) {
        std::shared_ptr<Player::Call> call;
        for (auto& h : hooks)
            if (h.name == name) call = h.call;
        if (call && *call) SceneLoop::Guard([&] { (*call)(); });
    }
}

void WaitForNextFrame() {
    auto& s = S();
    auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(Player::FrameSeconds()));
    auto due = s.lastFrame + frame;
    for (;;) {
        if (s.frameRequested) break;
        auto now = std::chrono::steady_clock::now();
        if (now >= due) break;
        if (s.idleWaiter)
            s.idleWaiter(due - now);
        else
            std::this_thread::sleep_for(due - now);
    }
}

}  // namespace

void Player::Post(Call call) {
    if (!call) return;
    auto& s = S();
    std::lock_guard lock(s.postMutex);
    s.posted.push_back(std::move(call));
}

void Player::AddFrameHook(std::string name, Call hook) { AddHook(S().frameHooks, std::move(name), std::move(hook)); }
bool Player::RemoveFrameHook(std::string_view name) { return RemoveHook(S().frameHooks, name); }
void Player::AddEndOfFrameHook(std::string name, Call hook) { AddHook(S().endHooks, std::move(name), std::move(hook)); }
bool Player::RemoveEndOfFrameHook(std::string_view name) { return RemoveHook(S().endHooks, name); }

Player::IdleWaiter Player::SetIdleWaiter(IdleWaiter waiter) { return std::exchange(S().idleWaiter, std::move(waiter)); }

void Player::RequestFrame() { S().frameRequested = true; }

bool Player::FrameRequested() { return S().frameRequested; }

void Player::RunFrame() {
    auto& s = S();
    if (s.inFrame) return;  // a frame never runs inside another
    s.inFrame = true;
    s.frameRequested = false;
    ++s.frameCount;
    s.lastFrame = std::chrono::steady_clock::now();
    if (auto fake = std::dynamic_pointer_cast<FakeClock>(Clock::Current())) fake->Advance(FrameSeconds());

    std::vector<Call> posted;
    {
        std::lock_guard lock(s.postMutex);
        posted.swap(s.posted);
    }
    for (auto& call : posted) SceneLoop::Guard(call);
    SceneLoop::StartPending();
    SceneLoop::UpdateAll();
    RunHooks(s.frameHooks);
    RoutineRunner::Pass(s.frameCount);
    RunHooks(s.endHooks);
    SceneLoop::CollectDestroyed();
    s.inFrame = false;
}

Player::RunResult Player::Run(const std::function<bool()>& until, double maxSeconds) {
    auto& s = S();
    double start = Clock::Current()->RealtimeSinceStartup();
    for (;;) {
        if (Application::IsQuitRequested()) {
            SceneLoop::NotifyQuit();
            return RunResult::Quit;
        }
        if (until && until()) return RunResult::ConditionMet;
        if (Clock::Current()->RealtimeSinceStartup() - start >= maxSeconds) return RunResult::TimeLimit;
        if (std::dynamic_pointer_cast<FakeClock>(Clock::Current())) {
            // Fake time: no pacing, but services still get to look at their sockets.
            if (s.idleWaiter) s.idleWaiter(std::chrono::steady_clock::duration::zero());
        } else if (s.frameCount > 0) {
            WaitForNextFrame();
        }
        RunFrame();
    }
}

std::uint64_t Player::FrameCount() { return S().frameCount; }

bool Player::InFrame() { return S().inFrame; }

double Player::FrameSeconds() { return 1.0 / Application::EffectiveFrameRate(); }

void Player::Reset() {
    auto& s = S();
    Scene::Clear();
    SceneLoop::CollectDestroyed();
    RoutineRunner::StopAll();
    SceneLoop::CollectDestroyed();
    {
        std::lock_guard lock(s.postMutex);
        s.posted.clear();
    }
    s.frameHooks.clear();
    s.endHooks.clear();
    s.idleWaiter = nullptr;
    s.frameCount = 0;
    s.frameRequested = false;
    s.lastFrame = {};
    Application::ResetSettings();
}

}  // namespace platform::engine
