/*
 * Checks that EventBus calls listeners inside SendMessage, picked by exact message type, and that
 * an EventGroup removes just the listeners it added. Listeners are added through groups and report
 * into locals captured by reference, so a result can be read right after the send.
 */
#include "platform/events/EventBus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Context.h"

using platform::events::EventBus;
using platform::events::EventGroup;
using platform::events::EventMessage;

namespace {

struct Ping : EventMessage {
    int value = 0;
};
struct DerivedPing : Ping {};
struct Pong : EventMessage {};

class EventBusTest : public testing::Test {
protected:
    // Built anew for each test with events switched on, so listeners of one test do not reach the
    // next.
    platform::services::Context context{{.services = {.events = true}}};
};

TEST_F(EventBusTest, DeliversAtOnceToExactTypeMostRecentFirst) {
    std::vector<std::string> calls;
    EventGroup group;
    // The cast is valid because a listener for Ping is called for exactly that type.
    group.AddListener<Ping>(
        [&](const EventMessage& m) { calls.push_back("first " + std::to_string(static_cast<const Ping&>(m).value)); });
    group.AddListener<Ping>([&](const EventMessage&) { calls.push_back("second"); });
    group.AddListener<Pong>([&](const EventMessage&) { calls.push_back("pong"); });

    Ping ping;
    ping.value = 7;
    EventBus::SendMessage(ping);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first 7"}));

    calls.clear();
    EventBus::SendMessage(DerivedPing{});  // a derived type is a different type
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, GroupRemovesOnlyItsOwnListeners) {
    int a = 0, b = 0;
    EventGroup first, second;
    first.AddListener<Ping>([&](const EventMessage&) { ++a; });
    second.AddListener<Ping>([&](const EventMessage&) { ++b; });
    first.RemoveAllListener();
    EventBus::SendMessage(Ping{});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(EventBusTest, ListenerRemovedDuringDeliveryIsSkipped) {
    int later = 0;
    EventGroup victim;
    victim.AddListener<Ping>([&](const EventMessage&) { ++later; });
    // Added after the victim and therefore called before it. In the opposite order later would
    // already be 1.
    EventGroup remover;
    remover.AddListener<Ping>([&](const EventMessage&) { victim.RemoveAllListener(); });
    EventBus::SendMessage(Ping{});
    EXPECT_EQ(later, 0);
}

TEST_F(EventBusTest, GroupRegistersAgainAfterReset) {
    int calls = 0;
    EventGroup group;
    group.AddListener<Ping>([&](const EventMessage&) { ++calls; });
    EventBus::Destroy();
    EventBus::SendMessage(Ping{});  // not initialised: nothing is delivered
    EventBus::Initialize();
    EventBus::SendMessage(Ping{});  // the old registration died with the old bus
    EXPECT_EQ(calls, 0);
    // The group still remembers the listener of the old bus. Clearing it here is why Count ends at
    // 1 and not 2.
    group.RemoveAllListener();  // forgets the stale registration without harm
    group.AddListener<Ping>([&](const EventMessage&) { ++calls; });
    EventBus::SendMessage(Ping{});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(group.Count(), 1u);
}

}  // namespace
