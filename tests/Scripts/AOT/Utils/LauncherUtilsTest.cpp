#include <gtest/gtest.h>

#include <string>

#include "Scripts/AOT/Utils/AppConfig.h"
#include "Scripts/AOT/Utils/PlatformUtils.h"

using namespace AOT::Utils;

namespace {

TEST(LauncherUtils, BuiltForAndroid) {
    EXPECT_EQ(PlatformUtils::getPlatformName(), "Android");
    EXPECT_TRUE(PlatformUtils::IsAndroid());
    EXPECT_FALSE(PlatformUtils::IsiOS() || PlatformUtils::IsPC() || PlatformUtils::IsWebGL() ||
                 PlatformUtils::IsEditor() || PlatformUtils::IsReleasePackage() || PlatformUtils::IsDebugPackage());
}

TEST(LauncherUtils, DebugFlagFollowsTheLastSet) {
    EXPECT_FALSE(AppConfig::isDebug());
    AppConfig::SetDebug(true);
    EXPECT_TRUE(AppConfig::isDebug());
    AppConfig::SetDebug(false);
    EXPECT_FALSE(AppConfig::isDebug());
}

}  // namespace
