#pragma once
// Both patch runs of a load sequence, driven as the launcher drives them, against packages
// that the package builder made from the demo content and that cdn-serve serves, on the fake
// clock. Network time-outs are real time, so the limits of the waits are real time too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/EventDefine/UserEventDefine.h"
#include "Scripts/AOT/Utils/AppConfig.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/PackageManifest.h"
#include "platform/code/MetadataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineHost.h"
#include "platform/events/EventBus.h"
#include "platform/http/TransferDriver.h"
#include "tests/support/CdnServer.h"
#include "tests/support/Files.h"
#include "tests/support/PatchFixture.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace flowtest {

namespace fs = std::filesystem;
using patchtest::PatchOperationProbe;
using patchtest::Seen;
using platform::assets::AssetManager;
using platform::assets::EPlayMode;

inline constexpr const char* kAppVersion = "1.0.0";
inline constexpr const char* kVersion = "1.0";
inline constexpr const char* kCode = "DefaultPackage";
inline constexpr const char* kResources = "ResourcePackage";

inline fs::path DemoDir() { return AOT_DEMO_DIR; }

class PatchFlowTest : public platform::engine::testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        using platform::engine::Application;
        Application::dataPath = (_dir / "data").string();
        Application::streamingAssetsPath = (_dir / "streaming").string();
        Application::persistentDataPath = (_dir / "persistent").string();
        fs::create_directories(CdnFolder());

        Publish(kCode, kVersion, DemoDir() / kCode);
        Publish(kResources, kVersion, DemoDir() / kResources);
        server = std::make_unique<testsupport::CdnServer>(_dir / "cdn");

        // Inactive: the component's own start sequence is not what these tests drive.
        auto* object = platform::engine::GameObject::Create("Boot");
        object->SetActive(false);
        boot = object->AddComponent<Boot>();
        Boot::instance = boot;
        boot->hostServerIP = server->BaseUrl();
        boot->backupHostServerIP = server->BaseUrl();
        boot->appVersion = kAppVersion;
        boot->PlayMode = EPlayMode::HostPlayMode;
        boot->releasePackage = false;
        Boot::cdnRootPath = "release";
        Boot::PackageVersion = kVersion;
        Boot::IS_REAL_PHONE = false;
        AOT::Utils::AppConfig::SetDebug(true);
        // Supplemented metadata lasts for the process; each test starts as a fresh process would.
        platform::code::MetadataLoader::Reset();
    }

    void TearDown() override {
        // Routines of the nodes end before the operations that own the nodes.
        PlayerFixture::TearDown();
        operations.clear();
        events.reset();
        Boot::instance = {};
        Boot::PackageVersion.reset();
        Boot::cdnRootPath.reset();
        Boot::IS_REAL_PHONE = false;
        server.reset();
    }

    // Where the package files of this app version lie on the CDN.
    fs::path CdnFolder() const { return _dir / "cdn" / "release" / "Android" / kAppVersion; }

    // Builds `package` of `version` from `source` into the CDN folder.
    platform::assets::PackageManifest Publish(const std::string& package, const std::string& version,
                                              const fs::path& source) {
        std::vector<std::string> args{"--package", package,    "--pipeline",    Pipeline(package), "--version",
                                      version,     "--source", source.string(), "--out",           CdnFolder().string()};
        if (package == kResources) {
            // The hand-over's template goes through the program's scrambled-bundle stream.
            args.push_back("--encrypt");
            args.push_back("HotUpdatePrefab*");
        }
        auto run = testsupport::RunProcess(std::string(AOT_BINARY_DIR) + "/tools/package-builder", args);
        EXPECT_EQ(run.exitCode, 0) << run.Output();
        return Manifest(package, version);
    }

    platform::assets::PackageManifest Manifest(const std::string& package, const std::string& version = kVersion) const {
        return platform::assets::PackageManifest::Parse(
            testsupport::ReadFile(CdnFolder() / platform::assets::ManifestFileName(package, version)), package, version);
    }
    // The stored name of the file holding `location`.
    std::string FileOf(const std::string& package, const std::string& location) const {
        auto manifest = Manifest(package);
        const auto* file = manifest.FileOfAsset(location);
        return file ? file->FileName : std::string();
    }
    std::int64_t TotalBytes(const std::string& package) const {
        std::int64_t total = 0;
        for (const auto& file : Manifest(package).Files) total += file.FileSize;
        return total;
    }

    static std::string Pipeline(const std::string& package) {
        return package == kCode ? "RawFileBuildPipeline" : "BuiltinBuildPipeline";
    }

    // A load sequence begins: event bus, routine host and manager destroyed and initialised
    // again, in this order, the manager's time slice set, the recorder listening anew.
    void NewLoadSequence() {
        events.reset();
        platform::services::Context::Restart(platform::services::Context::kLoadSequence);
        AssetManager::SetOperationSystemMaxTimeSlice(30);
        events = std::make_unique<patchtest::PatchEvents>();
    }

    // Starts the patch operation of `package` in the manager, as the load sequence does.
    PatchOperationProbe& StartRun(const std::string& package, std::optional<std::string> version = kVersion) {
        std::optional<std::string> dir;
        if (localBaseResDir) dir = *localBaseResDir + "/" + package;
        auto operation = std::make_shared<PatchOperationProbe>(package, Pipeline(package), EPlayMode::HostPlayMode,
                                                               std::move(version), std::move(dir));
        operations.push_back(operation);
        AssetManager::StartOperation(operation);
        return *operation;
    }

    // Runs frames until `done` holds; between frames the transfers get the socket wait that the
    // frame loop's idle waiter would give them.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            platform::engine::Player::RunFrame();
            platform::http::TransferDriver::Instance().Wait(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Runs `seconds` of fake time, frame by frame.
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds / platform::engine::Player::FrameSeconds()) + 1;
        for (int i = 0; i < frames; ++i) {
            platform::engine::Player::RunFrame();
            platform::http::TransferDriver::Instance().Wait(std::chrono::milliseconds(1));
        }
    }

    std::size_t Count(const std::string& kind) const { return events->Of(kind).size(); }
    bool Sent(const Seen& seen) const {
        return std::find(events->all.begin(), events->all.end(), seen) != events->all.end();
    }

    // The run of `operation` to its end, confirming each report of files to download as the
    // window's button does.
    void RunToEnd(PatchOperationProbe& operation) {
        ASSERT_TRUE(RunUntil([&] {
            if (!events->all.empty() && events->all.back().kind == "found" &&
                operation.Machine().CurrentNode() == "FsmCreatePackageDownloader")
                UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
            return operation.IsDone();
        })) << "the run stopped in "
            << operation.Machine().CurrentNode();
    }

    // The lines the demo game wrote on taking the hand-over.
    std::size_t HandOvers() const {
        std::size_t count = 0;
        for (const auto& line : console.Messages())
            if (line.rfind("AotToHotUpdate ", 0) == 0) ++count;
        return count;
    }
    bool WaitForHandOver() {
        const std::size_t before = HandOvers();
        return RunUntil([&] { return HandOvers() > before; });
    }

    // A whole load sequence: the code package's run, then the asset package's run, then the
    // hand-over (the demo game's line).
    void RunLoadSequence() {
        const std::size_t before = HandOvers();
        NewLoadSequence();
        RunToEnd(StartRun(kCode));
        RunToEnd(StartRun(kResources));
        ASSERT_TRUE(RunUntil([&] { return HandOvers() > before; })) << "the demo game did not take the hand-over";
    }

    // The events of a run, without the progress reports (checked on their own).
    std::vector<Seen> WithoutProgress() const {
        std::vector<Seen> out;
        for (const auto& s : events->all)
            if (s.kind != "progress") out.push_back(s);
        return out;
    }

    // The events of a run from its start to the downloader's report, the same in every run
    // without faults: `files` and `bytes` are what the downloader found.
    static std::vector<Seen> UpToTheDownloader(std::int64_t files, std::int64_t bytes) {
        return {
            {"state", "初始化", "init"},
            {"step", "Initialize", "2_0"},
            {"step", "初始化Initialz成功", "2_0_1"},
            {"state", "获取最新的资源版本!", ""},
            {"state", "更新资源清单!", ""},
            {"state", "移动Native预下载资源到Zov目录!", ""},
            {"step", "创建补丁下载器", "2_3"},
            {"state", "创建补丁下载器!", ""},
            {"step", "发现补丁需要更新,补丁数量:" + std::to_string(files) + ",补丁大小：" + std::to_string(bytes),
             "2_3_1"},
        };
    }

    static std::vector<Seen> Concat(std::vector<Seen> a, const std::vector<Seen>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    testsupport::TempDir _dir{"aot-patchflow"};
    std::unique_ptr<testsupport::CdnServer> server;
    Boot* boot = nullptr;
    // The host's base folder of pre-downloaded files; none unless a test sets it.
    std::optional<std::string> localBaseResDir;
    std::unique_ptr<patchtest::PatchEvents> events;
    std::vector<std::shared_ptr<PatchOperationProbe>> operations;
};

}  // namespace flowtest
