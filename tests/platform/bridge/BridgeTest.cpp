#include "platform/bridge/Bridge.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bridge/MemoryHost.h"
#include "platform/bridge/NoHost.h"
#include "platform/console/Console.h"

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

namespace {

using namespace platform::bridge;
using platform::console::ConsoleCapture;
using platform::console::LogLevel;

TEST(Bridge, WithoutAHostEveryCallFailsAtTheAndroidClass) {
    ScopedHost none(nullptr);
    EXPECT_TRUE(dynamic_cast<NoHost*>(Bridge::Host().get()));
    EXPECT_EQ(Bridge::TryCallActivity("unity_call_native", "{}"), HostFailure::NoAndroidClass);
    try {
        Bridge::CallActivity("unity_call_native", "{}");
        FAIL() << "no exception";
    } catch (const HostCallException& e) {
        EXPECT_EQ(e.Failure(), HostFailure::NoAndroidClass);
    }
}

TEST(Bridge, ScopedHostPutsThePreviousHostBack) {
    auto outer = std::make_shared<MemoryHost>();
    ScopedHost first(outer);
    {
        ScopedHost second(std::make_shared<MemoryHost>());
        EXPECT_NE(Bridge::Host(), outer);
    }
    EXPECT_EQ(Bridge::Host(), outer);
}

class BridgeFailures : public ::testing::TestWithParam<HostFailure> {};

// Each step of a call fails on its own, and the caller sees which one.
TEST_P(BridgeFailures, TheFailingStepIsReported) {
    auto host = std::make_shared<MemoryHost>();
    ScopedHost installed(host);
    host->FailAt(GetParam());
    EXPECT_EQ(Bridge::TryCallActivity("unity_call_native", "a"), GetParam());
    EXPECT_TRUE(host->Calls().empty());

    host->FailAt(std::nullopt);
    EXPECT_EQ(Bridge::TryCallActivity("unity_call_native", "b"), std::nullopt);
    EXPECT_EQ(host->Args(), std::vector<std::string>{"b"});
}

INSTANTIATE_TEST_SUITE_P(Steps, BridgeFailures,
                         ::testing::Values(HostFailure::NoAndroidClass, HostFailure::NoCurrentActivity,
                                           HostFailure::NoSuchMethod, HostFailure::CallFailed),
                         [](const auto& info) {
                             std::string name = HostFailureName(info.param);
                             for (auto& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(Bridge, UnknownMethodOfTheActivity) {
    auto host = std::make_shared<MemoryHost>();
    ScopedHost installed(host);
    EXPECT_EQ(Bridge::TryCallActivity("other_method", "a"), HostFailure::NoSuchMethod);
    host->SetMethods({"unity_call_native", "other_method"});
    EXPECT_EQ(Bridge::TryCallActivity("other_method", "a"), std::nullopt);
    EXPECT_EQ(host->Calls(), (std::vector<OutboundCall>{{"other_method", "a"}}));
}

// A host whose method raises an error of its own.
class ThrowingHost final : public AndroidHost {
public:
    bool HasPlayerClass() const override { return true; }
    std::shared_ptr<HostActivity> CurrentActivity() override { return std::make_shared<Activity>(); }

private:
    struct Activity final : HostActivity {
        void Call(const std::string&, const std::string&) override { throw std::runtime_error("host crashed"); }
    };
};

TEST(Bridge, AnErrorOfTheHostsMethodIsACallFailure) {
    ScopedHost installed(std::make_shared<ThrowingHost>());
    try {
        Bridge::CallActivity("unity_call_native", "x");
        FAIL() << "no exception";
    } catch (const HostCallException& e) {
        EXPECT_EQ(e.Failure(), HostFailure::CallFailed);
        EXPECT_STREQ(e.what(), "host crashed");
    }
}

TEST(MemoryHost, AnswersInsideTheCallAndMayBeCalledAgainFromThere) {
    auto host = std::make_shared<MemoryHost>();
    ScopedHost installed(host);
    std::vector<std::string> delivered;
    host->SetDispatcher([&](const std::string& object, const std::string& method, const std::string& arg) {
        delivered.push_back(object + "." + method + "(" + arg + ")");
        // The receiver sends again while the first call is still under way.
        if (arg == "answer") Bridge::CallActivity("unity_call_native", "second");
    });
    host->OnCall([&](const OutboundCall& call) {
        if (call.arg == "first") host->Inject("Boot", "NativeMessage", "answer");
    });

    Bridge::CallActivity("unity_call_native", "first");
    EXPECT_EQ(host->Args(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(delivered, std::vector<std::string>{"Boot.NativeMessage(answer)"});
}

TEST(MemoryHost, InjectGoesThroughThePosterWhenOneIsSet) {
    MemoryHost host;
    std::vector<std::function<void()>> posted;
    std::vector<std::string> delivered;
    host.SetPoster([&](std::function<void()> call) { posted.push_back(std::move(call)); });
    host.SetDispatcher([&](const std::string&, const std::string&, const std::string& arg) { delivered.push_back(arg); });
    host.Inject("Boot", "NativeMessage", "a");
    host.Inject("Boot", "NativeMessage", "b");
    EXPECT_TRUE(delivered.empty());
    for (auto& call : posted) call();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a", "b"}));
}

TEST(MemoryHost, InboundCallsWithoutReceiverOrWithAFailingOneAreLogged) {
    MemoryHost host;
    ConsoleCapture console;
    host.Inject("Boot", "NativeMessage", "x");
    EXPECT_EQ(console.Messages(LogLevel::Warning),
              std::vector<std::string>{"Host bridge: no receiver for the inbound call NativeMessage of Boot"});

    host.SetDispatcher(
        [](const std::string&, const std::string&, const std::string&) { throw std::runtime_error("bad message"); });
    host.Inject("Boot", "NativeMessage", "x");
    EXPECT_EQ(console.Messages(LogLevel::Error),
              std::vector<std::string>{"Host bridge: the inbound call NativeMessage of Boot failed: bad message"});
}

}  // namespace
