// Boot's side of the host bridge: the outbound call with its fallbacks when no host answers,
// and the inbound entry that turns the host's answers into the launcher's next steps.
#include <exception>

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/EventDefine/UserEventDefine.h"
#include "Scripts/AOT/Utils/AotNativeApi.h"
#include "Scripts/AOT/Utils/AppConfig.h"
#include "Scripts/AOT/Utils/DebugLogUtils.h"
#include "Scripts/AOT/bean/AppVersionModeBean.h"
#include "Scripts/AOT/bean/DownLoadBean.h"
#include "Scripts/AOT/bean/PatchNativeToUnityData.h"
#include "platform/bridge/Bridge.h"
#include "platform/console/Console.h"

using AOT::bean::AppVersionModeBean;
using AOT::bean::DownLoadBean;
using AOT::bean::PatchModeBasenInfo;
using AOT::bean::PatchNativeToUnityData;
using AOT::bean::patchUntiyToNative;
using AOT::Utils::AotNativeApi;

namespace {

constexpr const char* kHostMethod = "unity_call_native";

void Drop(const std::string& why) { platform::console::Console::LogError("NativeMessage: dropped a message: " + why); }

// The record that `json` holds; nullopt, with the message dropped, when it holds none or is
// not a JSON object.
template <class Record>
std::optional<Record> ReadOrDrop(const std::optional<std::string>& json, const char* what) {
    try {
        auto record = Record::CreateFromJSON(json.value_or(""));
        if (!record) Drop(std::string("no ") + what);
        return record;
    } catch (const std::exception& e) {
        Drop(std::string(what) + " is not a JSON object (" + e.what() + ")");
        return std::nullopt;
    }
}

}  // namespace

void Boot::SendAOTMessageToNative(const std::optional<patchUntiyToNative>& untiyToNative) {
    try {
        if (!untiyToNative) throw platform::NullReferenceException("No envelope to send.");
        // The class, its activity and the method are looked up anew on every call.
        platform::bridge::Bridge::CallActivity(kHostMethod, untiyToNative->SaveToString());
        return;
    } catch (const std::exception&) {
        // No host (or a failing one): go on by ourselves, without a log line.
    }
    if (!untiyToNative) return;
    const auto& api = untiyToNative->API;
    if (api == AotNativeApi::APP_API_MOD_BASE_INFO)
        RunBeginLoadMod();
    else if (api == AotNativeApi::APP_API_REMOTE_VERSION)
        StartHostPlayMode();
}

void Boot::NativeMessage(const std::string& msg) {
    std::optional<PatchNativeToUnityData> data;
    try {
        data = PatchNativeToUnityData::CreateFromJSON(msg);
    } catch (const std::exception& e) {
        Drop(std::string("not a JSON object (") + e.what() + ")");
        return;
    }
    if (!data) {
        Drop("empty");
        return;
    }
    if (data->Index != "-1") return;

    const auto& api = data->API;
    if (api == AotNativeApi::APP_API_DOWNLOAD_STATUS) {
        auto reply = ReadOrDrop<DownLoadBean>(data->Result, "status reply");
        if (!reply) return;
        const auto step = reply->step;
        if (step == DownLoadBean::STEP_INITIALIZE_FAILED)
            UserEventDefine::UserTryInitialize::SendEventMessage();
        else if (step == DownLoadBean::STEP_FOUND_UPDATE_FILES)
            UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
        else if (step == DownLoadBean::STEP_PACKAGE_VERSION_UPDATE_FAILED)
            UserEventDefine::UserTryUpdatePackageVersion::SendEventMessage();
        else if (step == DownLoadBean::STEP_PATCH_MANIFEST_UPDATE_FAILED)
            UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage();
        else if (step == DownLoadBean::STEP_WEBFILE_DOWNLOAD_FAILED)
            UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
        else if (step == DownLoadBean::STEP_GET_REMOTE_VERSION_FAILED)
            UserEventDefine::UserTryGetRemoteVersion::SendEventMessage();
    } else if (api == AotNativeApi::APP_API_MOD_BASE_INFO) {
        // The host has answered: set before the answer is read, whatever it holds.
        IS_REAL_PHONE = true;
        std::optional<PatchModeBasenInfo> info;
        try {
            info = PatchModeBasenInfo::CreateFromJSON(data->Result.value_or(""));
        } catch (const std::exception& e) {
            Drop(std::string("base information is not a JSON object (") + e.what() + ")");
            return;
        }
        ReceiveBaseModInfo(info);
    } else if (api == AotNativeApi::APP_API_REMOTE_VERSION) {
        AOT::Utils::DebugLogUtils::Log("获取端上的远程指定版本和运行模式: " + data->Result.value_or(""));
        if (!data->Result || data->Result->empty()) return;
        auto answer = ReadOrDrop<AppVersionModeBean>(data->Result, "remote version");
        if (!answer) return;
        appVersion = answer->appVersion;
        const std::string& root = answer->isRelease ? CDN_RELEASE : CDN_DEBUG;
        cdnRootPath = root;
        Boot* self = instance.Get();
        if (!self) self = this;
        self->releasePackage = root == CDN_RELEASE;
        AOT::Utils::AppConfig::SetDebug(!self->releasePackage);
        StartHostPlayMode();
    }
}
