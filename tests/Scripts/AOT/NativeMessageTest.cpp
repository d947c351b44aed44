// The host's inbound messages: what each one does, and that malformed ones change nothing.
#include <gtest/gtest.h>

#include "Scripts/AOT/EventDefine/UserEventDefine.h"
#include "tests/support/BootFixture.h"

namespace boottest {
namespace {

using platform::console::LogLevel;

// Boot in web mode: created and started, it asks nothing and runs nothing, so every change
// seen afterwards comes from the message under test.
class NativeMessageTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        boot = CreateStartedWebBoot();
        platform::services::Context::Start({.events = true});
        RecordUserEvents();
    }

    struct State {
        std::optional<std::string> appVersion;
        bool releasePackage;
        std::optional<std::string> cdnRootPath;
        std::optional<std::string> PackageVersion;
        bool debug;
        std::size_t calls;
        std::size_t windows;
        bool operator==(const State&) const = default;
    };
    State Snapshot() const {
        return {boot->appVersion,
                boot->releasePackage,
                Boot::cdnRootPath,
                Boot::PackageVersion,
                AOT::Utils::AppConfig::isDebug(),
                host->Calls().size(),
                WindowCount()};
    }

    void RecordUserEvents() {
        Record<UserEventDefine::UserTryGetRemoteVersion>("UserTryGetRemoteVersion");
        Record<UserEventDefine::UserTryInitialize>("UserTryInitialize");
        Record<UserEventDefine::UserBeginDownloadWebFiles>("UserBeginDownloadWebFiles");
        Record<UserEventDefine::UserTryUpdatePackageVersion>("UserTryUpdatePackageVersion");
        Record<UserEventDefine::UserTryUpdatePatchManifest>("UserTryUpdatePatchManifest");
        Record<UserEventDefine::UserTryDownloadWebFiles>("UserTryDownloadWebFiles");
    }
    template <class E>
    void Record(const char* name) {
        group.AddListener<E>([this, name](const platform::events::EventMessage&) { userEvents.push_back(name); });
    }

    Boot* boot = nullptr;
    platform::events::EventGroup group;
    std::vector<std::string> userEvents;
};

TEST_F(NativeMessageTest, StatusRepliesBecomeUserEvents) {
    struct Case {
        int step;
        const char* event;  // nullptr: nothing is sent
    };
    const Case cases[] = {{1, "UserTryInitialize"},
                          {2, nullptr},
                          {3, "UserBeginDownloadWebFiles"},
                          {4, nullptr},
                          {5, "UserTryUpdatePackageVersion"},
                          {6, "UserTryUpdatePatchManifest"},
                          {7, "UserTryDownloadWebFiles"},
                          {8, "UserTryGetRemoteVersion"},
                          {0, nullptr},
                          {9, nullptr},
                          {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        userEvents.clear();
        // Delivered inside the call.
        boot->NativeMessage(Envelope("app.api.download.status", "{\"step\":" + std::to_string(c.step) + "}"));
        if (c.event)
            EXPECT_EQ(userEvents, std::vector<std::string>{c.event});
        else
            EXPECT_TRUE(userEvents.empty());
    }
    EXPECT_TRUE(console.Messages(LogLevel::Error).empty());
}

TEST_F(NativeMessageTest, ReachesBootThroughTheSceneObjectBetweenFrames) {
    Answer("app.api.download.status", R"({"step":3})");
    EXPECT_TRUE(userEvents.empty());
    RunFrames(1);
    EXPECT_EQ(userEvents, std::vector<std::string>{"UserBeginDownloadWebFiles"});
}

// Every kind of malformed or ignored message: the launcher keeps running and nothing changes,
// except that a base-information envelope marks the host as present before its Result is read.
TEST_F(NativeMessageTest, MalformedOrIgnoredMessagesChangeNothing) {
    struct Case {
        const char* name;
        std::string msg;
        bool error;      // dropped with a console error
        bool realPhone;  // IS_REAL_PHONE afterwards
    };
    const Case cases[] = {
        {"empty text", "", true, false},
        {"not JSON", "{oops", true, false},
        {"a JSON array", "[1,2]", true, false},
        {"a JSON text", "\"text\"", true, false},
        {"Index 0", Envelope("app.api.modBaseInfo", "{}", "0"), false, false},
        {"no Index", R"({"API":"app.api.modBaseInfo","Result":"{}"})", false, false},
        {"API in another case", Envelope("App.Api.ModBaseInfo", "{}"), false, false},
        {"unknown API", Envelope("app.api.other", "{}"), false, false},
        {"no API", R"({"Index":"-1","Result":"{}"})", false, false},
        {"status without Result", Envelope("app.api.download.status", ""), true, false},
        {"status Result not JSON", Envelope("app.api.download.status", "step=3"), true, false},
        {"status Result an array", Envelope("app.api.download.status", "[3]"), true, false},
        {"status step as text", Envelope("app.api.download.status", R"({"step":"3"})"), false, false},
        {"remote version not JSON", Envelope("app.api.remote.version", "1.0.0"), true, false},
        {"remote version an array", Envelope("app.api.remote.version", "[]"), true, false},
        {"empty remote version", Envelope("app.api.remote.version", ""), false, false},
        {"base information not JSON", Envelope("app.api.modBaseInfo", "nope"), true, true},
        {"empty base information", Envelope("app.api.modBaseInfo", ""), false, true},
        {"an envelope member of the wrong type", R"({"Index":-1,"API":"app.api.modBaseInfo","Result":"{}"})", false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boot::IS_REAL_PHONE = false;
        console.Clear();
        userEvents.clear();
        const auto before = Snapshot();
        host->Inject("Boot", "NativeMessage", c.msg);
        RunFrames(3);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(userEvents.empty());
        EXPECT_EQ(Boot::IS_REAL_PHONE, c.realPhone);
        EXPECT_EQ(!console.Messages(LogLevel::Error).empty(), c.error) << ::testing::PrintToString(console.Messages());
        EXPECT_FALSE(platform::engine::Application::IsQuitRequested());
    }
    EXPECT_EQ(Boot::instance.Get(), boot);
}

TEST_F(NativeMessageTest, AMessageForAnObjectNotInTheSceneIsReported) {
    host->Inject("NoSuchObject", "NativeMessage", Envelope("app.api.download.status", R"({"step":3})"));
    RunFrames(1);
    EXPECT_TRUE(userEvents.empty());
    EXPECT_FALSE(console.Messages(LogLevel::Error).empty());
}

TEST_F(NativeMessageTest, BaseInformationMarksTheHostAndStartsTheLoadSequence) {
    boot->NativeMessage(Envelope("app.api.modBaseInfo", "{}"));
    EXPECT_TRUE(Boot::IS_REAL_PHONE);
    // The window comes into being inside the call.
    EXPECT_EQ(WindowCount(), 1u);
}

}  // namespace
}  // namespace boottest
