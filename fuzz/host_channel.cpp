// The host channel's inbound side: bytes as the reader thread gets them from the pipe, cut into
// lines, each line read as a call, and each call's text handed to the launcher's entry,
// Boot::NativeMessage, as the player delivers it. Boot sits on an object that has been destroyed
// but not yet released (no frame runs): what an answer sets going, the load sequence and the
// version fetch, are routines, and a destroyed owner starts none, so no service is reset and no
// request is sent. Everything before that runs as in the player: reading the envelope and the
// answer, the dispatch by API, the state an answer sets, the user events of a status reply.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/Constant/AotConstant.h"
#include "Scripts/AOT/Utils/AotNativeApi.h"
#include "Scripts/AOT/bean/AppVersionModeBean.h"
#include "Scripts/AOT/bean/PatchNativeToUnityData.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/ChannelMessages.h"
#include "platform/bridge/LineReader.h"
#include "platform/bridge/NoHost.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/events/EventBus.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using platform::bridge::InboundCall;
using platform::bridge::LineReader;

struct Split {
    std::vector<std::string> lines;
    std::size_t overlong = 0;
    bool operator==(const Split&) const = default;
};

// What the reader must hand over, computed from the whole stream at once.
Split Expected(std::string_view stream, std::size_t max) {
    Split out;
    auto take = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > max)
            ++out.overlong;
        else
            out.lines.emplace_back(line);
    };
    for (;;) {
        auto end = stream.find('\n');
        if (end == std::string_view::npos) break;
        take(stream.substr(0, end));
        stream.remove_prefix(end + 1);
    }
    if (!stream.empty()) take(stream);
    return out;
}

// Boot as the start scene makes it, on an object destroyed at once (see the top of the file).
Boot& TheBoot() {
    static Boot* boot = [] {
        platform::bridge::Bridge::SetHost(std::make_shared<platform::bridge::NoHost>());
        platform::events::EventBus::Initialize();
        auto* object = platform::engine::GameObject::Create("Boot");
        auto* component = static_cast<Boot*>(object->AddComponent(std::make_unique<Boot>()));
        component->PlayMode = platform::assets::EPlayMode::HostPlayMode;
        platform::engine::Destroy(object);
        return component;
    }();
    return *boot;
}

// One host text through the launcher's entry. An answer to "app.api.remote.version" that it
// takes must leave the root folder its release flag names.
void Deliver(std::string_view text) {
    Boot& boot = TheBoot();
    const std::string msg(text);
    fuzz::Expect([&] { boot.NativeMessage(msg); });
    fuzz::Check(platform::engine::RoutineRunner::RunningCount() == 0, "a host message set a routine going");

    std::optional<AOT::bean::PatchNativeToUnityData> envelope;
    try {
        envelope = AOT::bean::PatchNativeToUnityData::CreateFromJSON(msg);
    } catch (const platform::Exception&) {
        return;
    }
    if (!envelope || envelope->Index != "-1" || envelope->API != AOT::Utils::AotNativeApi::APP_API_REMOTE_VERSION ||
        !envelope->Result || envelope->Result->empty())
        return;
    std::optional<AOT::bean::AppVersionModeBean> answer;
    try {
        answer = AOT::bean::AppVersionModeBean::CreateFromJSON(*envelope->Result);
    } catch (const platform::Exception&) {
        return;
    }
    if (!answer) return;
    fuzz::Check(boot.appVersion == answer->appVersion, "the host's application version was not taken");
    fuzz::Check(Boot::cdnRootPath == (answer->isRelease ? "release" : "debug") &&
                    boot.releasePackage == answer->isRelease,
                "the root folder does not follow the host's release flag");
}

void ReadLine(std::string_view line) {
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;
    std::string error;
    auto call = platform::bridge::ReadInboundLine(line, error);
    if (!call) {
        fuzz::Check(!error.empty(), "a malformed line without a reason");
        return;
    }
    // A call that was read holds valid texts, so it can be written again and reads back the same.
    std::string written;
    try {
        written = platform::bridge::WriteInboundLine(*call);
    } catch (const platform::Exception& e) {
        fuzz::Finding(std::string("a call read from a line cannot be written: ") + e.what());
    }
    std::string again;
    auto back = platform::bridge::ReadInboundLine(written, again);
    fuzz::Check(back && *back == *call, "a call does not survive writing and reading");
    if (call->method == "NativeMessage") Deliver(call->arg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    static const bool installed = [] {
        platform::prefs::PlayerPrefs::SetStore(std::make_shared<platform::prefs::MemoryPrefs>());
        return true;
    }();
    (void)installed;
    if (size < 2) return 0;
    // Two bytes choose the line bound, the size of the pieces that the pipe delivers, and
    // whether a package version is stored from an earlier start.
    const std::size_t max = 8 + std::size_t{data[0]} * 8;
    const std::size_t piece = 1 + static_cast<std::size_t>(data[1] & 0x7f);
    const std::string_view stream = fuzz::Text(data + 2, size - 2);

    Boot::IS_REAL_PHONE = false;
    Boot::PackageVersion.reset();
    Boot::cdnRootPath.reset();
    const char* key = AOT::Constant::AotConstant::ANDROID_PACKAGE_VERSION;
    if (data[1] & 0x80)
        platform::prefs::PlayerPrefs::SetString(key, "1.0.0");
    else
        platform::prefs::PlayerPrefs::DeleteKey(key);

    Split got;
    LineReader reader(
        max, [&](std::string_view line) { got.lines.emplace_back(line); },
        [&](std::size_t bound) {
            fuzz::Check(bound == max, "an over-long line reported with another bound");
            ++got.overlong;
        });
    for (std::string_view rest = stream; !rest.empty();) {
        const std::size_t n = std::min(piece, rest.size());
        reader.Feed(rest.substr(0, n));
        rest.remove_prefix(n);
    }
    reader.Finish();
    fuzz::Check(got == Expected(stream, max), "the lines handed over differ from the lines of the stream");

    for (const std::string& line : got.lines) ReadLine(line);
    return 0;
}
