#include <gtest/gtest.h>

#include <string>

#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/Utils/AotNativeApi.h"
#include "Scripts/AOT/bean/AotToHotUpdateBean.h"
#include "Scripts/AOT/bean/AppVersionModeBean.h"
#include "Scripts/AOT/bean/DownLoadBean.h"
#include "Scripts/AOT/bean/PatchModeBasenInfo.h"
#include "Scripts/AOT/bean/PatchNativeToUnityData.h"
#include "Scripts/AOT/bean/ResourceImporterBean.h"
#include "Scripts/AOT/bean/patchUnitySnoLogMessage.h"
#include "Scripts/AOT/bean/patchUntiyToNative.h"
#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"

using namespace AOT::bean;
using AOT::Utils::AotNativeApi;

namespace {

constexpr const char* kFoundTwelveFiles =
    R"({"step":3,"msg":"","TotalCount":12,"totalSizeMB":"35.2","CurrentDownloadCount":0,)"
    R"("TotalDownloadCount":0,"currentSizeMB":"","init":false})";

DownLoadBean FoundTwelveFiles() {
    DownLoadBean bean;
    bean.step = DownLoadBean::STEP_FOUND_UPDATE_FILES;
    bean.TotalCount = 12;
    bean.totalSizeMB = "35.2";
    return bean;
}

TEST(BeanWrite, RemoteVersionRequestLine) {
    patchUntiyToNative request;
    request.Index = "-1";
    request.API = AotNativeApi::APP_API_REMOTE_VERSION;
    request.Data = "";
    EXPECT_EQ(request.SaveToString(), R"({"Index":"-1","API":"app.api.remote.version","Data":""})");
    request.Data.reset();
    EXPECT_EQ(request.SaveToString(), R"({"Index":"-1","API":"app.api.remote.version","Data":""})");
}

TEST(BeanWrite, StatusOfTwelveFilesFound) { EXPECT_EQ(FoundTwelveFiles().SaveToString(), kFoundTwelveFiles); }

TEST(BeanWrite, EnvelopeCarriesInnerTextEscaped) {
    patchUntiyToNative envelope;
    envelope.Index = "-1";
    envelope.API = AotNativeApi::APP_API_DOWNLOAD_STATUS;
    envelope.Data = FoundTwelveFiles().SaveToString();
    EXPECT_EQ(envelope.SaveToString(),
              R"({"Index":"-1","API":"app.api.download.status","Data":"{\"step\":3,\"msg\":\"\",\"TotalCount\":12,)"
              R"(\"totalSizeMB\":\"35.2\",\"CurrentDownloadCount\":0,\"TotalDownloadCount\":0,)"
              R"(\"currentSizeMB\":\"\",\"init\":false}"})");
    // The host reads the inner text back unchanged.
    auto back = patchUntiyToNative::CreateFromJSON(envelope.SaveToString());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Data, kFoundTwelveFiles);
}

TEST(BeanWrite, StepLogLine) {
    patchUnitySnoLogMessage line;
    line.eventtype = "game_unity";
    line.logtype = "unityLoad";
    line.sno = patchUnitySnoLogMessage::Step_FsmCreateDownloader;
    line.time = "1700000000";
    line.extra = "创建补丁下载器";
    EXPECT_EQ(line.SaveToString(), R"({"eventtype":"game_unity","logtype":"unityLoad","sno":"2_3","time":"1700000000",)"
                                   R"("extra":"创建补丁下载器"})");
}

TEST(BeanWrite, Int64BeyondTwoToThe31) {
    ResourceImporterBean bean;
    bean.step = ResourceImporterBean::STEP_PATCH_IMPORTER_START_UPDATE;
    bean.msg = "资源导入中";
    bean.totalDownloadCount = 3;
    bean.currentDownloadCount = 1;
    bean.totalDownloadBytes = 5000000000;
    bean.currentDownloadBytes = 2147483648;
    EXPECT_EQ(bean.SaveToString(), R"({"step":2,"msg":"资源导入中","totalDownloadCount":3,"currentDownloadCount":1,)"
                                   R"("totalDownloadBytes":5000000000,"currentDownloadBytes":2147483648})");
}

TEST(BeanWrite, OtherRecordsInDeclarationOrder) {
    AotToHotUpdateBean handOver;
    handOver.debug = true;
    handOver.appVersion = "1.0.3";
    EXPECT_EQ(handOver.SaveToString(), R"({"debug":true,"appVersion":"1.0.3"})");
    EXPECT_EQ(PatchModeBasenInfo{}.SaveToString(), R"({"packageVersion":"","localBaseResDir":"","localBundlesDir":""})");
    EXPECT_EQ(AppVersionModeBean{}.SaveToString(), R"({"appVersion":"","isRelease":false})");
    EXPECT_EQ(PatchNativeToUnityData{}.SaveToString(), R"({"Index":"","API":"","Result":""})");
}

TEST(BeanRead, EnvelopeFromHostIgnoresExtraMember) {
    platform::console::ConsoleCapture console;
    auto envelope = PatchNativeToUnityData::CreateFromJSON(
        R"({"Index":"-1","API":"app.api.remote.version","Result":"{\"appVersion\":\"1.2\",\"isRelease\":true}",)"
        R"("extra":"x"})");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->Index, "-1");
    EXPECT_EQ(envelope->API, AotNativeApi::APP_API_REMOTE_VERSION);
    auto answer = AppVersionModeBean::CreateFromJSON(*envelope->Result);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->appVersion, "1.2");
    EXPECT_TRUE(answer->isRelease);
    EXPECT_TRUE(console.Entries().empty());
}

TEST(BeanRead, EmptyObjectAndEmptyText) {
    auto bean = DownLoadBean::CreateFromJSON("{}");
    ASSERT_TRUE(bean);
    EXPECT_EQ(bean->step, 0);
    EXPECT_FALSE(bean->msg.has_value());
    EXPECT_FALSE(bean->totalSizeMB.has_value());
    EXPECT_FALSE(bean->init);
    EXPECT_FALSE(DownLoadBean::CreateFromJSON("").has_value());
    EXPECT_FALSE(PatchModeBasenInfo::CreateFromJSON("").has_value());
}

TEST(BeanRead, HostReplyWithStepAsTextKeepsZeroAndWarns) {
    platform::console::ConsoleCapture console;
    auto reply = DownLoadBean::CreateFromJSON(R"({"step":"3","msg":null})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->step, 0);
    EXPECT_FALSE(reply->msg.has_value());
    EXPECT_EQ(console.Messages(platform::console::LogLevel::Warning),
              std::vector<std::string>{R"(JSON member "step" ignored: expected an int32, found a string)"});
}

TEST(BeanRead, TextThatIsNoObjectFails) {
    EXPECT_THROW(PatchNativeToUnityData::CreateFromJSON("not json"), platform::SerializationException);
    EXPECT_THROW(PatchModeBasenInfo::CreateFromJSON(R"(["packageVersion"])"), platform::SerializationException);
}

TEST(BeanConstants, StepValues) {
    EXPECT_EQ(DownLoadBean::STEP_INITIALIZE_FAILED, 1);
    EXPECT_EQ(DownLoadBean::STEP_GET_REMOTE_VERSION_FAILED, 8);
    EXPECT_EQ(ResourceImporterBean::STEP_PATCH_IMPORTER_FAIL, 3);
    EXPECT_EQ(ResourceImporterBean::STEP_PATCH_IMPORTER_END, 3);
    EXPECT_EQ(ResourceImporterBean::STEP_ANDROID_LONG_TIME, 100);
    EXPECT_STREQ(patchUnitySnoLogMessage::Step_Initialize_Success, "2_0_1");
    EXPECT_STREQ(patchUnitySnoLogMessage::Step_FsmDownloadFiles_Success, "2_4_1");
    EXPECT_STREQ(patchUnitySnoLogMessage::Step_FsmPatchDone, "2_6");
}

}  // namespace
