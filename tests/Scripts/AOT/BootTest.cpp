#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/AOT/Boot.h"
#include "platform/engine/GameObject.h"
#include "tests/support/PlayerFixture.h"

namespace {

using BootTest = platform::engine::testing::PlayerFixture;

TEST_F(BootTest, SettingsStartWithTheirDefaults) {
    Boot boot;
    ASSERT_TRUE(boot.hostServerIP);
    ASSERT_TRUE(boot.backupHostServerIP);
    for (const std::string& address : {*boot.hostServerIP, *boot.backupHostServerIP}) {
        EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
        EXPECT_NE(address.back(), '/') << address;
    }
    EXPECT_NE(*boot.hostServerIP, *boot.backupHostServerIP);
    EXPECT_FALSE(boot.appVersion);
    EXPECT_FALSE(boot.releasePackage);
    EXPECT_EQ(boot.PlayMode, platform::assets::EPlayMode::EditorSimulateMode);
}

TEST_F(BootTest, PackagesTemplateAndAssemblyLists) {
    EXPECT_STREQ(Boot::dllPackageName, "DefaultPackage");
    EXPECT_STREQ(Boot::resourcePackageName, "ResourcePackage");
    EXPECT_STREQ(Boot::startPrefab, "HotUpdatePrefab");
    EXPECT_EQ(Boot::updateAssemblyNames(), std::vector<std::string>{"HotUpdate.dll"});
    EXPECT_EQ(Boot::AOTAssemblyNames(), (std::vector<std::string>{"mscorlib.dll", "System.dll", "System.Core.dll"}));
}

TEST_F(BootTest, InstanceReadsNullOnceTheComponentIsDestroyed) {
    auto* object = platform::engine::GameObject::Create("Boot");
    auto* boot = object->AddComponent<Boot>();
    Boot::instance = boot;
    EXPECT_EQ(Boot::instance.Get(), boot);
    platform::engine::Destroy(object);
    EXPECT_EQ(Boot::instance.Get(), nullptr);
    Boot::instance = {};
}

}  // namespace
