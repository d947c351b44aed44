/*
 * Checks that a Context owns the process-wide state of the platform for as long as it lives:
 * clock, preference store, host and the started services. The tests create one in an inner scope
 * or at the top of the body, look at the static accessors while it lives, and where it has ended
 * check that everything is back as before. At most one Context may exist at a time. Start and
 * Restart are static and bring up services while a Context is alive.
 */
#include "platform/services/Context.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/AssetManager.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/MemoryHost.h"
#include "platform/console/Console.h"
#include "platform/engine/FakeClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"
#include "platform/errors/Exceptions.h"
#include "platform/events/EventBus.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using platform::assets::AssetManager;
using platform::bridge::Bridge;
using platform::engine::Clock;
using platform::engine::Player;
using platform::engine::RoutineHost;
using platform::events::EventBus;
using platform::services::Context;
using platform::services::Settings;

// The loop has no end, so the flag can only be set when the suspended coroutine is destroyed and
// its locals with it. The bool is held by reference and must outlive the routine.
platform::engine::Routine Forever(bool& ended) {
    struct Flag {
        bool& ended;
        ~Flag() { ended = true; }
    } flag{ended};
    for (;;) co_await platform::engine::NextFrame{};
}

bool AnyServiceUp() { return EventBus::IsInitialized() || RoutineHost::IsInitialized() || AssetManager::Initialized(); }

// The capture is built before the test body and destroyed after it, so it also sees what a Context
// logs while starting and ending.
class ContextTest : public ::testing::Test {
protected:
    platform::console::ConsoleCapture console;
};

TEST_F(ContextTest, InstallsTheFakesAndPutsEverythingBackWhenItEnds) {
    const auto clockBefore = Clock::Current();
    auto clock = std::make_shared<platform::engine::FakeClock>();
    auto prefs = std::make_shared<platform::prefs::MemoryPrefs>();
    auto host = std::make_shared<platform::bridge::MemoryHost>();
    // Declared outside the block, because the routine writes to it while the Context is being torn
    // down.
    bool ended = false;
    {
        Context context({.clock = clock,
                         .prefs = prefs,
                         .host = host,
                         .services = {.frameLoop = true, .events = true, .routines = true, .assets = true}});
        EXPECT_EQ(Context::Current(), &context);
        EXPECT_EQ(Clock::Current(), clock);
        EXPECT_EQ(Bridge::Host(), host);
        platform::prefs::PlayerPrefs::SetString("k", "v");
        // The value set through PlayerPrefs arrives in the given store, which proves that the
        // store was installed.
        EXPECT_EQ(prefs->GetString("k"), "v");
        EXPECT_TRUE(EventBus::IsInitialized());
        EXPECT_TRUE(RoutineHost::IsInitialized());
        EXPECT_TRUE(AssetManager::Initialized());
        RoutineHost::Start(Forever(ended));
        AssetManager::CreatePackage("DefaultPackage");
        Player::RunFrame();
        // The fake clock moves only with frames here: after one RunFrame it stands at exactly one
        // frame length.
        EXPECT_DOUBLE_EQ(clock->RealtimeSinceStartup(), Player::FrameSeconds());
    }
    EXPECT_EQ(Context::Current(), nullptr);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(AnyServiceUp());
    // The frame counter goes back to zero too, so the next Context does not continue the count.
    EXPECT_EQ(Player::FrameCount(), 0u);
    EXPECT_EQ(Clock::Current(), clockBefore);
    EXPECT_NE(Bridge::Host(), host);
    // The host in place afterwards has no player class, so it is not a MemoryHost left behind.
    EXPECT_FALSE(Bridge::Host()->HasPlayerClass());
}

TEST_F(ContextTest, ServicesStartedAfterItAndClocksSetLaterEndWithItToo) {
    const auto clockBefore = Clock::Current();
    {
        Context context;
        // A default Context installs no clock and starts no service; it only takes on the duty to
        // clean up.
        EXPECT_EQ(Clock::Current(), clockBefore);
        EXPECT_FALSE(AnyServiceUp());
        Context::Start(Context::kLoadSequence);
        EXPECT_TRUE(EventBus::IsInitialized() && RoutineHost::IsInitialized() && AssetManager::Initialized());
        context.SetClock(std::make_shared<platform::engine::FakeClock>());
        // Setting a second clock checks what is remembered: at the end the clock from before the
        // first SetClock must return, not the first fake.
        context.SetClock(std::make_shared<platform::engine::FakeClock>());
        context.SetHost(std::make_shared<platform::bridge::MemoryHost>());
    }
    EXPECT_FALSE(AnyServiceUp());
    EXPECT_EQ(Clock::Current(), clockBefore);
    EXPECT_FALSE(Bridge::Host()->HasPlayerClass());
}

TEST_F(ContextTest, ASecondContextIsRefusedWhileOneLives) {
    Context context({.services = {.events = true}});
    // The refusal must leave the living Context as it was: it is still the current one and its
    // event bus still runs.
    EXPECT_THROW(Context second, platform::InvalidOperationException);
    EXPECT_EQ(Context::Current(), &context);
    EXPECT_TRUE(EventBus::IsInitialized());
}

TEST_F(ContextTest, RestartGivesFreshServicesOfTheLoadSequence) {
    Context context({.services = Context::kLoadSequence});
    const auto generation = EventBus::Generation();
    // Declared after the Context and so destroyed before it. That is fine only because Restart
    // already ends the routine that refers to it.
    bool ended = false;
    RoutineHost::Start(Forever(ended));
    // Kept for comparing addresses only; after Restart the pointer must not be dereferenced.
    auto* hostObject = RoutineHost::Object();
    AssetManager::CreatePackage("DefaultPackage");

    Context::Restart(Context::kLoadSequence);
    EXPECT_TRUE(ended);
    EXPECT_GT(EventBus::Generation(), generation);
    EXPECT_TRUE(RoutineHost::IsInitialized());
    EXPECT_NE(RoutineHost::Object(), hostObject);
    EXPECT_TRUE(AssetManager::Initialized());
    // Packages belong to the old manager and do not carry over; they have to be created again
    // after a restart.
    EXPECT_EQ(AssetManager::TryGetPackage("DefaultPackage"), nullptr);
    // The manager's initialisation is announced once per start, as before.
    std::size_t announced = 0;
    // Each comparison adds 1 when it is true. The total of 2 is one start by the constructor and
    // one by Restart.
    for (const auto& line : console.Messages()) announced += line == "The asset-package manager is initialised";
    EXPECT_EQ(announced, 2u);
}

}  // namespace
