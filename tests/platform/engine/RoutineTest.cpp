/*
 * Runs routines frame by frame to pin down when their steps run, what they can wait for and what
 * ends them early. A test starts a routine on a component or on RoutineHost, which runs its first
 * step inside the start call, then advances time by hand with Player::RunFrame or RunFrames. The
 * routines report through references to the test's locals or to the fixture's steps, so the order
 * and number of entries show which steps ran. Where a routine is cut off, a Guard in its frame
 * tells when that frame is destroyed, and the runner's count tells whether anything is still
 * pending.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineHost.h"
#include "platform/engine/RoutineRunner.h"
#include "tests/support/PlayerFixture.h"

using platform::console::LogLevel;

namespace platform::engine {
namespace {

using ::testing::ElementsAre;

// Has no behaviour of its own; it gives a routine an owner whose destruction must end it.
class Owner final : public Component {};

// A wait whose end the test decides: done is a plain bool, so setting it resumes nothing until the
// runner asks IsDone again.
class Flag final : public Waitable {
public:
    bool IsDone() const override { return done; }
    bool done = false;
};

// Counts its own destruction, to see when a routine's frame goes away.
struct Guard {
    explicit Guard(int& destroyed) : _destroyed(&destroyed) {}
    // Without copies, one routine frame adds exactly one to the counter.
    Guard(const Guard&) = delete;
    ~Guard() { ++*_destroyed; }
    int* _destroyed;
};

class RoutineTest : public testing::PlayerFixture {
protected:
    Owner* NewOwner(const char* name = "owner") { return GameObject::Create(name)->AddComponent<Owner>(); }
    std::vector<std::string> steps;
};

// The single suspension splits the log in two, so it shows which half ran in the start call and
// which in the next frame.
Routine TwoSteps(std::vector<std::string>& steps) {
    steps.push_back("first");
    co_await NextFrame{};
    steps.push_back("second");
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallAndTheNextInTheNextFrame) {
    auto* owner = NewOwner();
    auto handle = owner->StartCoroutine(TwoSteps(steps));
    EXPECT_THAT(steps, ElementsAre("first"));
    EXPECT_TRUE(handle.IsRunning());
    Player::RunFrame();
    EXPECT_THAT(steps, ElementsAre("first", "second"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(RoutineRunner::RunningCount(), 0u);
}

// Starts its routine from inside a frame instead of between frames, and records both frame numbers
// for comparison.
class StartsInUpdate final : public Component {
public:
    void Update() override {
        // Update runs again in later frames; without this check a second start would overwrite
        // startFrame.
        if (!started) {
            started = true;
            startFrame = Player::FrameCount();
            StartCoroutine(Body());
        }
    }
    Routine Body() {
        co_await NextFrame{};
        resumedFrame = Player::FrameCount();
    }
    bool started = false;
    std::uint64_t startFrame = 0, resumedFrame = 0;
};

TEST_F(RoutineTest, AWaitStartedDuringAFrameTakesAtLeastOneFrame) {
    auto* c = GameObject::Create("o")->AddComponent<StartsInUpdate>();
    RunFrames(3);
    // If the runner looked at the new wait in the same frame, both numbers would be equal.
    EXPECT_EQ(c->resumedFrame, c->startFrame + 1);
}

Routine WaitReal(double seconds, double& resumedAt) {
    co_await RealTime{seconds};
    resumedAt = Clock::Current()->RealtimeSinceStartup();
}

TEST_F(RoutineTest, RealTimeWaitEndsInTheFirstFrameAtOrAfterItsDeadline) {
    Application::targetFrameRate = 30;
    for (double seconds : {0.0, 0.01, 0.5, 2.0}) {
        double resumedAt = -1;
        double start = fakeClock->RealtimeSinceStartup();
        NewOwner()->StartCoroutine(WaitReal(seconds, resumedAt));
        // For 0.0 the wait still takes one whole frame, so the elapsed time less one frame is 0,
        // which is not below 0; the count lets that case pass as frames == 1.
        int frames = 0;
        // The limit turns a wait that never ends into a failed check, with resumedAt still -1,
        // instead of a hanging test.
        while (resumedAt < 0 && frames < 1000) {
            Player::RunFrame();
            ++frames;
        }
        ASSERT_GE(resumedAt, 0) << seconds;
        EXPECT_GE(resumedAt - start, seconds) << seconds;
        // Not a frame later than needed; a wait always takes at least one frame.
        EXPECT_TRUE(frames == 1 || resumedAt - start - Player::FrameSeconds() < seconds) << seconds;
    }
}

// The shared pointer is a by-value parameter and so lives in the routine's frame, keeping the flag
// alive while the routine waits.
Routine WaitFor(std::shared_ptr<Flag> flag, std::vector<std::string>& steps) {
    co_await flag;
    steps.push_back("done");
}

TEST_F(RoutineTest, WaitsForAWaitableUntilItIsDone) {
    auto flag = std::make_shared<Flag>();
    NewOwner()->StartCoroutine(WaitFor(flag, steps));
    RunFrames(5);
    EXPECT_TRUE(steps.empty());
    flag->done = true;
    Player::RunFrame();
    EXPECT_THAT(steps, ElementsAre("done"));
}

// Holds the flag weakly, so the routine does not keep alive what it waits for. The guard shows
// that the frame was destroyed even though the last line never ran.
Routine WaitWeak(std::weak_ptr<Flag> flag, std::vector<std::string>& steps, int& destroyed) {
    Guard guard(destroyed);
    co_await flag;
    steps.push_back("after");
}

TEST_F(RoutineTest, AWaitableDestroyedMeanwhileEndsTheRoutineWithoutResumingIt) {
    int destroyed = 0;
    auto flag = std::make_shared<Flag>();
    auto handle = NewOwner()->StartCoroutine(WaitWeak(flag, steps, destroyed));
    Player::RunFrame();
    flag.reset();
    Player::RunFrame();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(handle.IsRunning());
    // Losing the awaited object is a quiet end, unlike an exception, which is logged.
    EXPECT_TRUE(console.Messages(LogLevel::Error).empty());
}

Routine Throws(std::vector<std::string>& steps) {
    steps.push_back("before");
    co_await NextFrame{};
    throw std::runtime_error("the download broke");
}

// Adds one in the start call and one per frame after it, so n frames give n + 1.
Routine Counts(int& count) {
    for (;;) {
        ++count;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, AnEscapingErrorEndsOnlyThatRoutineWithAConsoleError) {
    int count = 0;
    auto* owner = NewOwner();
    auto failing = owner->StartCoroutine(Throws(steps));
    owner->StartCoroutine(Counts(count));
    RunFrames(3);
    EXPECT_FALSE(failing.IsRunning());
    // One from the start call plus three frames, so the exception thrown in the first of those
    // frames did not disturb this routine.
    EXPECT_EQ(count, 4);
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre("the download broke"));
}

TEST_F(RoutineTest, AnErrorInTheFirstStepIsCaughtInsideTheStartCall) {
    auto thrower = []() -> Routine {
        throw platform::InvalidOperationException("no package");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // thrower() itself, before StartCoroutine is entered.
        co_return;
    };
    auto handle = NewOwner()->StartCoroutine(thrower());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre("no package"));
}

Routine Forever(int& destroyed, std::vector<std::string>& steps) {
    Guard guard(destroyed);
    for (;;) {
        co_await RealTime{0.1};
        steps.push_back("tick");
    }
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutinesAtOnce) {
    int destroyed = 0;
    auto* owner = NewOwner();
    auto* other = NewOwner("other");
    auto mine = owner->StartCoroutine(Forever(destroyed, steps));
    int otherCount = 0;
    other->StartCoroutine(Counts(otherCount));
    Destroy(owner->gameObject());
    // Checked before another frame runs: the routine's frame goes away within the Destroy call.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(mine.IsRunning());
    RunFrames(10);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(otherCount, 11);
}

class DestroysItself final : public Component {
public:
    Routine Body(int& destroyed) {
        Guard guard(destroyed);
        co_await NextFrame{};
        Destroy(gameObject());
        after = true;  // still inside the step: the memory lives until the frame ends
        co_await NextFrame{};
        resumedAgain = true;
    }
    bool after = false;
    bool resumedAgain = false;
};

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObjectEndsAtItsNextSuspension) {
    int destroyed = 0;
    auto* c = GameObject::Create("self")->AddComponent<DestroysItself>();
    Ref<DestroysItself> ref(c);
    bool after = false;
    // The lambda captures nothing because captures live in the lambda object, a temporary that is
    // gone by the next step; parameters are kept in the routine's frame.
    c->StartCoroutine([](DestroysItself* self, int& d, bool& a) -> Routine {
        co_await self->Body(d);
        a = true;
    }(c, destroyed, after));
    Player::RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 1);
    RunFrames(3);
    // The outer routine was waiting for Body, and a child cut short must not count as finished and
    // resume its parent.
    EXPECT_FALSE(after);
    EXPECT_EQ(RoutineRunner::RunningCount(), 0u);
}

TEST_F(RoutineTest, ResettingTheRoutineHostEndsItsRoutines) {
    int destroyed = 0;
    RoutineHost::Initialize();
    auto handle = RoutineHost::Start(Forever(destroyed, steps));
    RunFrames(4);
    auto ticks = steps.size();
    EXPECT_GT(ticks, 0u);
    RoutineHost::Destroy();
    // A new host must not take over routines of the old one, so the tick count has to stay as it
    // was.
    RoutineHost::Initialize();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(handle.IsRunning());
    RunFrames(10);
    EXPECT_EQ(steps.size(), ticks);
    EXPECT_TRUE(RoutineHost::IsInitialized());
    EXPECT_THROW(
        {
            RoutineHost::Destroy();
            RoutineHost::Start(Forever(destroyed, steps));
        },
        platform::InvalidOperationException);
}

Routine Child(std::vector<std::string>& steps) {
    steps.push_back("child 1");
    co_await NextFrame{};
    steps.push_back("child 2");
}

Routine Parent(std::vector<std::string>& steps) {
    steps.push_back("parent 1");
    co_await Child(steps);
    steps.push_back("parent 2");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
    NewOwner()->StartCoroutine(Parent(steps));
    // Awaiting a child runs its first step at once, still inside the start call.
    EXPECT_THAT(steps, ElementsAre("parent 1", "child 1"));
    RunFrames(3);
    EXPECT_THAT(steps, ElementsAre("parent 1", "child 1", "child 2", "parent 2"));
}

TEST_F(RoutineTest, StoppingAParentEndsTheChildItWaitsFor) {
    auto parent = NewOwner()->StartCoroutine(Parent(steps));
    parent.Stop();
    RunFrames(3);
    // Neither second half appears: stopping the parent also drops the child that was suspended in
    // its place.
    EXPECT_THAT(steps, ElementsAre("parent 1", "child 1"));
    EXPECT_EQ(RoutineRunner::RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilTestsItsConditionEachFrame) {
    int frames = 0;
    bool done = false;
    NewOwner()->StartCoroutine([](int& f, bool& d) -> Routine {
        // The condition counts its own calls and holds only on the third. A test during the start
        // call would make it true after two frames, and the check below would fail.
        co_await WaitUntil{[&f] { return ++f == 3; }};
        d = true;
    }(frames, done));
    RunFrames(2);
    EXPECT_FALSE(done);
    Player::RunFrame();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, PlayerResetDestroysSuspendedRoutines) {
    int destroyed = 0;
    NewOwner()->StartCoroutine(Forever(destroyed, steps));
    Player::Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(RoutineRunner::RunningCount(), 0u);
}

}  // namespace
}  // namespace platform::engine
