#pragma once
// A fresh player on a fake clock with Boot's world around it: the in-memory host (or none),
// preferences in memory, temporary application folders, the built-in resources of the source
// tree, HTTP in the frame loop, and Boot's class state cleared. Boot is built the way the start
// scene builds it: settings applied right after construction, then created in the scene.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/ComponentTypes.h"
#include "Scripts/AOT/Utils/AppConfig.h"
#include "Scripts/AOT/bean/patchUntiyToNative.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/FrameLoop.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/MemoryHost.h"
#include "platform/bridge/NoHost.h"
#include "platform/bridge/SceneDispatcher.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RoutineHost.h"
#include "platform/engine/Scene.h"
#include "platform/events/EventBus.h"
#include "platform/http/TransferDriver.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempDir.h"

namespace boottest {

using platform::engine::GameObject;

// One outbound call as the host sees it: the envelope's API and Data.
struct HostMessage {
    std::string api;
    std::string data;
    bool operator==(const HostMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const HostMessage& m) { return os << m.api << " " << m.data; }

class BootFixture : public platform::engine::testing::PlayerFixture {
protected:
    platform::services::Settings ContextSettings() override {
        auto settings = PlayerFixture::ContextSettings();
        settings.prefs = prefs;
        settings.host = host;
        settings.services.frameLoop = true;
        return settings;
    }

    void SetUp() override {
        host->SetPoster([](std::function<void()> call) { platform::engine::Player::Post(std::move(call)); });
        host->SetDispatcher(platform::bridge::DeliverToScene);
        PlayerFixture::SetUp();
        ResetBootState();
        RegisterAotComponentTypes();
        platform::engine::Application::dataPath = (dirs / "data").string();
        platform::engine::Application::streamingAssetsPath = (dirs / "builtin").string();
        platform::engine::Application::persistentDataPath = (dirs / "persistent").string();
        std::filesystem::create_directories(dirs / "data");
        std::filesystem::create_directories(dirs / "builtin");
        std::filesystem::create_directories(dirs / "persistent");
        platform::engine::Resources::SetFolder(AOT_SOURCE_DIR "/resources");
    }

    void TearDown() override {
        PlayerFixture::TearDown();
        ResetBootState();
    }

    static void ResetBootState() {
        Boot::instance = {};
        Boot::IS_REAL_PHONE = false;
        Boot::PackageVersion.reset();
        Boot::cdnRootPath.reset();
        AOT::Utils::AppConfig::SetDebug(false);
    }

    // No host at all: every outbound call fails at its first step.
    void UseNoHost() { context->SetHost(std::make_shared<platform::bridge::NoHost>()); }

    struct Settings {
        int playMode = 2;
        bool releasePackage = false;
        std::optional<std::string> appVersion = "1.0.0";
        std::optional<std::string> hostServerIP;
        std::optional<std::string> backupHostServerIP;
    };

    // Boot in the scene, created (Awake) but before its first frame (Start).
    Boot* CreateBoot(const Settings& settings) {
        auto boot = std::make_unique<Boot>();
        boot->PlayMode = static_cast<platform::assets::EPlayMode>(settings.playMode);
        boot->releasePackage = settings.releasePackage;
        boot->appVersion = settings.appVersion;
        if (settings.hostServerIP) boot->hostServerIP = settings.hostServerIP;
        if (settings.backupHostServerIP) boot->backupHostServerIP = settings.backupHostServerIP;
        auto* object = GameObject::Create("Boot");
        return static_cast<Boot*>(object->AddComponent(std::move(boot)));
    }

    // Boot in web mode against a closed port, past its first frame: it asks the host nothing
    // and its patch runs go nowhere.
    Boot* CreateStartedWebBoot() {
        Settings settings;
        settings.playMode = 3;
        settings.hostServerIP = "http://127.0.0.1:1";
        settings.backupHostServerIP = "http://127.0.0.1:1";
        Boot* created = CreateBoot(settings);
        RunFrames(1);
        return created;
    }

    // Runs frames until `done` holds; between frames the network gets a moment, since the
    // fake clock does not wait. False when `maxFrames` pass first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            platform::engine::Player::RunFrame();
            if (platform::http::TransferDriver::Instance().ActiveTransfers() > 0)
                platform::http::TransferDriver::Instance().Wait(std::chrono::milliseconds(5));
        }
        return done();
    }

    // The host's inbound call of Boot's NativeMessage, delivered between frames.
    void Answer(const std::string& api, const std::string& result, const std::string& index = "-1") {
        host->Inject("Boot", "NativeMessage", Envelope(api, result, index));
    }
    static std::string Envelope(const std::string& api, const std::string& result, const std::string& index = "-1");

    // Every message the host has received, in order.
    std::vector<HostMessage> Received() const {
        std::vector<HostMessage> out;
        for (const auto& arg : host->Args()) {
            auto envelope = AOT::bean::patchUntiyToNative::CreateFromJSON(arg);
            out.push_back({envelope ? envelope->API.value_or("") : "?", envelope ? envelope->Data.value_or("") : arg});
        }
        return out;
    }
    std::vector<std::string> ReceivedApis() const {
        std::vector<std::string> out;
        for (const auto& m : Received()) out.push_back(m.api);
        return out;
    }
    std::size_t CountReceived(const std::string& api) const {
        std::size_t n = 0;
        for (const auto& m : Received()) n += m.api == api;
        return n;
    }

    // Patch windows instantiated so far (alive).
    static std::size_t WindowCount() {
        std::size_t n = 0;
        for (auto* root : platform::engine::Scene::Roots()) n += root->name() == "PatchWindow(Clone)";
        return n;
    }

    testsupport::TempDir dirs{"aot-boot"};
    std::shared_ptr<platform::prefs::MemoryPrefs> prefs = std::make_shared<platform::prefs::MemoryPrefs>();
    std::shared_ptr<platform::bridge::MemoryHost> host = std::make_shared<platform::bridge::MemoryHost>();
};

inline std::string BootFixture::Envelope(const std::string& api, const std::string& result, const std::string& index) {
    std::string out = "{\"Index\":";
    auto quote = [](const std::string& text) {
        std::string q = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') q += '\\';
            q += c;
        }
        return q + "\"";
    };
    return out + quote(index) + ",\"API\":" + quote(api) + ",\"Result\":" + quote(result) + "}";
}

}  // namespace boottest
