#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmInitializePackage.h"
#include "platform/engine/GameObject.h"
#include "tests/support/PlayerFixture.h"

// Reaches the node's private address computation.
struct FsmInitializePackageTestPeer {
    static std::string Main(FsmInitializePackage& node) { return node.GetHostServerURL(); }
    static std::string Backup(FsmInitializePackage& node) { return node.GetHostServerURLBackUp(); }
};

namespace {

class BaseAddressTest : public platform::engine::testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        boot = platform::engine::GameObject::Create("Boot")->AddComponent<Boot>();
        Boot::instance = boot;
    }
    void TearDown() override {
        Boot::instance = {};
        Boot::cdnRootPath.reset();
        PlayerFixture::TearDown();
    }
    Boot* boot = nullptr;
    FsmInitializePackage node;
};

TEST_F(BaseAddressTest, AddressesFollowBootsSettingsOfTheMoment) {
    struct Case {
        const char* name;
        std::optional<std::string> host, backup, root, appVersion;
        const char* main;
        const char* fallback;
    };
    const Case cases[] = {
        {"release on Android", "https://a.example", "https://b.example", "release", "1.2.0",
         "https://a.example/release/Android/1.2.0", "https://b.example/release/Android/1.2.0"},
        {"debug", "https://a.example", "https://b.example", "debug", "7", "https://a.example/debug/Android/7",
         "https://b.example/debug/Android/7"},
        {"no appVersion ends with the platform folder", "https://a.example", "https://b.example", "debug", std::nullopt,
         "https://a.example/debug/Android/", "https://b.example/debug/Android/"},
        {"missing parts count as empty", std::nullopt, std::nullopt, std::nullopt, "", "//Android/", "//Android/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot->hostServerIP = c.host;
        boot->backupHostServerIP = c.backup;
        boot->appVersion = c.appVersion;
        Boot::cdnRootPath = c.root;
        EXPECT_EQ(FsmInitializePackageTestPeer::Main(node), c.main);
        EXPECT_EQ(FsmInitializePackageTestPeer::Backup(node), c.fallback);
    }
}

TEST_F(BaseAddressTest, WithoutBootOnlyTheFixedPartsRemain) {
    Boot::instance = {};
    Boot::cdnRootPath = "release";
    EXPECT_EQ(FsmInitializePackageTestPeer::Main(node), "/release/Android/");
}

}  // namespace
