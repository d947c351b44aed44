// Values that become part of a request address and hold a control character are refused by
// name, before any request: the application version (from the host or the scene), a package
// version (stored or from the version file) and the CDN base addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/BootFixture.h"
#include "tests/support/CdnServer.h"

namespace boottest {
namespace {

constexpr const char* kRemoteVersion = "app.api.remote.version";
// The name under which stored preferences carry the package version: written out, not taken
// from the code, so that a change of it shows here.
constexpr const char* kPrefKey = "AndroidPackageVersion";
const std::string kNul(1, '\0');

class RefusedInputTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        auto folder = cdnRoot.Path() / "debug" / "Android" / "1.0.0";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "PackageManifest_DefaultPackage.version", std::ios::binary) << "v1";
        cdn = std::make_unique<testsupport::CdnServer>(cdnRoot.Path());
    }
    Settings HostMode() const {
        Settings s;
        s.hostServerIP = cdn->BaseUrl();
        s.backupHostServerIP = cdn->BaseUrl();
        return s;
    }
    // The host answers with `appVersion` (JSON text, escapes allowed) and, once asked, with
    // base information; then the launcher has time to make whatever request it would make.
    void Start(const Settings& settings, const std::string& appVersionJson) {
        CreateBoot(settings);
        RunFrames(1);
        Answer(kRemoteVersion, "{\"appVersion\":\"" + appVersionJson + "\",\"isRelease\":false}");
        RunUntil([&] { return CountReceived("app.api.modBaseInfo") > 0; }, 300);
        if (CountReceived("app.api.modBaseInfo") > 0) Answer("app.api.modBaseInfo", "{}");
        RunFrames(120);
    }
    // Requests the CDN has served, once none is in flight.
    long Requests() {
        for (int i = 0; i < 200 && cdn->GetStats().inFlight > 0; ++i) RunFrames(1);
        return cdn->GetStats().requests;
    }
    long VersionFetches() { return cdn->RequestsFor("PackageManifest_DefaultPackage.version"); }
    // A fresh start: new player, host, console capture and CDN, the same preferences.
    void Restart() {
        TearDown();
        console.Clear();
        host = std::make_shared<platform::bridge::MemoryHost>();
        SetUp();
    }
    bool Refused(const std::string& field) const {
        return console.Contains(field + " holds a control character: refused, no request is made");
    }

    testsupport::TempDir cdnRoot{"aot-boot-refused"};
    std::unique_ptr<testsupport::CdnServer> cdn;
};

TEST_F(RefusedInputTest, AnApplicationVersionWithAControlCharacterMakesNoRequest) {
    for (const char* appVersion : {"1.0.0\\u0000../../x", "1.0.0\\n", "1.0\\u007F"}) {
        SCOPED_TRACE(appVersion);
        Start(HostMode(), appVersion);
        EXPECT_TRUE(Refused("appVersion"));
        EXPECT_EQ(Requests(), 0);
        Restart();
    }
}

TEST_F(RefusedInputTest, AStoredVersionGoesOnAndTheInitialisationRefusesTheBadVersionToo) {
    prefs->SetString(kPrefKey, "v1");
    Start(HostMode(), "1.0.0\\u0000../../x");
    EXPECT_TRUE(Refused("appVersion"));
    EXPECT_EQ(Requests(), 0);
    // The host heard of the failed initialisation (step 1).
    bool initFailed = false;
    for (const auto& m : Received()) initFailed |= m.data.rfind("{\"step\":1,", 0) == 0;
    EXPECT_TRUE(initFailed);
}

TEST_F(RefusedInputTest, ABaseAddressWithAControlCharacterIsRefusedByName) {
    Settings primary = HostMode();
    primary.hostServerIP = cdn->BaseUrl() + kNul + ".example.invalid";
    Start(primary, "1.0.0");
    EXPECT_TRUE(Refused("hostServerIP"));
    EXPECT_EQ(Requests(), 0);
    Restart();

    // The version file comes from the primary address; the package files would use the backup.
    prefs->SetString(kPrefKey, "v1");
    Settings backup = HostMode();
    backup.backupHostServerIP = cdn->BaseUrl() + "\r\n";
    Start(backup, "1.0.0");
    EXPECT_TRUE(Refused("backupHostServerIP"));
    const long requests = Requests();
    EXPECT_EQ(requests, VersionFetches());
}

TEST_F(RefusedInputTest, APackageVersionWithAControlCharacterAsksForNoManifest) {
    for (const std::string& version : {"v1" + kNul + "../../x", std::string("v1\n")}) {
        prefs->SetString(kPrefKey, version);
        Start(HostMode(), "1.0.0");
        EXPECT_TRUE(Refused("packageVersion"));
        // Only the version file was fetched; the host heard of the failed manifest update (step 6).
        const long requests = Requests();
        EXPECT_EQ(requests, VersionFetches());
        bool manifestFailed = false;
        for (const auto& m : Received()) manifestFailed |= m.data.rfind("{\"step\":6,", 0) == 0;
        EXPECT_TRUE(manifestFailed);
        Restart();
    }
}

}  // namespace
}  // namespace boottest
