/*
 * Checks the platform answers, the debug flag and the constant keys that launcher code reads. The
 * tests call the utilities directly, without a fixture. The debug flag is the only state a test
 * changes, and that test sets it back to false at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scripts/AOT/Constant/AotConstant.h"
#include "Scripts/AOT/Constant/TimeConstant.h"
#include "Scripts/AOT/Utils/AotNativeApi.h"
#include "Scripts/AOT/Utils/AppConfig.h"
#include "Scripts/AOT/Utils/PlatformUtils.h"

using namespace AOT::Utils;
using namespace AOT::Constant;

namespace {

TEST(LauncherUtils, BuiltForAndroid) {
    EXPECT_EQ(PlatformUtils::getPlatformName(), "Android");
    EXPECT_TRUE(PlatformUtils::IsAndroid());
    // One true answer among these makes the whole condition true, so Android must exclude the
    // editor and both package kinds too.
    EXPECT_FALSE(PlatformUtils::IsiOS() || PlatformUtils::IsPC() || PlatformUtils::IsWebGL() ||
                 PlatformUtils::IsEditor() || PlatformUtils::IsReleasePackage() ||
                 PlatformUtils::IsDebugPackage());
    // The platform segment of the version file's address.
    std::string address = std::string("http://cdn") + "/" + "release" + "/" +
                          PlatformUtils::getPlatformName() + "/" + "1.0" + "/" +
                          "PackageManifest_DefaultPackage.version";
    EXPECT_EQ(address, "http://cdn/release/Android/1.0/PackageManifest_DefaultPackage.version");
}

TEST(LauncherUtils, DebugFlagFollowsTheLastSet) {
    // The flag has to start out false, so no earlier test in this process may leave it on.
    EXPECT_FALSE(AppConfig::isDebug());
    AppConfig::SetDebug(true);
    EXPECT_TRUE(AppConfig::isDebug());
    AppConfig::SetDebug(false);
    EXPECT_FALSE(AppConfig::isDebug());
}

TEST(LauncherUtils, ConstantsAndApiKeys) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(AotConstant::ANDROID_PACKAGE_VERSION, "AndroidPackageVersion");
    EXPECT_EQ(TimeConstant::TIME_OVER, 20.0f);
    EXPECT_STREQ(AotNativeApi::APP_API_REMOTE_VERSION, "app.api.remote.version");
    EXPECT_STREQ(AotNativeApi::APP_API_DOWNLOAD_STATUS, "app.api.download.status");
    EXPECT_STREQ(AotNativeApi::APP_API_RESIMPORTER_STATUS, "app.api.resImporter.status");
    EXPECT_STREQ(AotNativeApi::APP_SYS_KIBANA_LOG, "app.sys.kibana.log");
    EXPECT_STREQ(AotNativeApi::APP_API_MOD_BASE_INFO, "app.api.modBaseInfo");
}

}  // namespace
