#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/RealClock.h"
#include "tests/support/PlayerFixture.h"

using platform::console::LogLevel;

namespace platform::engine {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>* gLog = nullptr;

class Recorder final : public Component {
public:
    void Awake() override { gLog->push_back("awake"); }
    void Start() override {
        gLog->push_back("start");
        StartCoroutine(Body());
    }
    void Update() override { gLog->push_back("update"); }
    void OnApplicationQuit() override { gLog->push_back("quit"); }
    Routine Body() {
        for (;;) {
            co_await NextFrame{};
            gLog->push_back("routine");
        }
    }
};

class FrameLoopTest : public testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gLog = &log;
    }
    void TearDown() override {
        PlayerFixture::TearDown();
        gLog = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(FrameLoopTest, OneFrameRunsItsPassesInOrder) {
    Player::AddFrameHook("service", [this] { log.push_back("hook"); });
    Player::AddEndOfFrameHook("draw", [this] { log.push_back("end"); });
    Player::Post([this] {
        log.push_back("posted");
        GameObject::Create("o")->AddComponent<Recorder>();
    });
    Player::RunFrame();
    EXPECT_THAT(log, ElementsAre("posted", "awake", "start", "update", "hook", "end"));
    log.clear();
    Player::RunFrame();
    EXPECT_THAT(log, ElementsAre("update", "hook", "routine", "end"));
}

TEST_F(FrameLoopTest, StartWaitsUntilTheObjectIsActive) {
    auto* object = GameObject::Create("hidden");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    Player::RunFrame();
    EXPECT_THAT(log, ElementsAre("awake"));
    object->SetActive(true);
    Player::RunFrame();
    EXPECT_THAT(log, ElementsAre("awake", "start", "update"));
}

TEST_F(FrameLoopTest, UpdateSkipsInactiveTrees) {
    auto* parent = GameObject::Create("parent");
    GameObject::Create("child", parent)->AddComponent<Recorder>();
    Player::RunFrame();
    log.clear();
    parent->SetActive(false);
    Player::RunFrame();
    // Routines go on while the object is inactive; only Update stops.
    EXPECT_THAT(log, ElementsAre("routine"));
}

TEST_F(FrameLoopTest, HooksCanBeReplacedAndRemovedFromWithin) {
    Player::AddFrameHook("a", [this] { log.push_back("a1"); });
    Player::AddFrameHook("b", [this] {
        log.push_back("b");
        Player::RemoveFrameHook("b");
        Player::RemoveFrameHook("c");
    });
    Player::AddFrameHook("c", [this] { log.push_back("c"); });
    Player::AddFrameHook("a", [this] { log.push_back("a2"); });
    Player::RunFrame();
    Player::RunFrame();
    EXPECT_THAT(log, ElementsAre("a2", "b", "a2"));
    EXPECT_FALSE(Player::RemoveFrameHook("b"));
}

TEST_F(FrameLoopTest, ErrorsInHooksAndPostedCallsAreLoggedAndTheFrameGoesOn) {
    Player::Post([] { throw std::runtime_error("bad message"); });
    Player::AddFrameHook("bad", [] { throw std::runtime_error("bad hook"); });
    Player::AddEndOfFrameHook("good", [this] { log.push_back("end"); });
    Player::RunFrame();
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre("bad message", "bad hook"));
    EXPECT_THAT(log, ElementsAre("end"));
}

TEST_F(FrameLoopTest, CallsPostedFromOtherThreadsRunOnTheNextFrame) {
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) Player::Post([&] { ++ran; });
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, 0);
    Player::RunFrame();
    EXPECT_EQ(ran, 400);
}

TEST_F(FrameLoopTest, EachFrameAdvancesTheFakeClockByOneFrame) {
    Application::targetFrameRate = 20;
    double before = fakeClock->RealtimeSinceStartup();
    RunFrames(4);
    EXPECT_DOUBLE_EQ(fakeClock->RealtimeSinceStartup() - before, 0.2);
    Application::targetFrameRate = -1;
    EXPECT_DOUBLE_EQ(Player::FrameSeconds(), 1.0 / 30);
}

TEST_F(FrameLoopTest, RunStopsOnQuitOnItsConditionOrAtItsTimeLimit) {
    GameObject::Create("o")->AddComponent<Recorder>();
    EXPECT_EQ(Player::Run([] { return Player::FrameCount() == 5; }), Player::RunResult::ConditionMet);
    EXPECT_EQ(Player::FrameCount(), 5u);

    Application::targetFrameRate = 10;
    EXPECT_EQ(Player::Run({}, 1.0), Player::RunResult::TimeLimit);
    EXPECT_EQ(Player::FrameCount(), 15u);

    Player::AddFrameHook("quit", [] {
        if (Player::FrameCount() == 17) Application::Quit();
    });
    EXPECT_EQ(Player::Run(), Player::RunResult::Quit);
    EXPECT_EQ(Player::FrameCount(), 17u);
    EXPECT_EQ(log.back(), "quit");
}

TEST_F(FrameLoopTest, OnARealClockTheIdleWaiterFillsTheTimeBetweenFrames) {
    context->SetClock(std::make_shared<RealClock>());
    Application::targetFrameRate = 200;
    std::vector<std::chrono::steady_clock::duration> waits;
    Player::SetIdleWaiter([&](std::chrono::steady_clock::duration d) {
        waits.push_back(d);
        std::this_thread::sleep_for(d);
    });
    Player::Run([] { return Player::FrameCount() == 4; });
    ASSERT_FALSE(waits.empty());
    for (auto d : waits) {
        EXPECT_GT(d.count(), 0);
        EXPECT_LE(d, std::chrono::milliseconds(5));
    }
}

// A frame requested in the idle time (a service's work ended there) or during a frame runs
// as soon as the waiter returns, not at the cap: at 1 fps the waiter is asked at most once.
TEST_F(FrameLoopTest, ARequestedFrameRunsAsSoonAsTheIdleWaiterReturns) {
    Clock::SetCurrent(std::make_shared<RealClock>());
    Application::targetFrameRate = 1;
    struct Case {
        const char* name;
        bool inWaiter;
        int expectedWaits;
    };
    for (const Case& c : {Case{"requested in the idle wait", true, 1}, Case{"requested in a frame", false, 0}}) {
        SCOPED_TRACE(c.name);
        Player::Reset();
        Application::targetFrameRate = 1;
        int waits = 0;
        Player::SetIdleWaiter([&](std::chrono::steady_clock::duration) {
            ++waits;
            if (c.inWaiter) Player::RequestFrame();
        });
        if (!c.inWaiter)
            Player::AddFrameHook("request", [] {
                if (Player::FrameCount() == 1) Player::RequestFrame();
            });
        Player::Run([] { return Player::FrameCount() == 2; });
        EXPECT_EQ(waits, c.expectedWaits);
        EXPECT_FALSE(Player::FrameRequested()) << "the frame takes the request";
    }
}

}  // namespace
}  // namespace platform::engine
