// Start-up and the host road: play modes, the remote version, the package version settled
// from the preference and the version file, and the requests for base information.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/BootFixture.h"
#include "tests/support/CdnServer.h"

namespace boottest {
namespace {

constexpr const char* kRemoteVersion = "app.api.remote.version";
constexpr const char* kBaseInfo = "app.api.modBaseInfo";
// The name under which stored preferences carry the package version: written out, not taken
// from the code, so that a change of it shows here.
constexpr const char* kPrefKey = "AndroidPackageVersion";

class HostRoadTest : public BootFixture {
protected:
    // A version file at base/<root>/Android/<app version>/PackageManifest_DefaultPackage.version.
    void PutVersionFile(const std::string& root, const std::string& appVersion, const std::string& body) {
        auto folder = cdnRoot.Path() / root / "Android" / appVersion;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "PackageManifest_DefaultPackage.version", std::ios::binary) << body;
    }
    testsupport::CdnServer& Cdn() {
        if (!cdn) cdn = std::make_unique<testsupport::CdnServer>(cdnRoot.Path());
        return *cdn;
    }
    Settings HostMode() {
        Settings s;
        s.playMode = 2;
        s.hostServerIP = Cdn().BaseUrl();
        // Package files are never reached in these tests.
        s.backupHostServerIP = Cdn().BaseUrl();
        return s;
    }
    static std::string VersionAnswer(const std::string& appVersion, bool isRelease) {
        return "{\"appVersion\":\"" + appVersion + "\",\"isRelease\":" + (isRelease ? "true" : "false") + "}";
    }
    // Runs until the version file has been asked for and the answer has had time to arrive.
    void RunUntilFetched(const std::string& root, const std::string& appVersion, const std::string& text) {
        ASSERT_TRUE(RunUntil([&] { return prefs->GetString(kPrefKey) == text; }))
            << "the version file of " << root << "/" << appVersion << " was not stored";
    }

    testsupport::TempDir cdnRoot{"aot-boot-cdn"};
    std::unique_ptr<testsupport::CdnServer> cdn;
};

TEST_F(HostRoadTest, CreationFixesFrameRateAndBackgroundAndRecordsTheInstance) {
    auto* boot = CreateBoot(HostMode());
    EXPECT_EQ(Boot::instance.Get(), boot);
    EXPECT_EQ(platform::engine::Application::targetFrameRate, 30);
    EXPECT_FALSE(platform::engine::Application::runInBackground);
    // Nothing is asked before the first frame.
    EXPECT_TRUE(host->Calls().empty());
    // The gated log was closed at its first use: nothing of Boot's own lines is printed.
    EXPECT_FALSE(console.Contains("releasePackage default is False"));
}

TEST_F(HostRoadTest, HostModeFirstAsksForTheRemoteVersion) {
    CreateBoot(HostMode());
    RunFrames(1);
    ASSERT_EQ(host->Args().size(), 1u);
    EXPECT_EQ(host->Args()[0], R"({"Index":"-1","API":"app.api.remote.version","Data":""})");
    EXPECT_EQ(host->Calls()[0].method, "unity_call_native");
    EXPECT_EQ(Boot::cdnRootPath, "debug");
    EXPECT_TRUE(AOT::Utils::AppConfig::isDebug());
}

TEST_F(HostRoadTest, StoredVersionStartsAtOnceAndTheFetchedOneIsKeptForNextTime) {
    PutVersionFile("debug", "1.0.0", "B");
    prefs->SetString(kPrefKey, "A");
    CreateBoot(HostMode());
    RunFrames(1);
    Answer(kRemoteVersion, VersionAnswer("1.0.0", false));
    RunFrames(1);
    // Base information is asked for before the fetch has even started.
    EXPECT_EQ(ReceivedApis(), (std::vector<std::string>{kRemoteVersion, kBaseInfo}));
    EXPECT_EQ(Boot::PackageVersion, "A");
    RunUntilFetched("debug", "1.0.0", "B");
    EXPECT_EQ(Boot::PackageVersion, "A");
    EXPECT_EQ(CountReceived(kBaseInfo), 1u);
}

TEST_F(HostRoadTest, WithNothingStoredTheFetchedVersionIsUsedLineBreakIncluded) {
    PutVersionFile("debug", "1.0.0", "B\n");
    CreateBoot(HostMode());
    RunFrames(1);
    Answer(kRemoteVersion, VersionAnswer("1.0.0", false));
    RunFrames(1);
    EXPECT_EQ(ReceivedApis(), std::vector<std::string>{kRemoteVersion});
    ASSERT_TRUE(RunUntil([&] { return CountReceived(kBaseInfo) == 1; }));
    EXPECT_EQ(prefs->GetString(kPrefKey), "B\n");
    EXPECT_EQ(Boot::PackageVersion, "B\n");
    EXPECT_EQ(ReceivedApis(), (std::vector<std::string>{kRemoteVersion, kBaseInfo}));
}

TEST_F(HostRoadTest, RemoteVersionAnswerChoosesRootFolderReleaseFlagAndDebugFlag) {
    struct Case {
        bool isRelease;
        const char* root;
    };
    for (const Case c : {Case{true, "release"}, Case{false, "debug"}}) {
        SCOPED_TRACE(c.root);
        PutVersionFile("release", "2.0.0", "R");
        PutVersionFile("debug", "2.0.0", "D");
        prefs = std::make_shared<platform::prefs::MemoryPrefs>();
        context->SetPrefs(prefs);
        host->ClearCalls();
        // The scene says the opposite; the host's answer wins.
        auto settings = HostMode();
        settings.releasePackage = !c.isRelease;
        settings.appVersion = "1.0.0";
        auto* boot = CreateBoot(settings);
        RunFrames(1);
        Answer(kRemoteVersion, VersionAnswer("2.0.0", c.isRelease));
        RunFrames(1);
        EXPECT_EQ(Boot::cdnRootPath, c.root);
        EXPECT_EQ(boot->releasePackage, c.isRelease);
        EXPECT_EQ(AOT::Utils::AppConfig::isDebug(), !c.isRelease);
        EXPECT_EQ(boot->appVersion, "2.0.0");
        ASSERT_TRUE(RunUntil([&] { return CountReceived(kBaseInfo) == 1; }));
        EXPECT_EQ(Boot::PackageVersion, c.isRelease ? "R" : "D");
        platform::engine::Destroy(boot->gameObject());
        RunFrames(1);
        ResetBootState();
    }
}

TEST_F(HostRoadTest, FailedFetchWithAStoredVersionGoesOnWithIt) {
    prefs->SetString(kPrefKey, "A");
    CreateBoot(HostMode());
    RunFrames(1);
    Answer(kRemoteVersion, VersionAnswer("9.9.9", false));
    RunFrames(1);
    EXPECT_EQ(ReceivedApis(), (std::vector<std::string>{kRemoteVersion, kBaseInfo}));
    ASSERT_TRUE(RunUntil([&] { return Cdn().RequestsFor("PackageManifest_DefaultPackage.version") >= 1; }));
    RunFrames(60);
    EXPECT_EQ(prefs->GetString(kPrefKey), "A");
    EXPECT_EQ(Boot::PackageVersion, "A");
    EXPECT_EQ(CountReceived(kBaseInfo), 1u);
}

TEST_F(HostRoadTest, FailedFetchWithNothingStoredStopsTheRun) {
    CreateBoot(HostMode());
    RunFrames(1);
    Answer(kRemoteVersion, VersionAnswer("9.9.9", false));
    ASSERT_TRUE(RunUntil([&] { return Cdn().RequestsFor("PackageManifest_DefaultPackage.version") >= 1; }));
    RunFrames(60);
    EXPECT_EQ(ReceivedApis(), std::vector<std::string>{kRemoteVersion});
    EXPECT_FALSE(Boot::PackageVersion);
    EXPECT_EQ(WindowCount(), 0u);
    EXPECT_FALSE(prefs->HasKey(kPrefKey));
    // The error line goes through the closed gated log.
    EXPECT_TRUE(console.Messages(platform::console::LogLevel::Error).empty());
}

TEST_F(HostRoadTest, EmptyRemoteVersionAnswerLeavesTheRunWaiting) {
    PutVersionFile("debug", "1.0.0", "B");
    auto* boot = CreateBoot(HostMode());
    RunFrames(1);
    Answer(kRemoteVersion, "");
    RunFrames(30);
    EXPECT_EQ(ReceivedApis(), std::vector<std::string>{kRemoteVersion});
    EXPECT_EQ(Cdn().RequestsFor("PackageManifest_DefaultPackage.version"), 0);
    EXPECT_EQ(boot->appVersion, "1.0.0");
}

TEST_F(HostRoadTest, VersionAddressHasAnEmptySegmentWithoutAppVersion) {
    // ".../Android//PackageManifest_DefaultPackage.version": a folder named "" does not
    // exist, so the server is asked for the file at the platform folder itself.
    auto folder = cdnRoot.Path() / "debug" / "Android";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "PackageManifest_DefaultPackage.version") << "E";
    UseNoHost();
    auto settings = HostMode();
    settings.appVersion.reset();
    CreateBoot(settings);
    RunFrames(1);
    ASSERT_TRUE(RunUntil([&] { return prefs->GetString(kPrefKey) == "E"; }));
    EXPECT_EQ(Boot::PackageVersion, "E");
}

// Play modes other than host mode never ask the host anything at start-up.
TEST_F(HostRoadTest, PlayModesThatStartNothing) {
    for (int mode : {3, 4, 99, -1, 2147483647}) {
        SCOPED_TRACE(mode);
        Settings settings;
        settings.playMode = mode;
        auto* boot = CreateBoot(settings);
        RunFrames(30);
        EXPECT_TRUE(host->Calls().empty());
        EXPECT_EQ(WindowCount(), 0u);
        platform::engine::Destroy(boot->gameObject());
        RunFrames(1);
    }
}

}  // namespace
}  // namespace boottest
