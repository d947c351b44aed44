// A second start over a 200 MiB cache: the launcher executable under host-sim, against
// cdn-serve, with every file of both packages cached by a first start, timed from spawn to
// the game's quit after the hand-over. start_ms is what a user waits; the waits of the patch
// flow (real time) are part of it, as they are of every start.
//
// BM_CachedDownloaderDecision times the manager alone on the same cache: initialisation,
// manifest update from the cache and the downloader's decision of what is missing, which is
// where a cached file is checked.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/assets/AssetManager.h"
#include "platform/assets/InitializeParameters.h"
#include "platform/assets/Services.h"
#include "platform/console/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/services/Context.h"
#include "tests/support/CdnServer.h"
#include "tests/support/Files.h"
#include "tests/support/LauncherRun.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::assets;
using platform::engine::Application;
using platform::engine::Player;
using Clock = std::chrono::steady_clock;

const std::string kBin = AOT_BINARY_DIR;
const std::string kVersion = "bench-1";
constexpr int kFillerFiles = 50;
constexpr std::size_t kFillerBytes = 4 << 20;  // 50 x 4 MiB: the cache holds 200 MiB and the demo

struct Remote final : RemoteAddressService {
    explicit Remote(std::string base) : base(std::move(base)) {}
    std::string GetRemoteMainURL(const std::string& fileName) override { return base + "/" + fileName; }
    std::string GetRemoteFallbackURL(const std::string& fileName) override { return base + "/" + fileName; }
    std::string base;
};

// The demo's packages, the code package with 200 MiB of raw files besides its libraries, on a
// CDN, and a launcher whose cache a first start has filled.
class CachedLauncher {
public:
    CachedLauncher() {
        const auto source = dir / "source";
        fs::copy(kBin + "/demo/DefaultPackage", source, fs::copy_options::recursive);
        for (int i = 0; i < kFillerFiles; ++i)
            testsupport::WriteFile(source / ("Level" + std::to_string(i) + ".bin"),
                                   testsupport::PatternBytes(kFillerBytes, static_cast<unsigned>(i + 1)));
        Pack("DefaultPackage", "RawFileBuildPipeline", source, {});
        Pack("ResourcePackage", "BuiltinBuildPipeline", kBin + "/demo/ResourcePackage",
             {"--encrypt", "HotUpdatePrefab.*"});
        cdn = std::make_unique<testsupport::CdnServer>(dir / "cdn");
        std::ofstream(dir / "scene.json")
            << "{\"objectName\":\"Boot\",\"Boot\":{\"PlayMode\":2,\"releasePackage\":false,\"appVersion\":\"1.0.0\","
            << "\"hostServerIP\":\"" << cdn->BaseUrl() << "\",\"backupHostServerIP\":\"" << cdn->BaseUrl() << "\"}}";
        auto first = Start();
        if (first.exitCode != 0) throw std::runtime_error("the first start failed: " + first.err);
    }

    fs::path Folder() const { return dir / "cdn" / "debug" / "Android" / "1.0.0"; }

    e2e::RunResult Start() {
        std::vector<std::string> command{kBin + "/tools/host-sim",
                                         "--confirm",
                                         "auto",
                                         "--",
                                         kBin + "/apps/aot-launcher",
                                         "--scene",
                                         (dir / "scene.json").string(),
                                         "--data",
                                         (dir / "data").string(),
                                         "--builtin",
                                         (dir / "builtin").string(),
                                         "--persistent",
                                         (dir / "persistent").string(),
                                         "--host",
                                         "stdio",
                                         "--ui",
                                         "lines",
                                         "--max-seconds",
                                         "60"};
        return e2e::RunLauncher(command, false, 120);
    }

    testsupport::TempDir dir{"aot-bench-cache"};
    std::unique_ptr<testsupport::CdnServer> cdn;

private:
    void Pack(const std::string& package, const std::string& pipeline, const fs::path& source,
              std::vector<std::string> extra) {
        std::vector<std::string> args{"--package", package,    "--pipeline",    pipeline, "--version",
                                      kVersion,    "--source", source.string(), "--out",  Folder().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto run = testsupport::RunProcess(kBin + "/tools/package-builder", args);
        if (!run.Succeeded()) throw std::runtime_error("package-builder failed: " + run.Output());
    }
};

CachedLauncher& Launcher() {
    static CachedLauncher launcher;
    return launcher;
}

void BM_SecondStart(benchmark::State& state) {
    auto& launcher = Launcher();
    double total = 0;
    for (auto _ : state) {
        auto begin = Clock::now();
        auto run = launcher.Start();
        double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        if (run.exitCode != 0 || run.err.find("AotToHotUpdate ") == std::string::npos) {
            state.SkipWithError(("the start did not hand over: " + run.err).c_str());
            break;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    if (total > 0) state.counters["start_ms"] = total / static_cast<double>(state.iterations()) * 1000;
}

void BM_CachedDownloaderDecision(benchmark::State& state) {
    auto& launcher = Launcher();
    Application::persistentDataPath = (launcher.dir / "persistent").string();
    Application::streamingAssetsPath = (launcher.dir / "builtin").string();
    Application::dataPath = (launcher.dir / "data").string();
    platform::console::ConsoleCapture quiet;
    double total = 0;
    for (auto _ : state) {
        platform::services::Context services({.services = {.assets = true}});
        auto begin = Clock::now();
        auto package = AssetManager::CreatePackage("DefaultPackage");
        auto parameters = std::make_shared<HostPlayModeParameters>();
        parameters->RemoteServices = std::make_shared<Remote>(launcher.cdn->BaseUrl());
        auto init = package->InitializeAsync(parameters);
        Player::Run([&] { return init->IsDone(); }, 30);
        auto update = package->UpdatePackageManifestAsync(kVersion, true, 30);
        Player::Run([&] { return update->IsDone(); }, 30);
        auto downloader = package->CreateResourceDownloader(10, 3, 10);
        double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        if (update->Status() != EOperationStatus::Succeeded || downloader->TotalDownloadCount() != 0) {
            state.SkipWithError("the cache is not complete");
            break;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    if (total > 0) state.counters["decision_ms"] = total / static_cast<double>(state.iterations()) * 1000;
}

}  // namespace

BENCHMARK(BM_SecondStart)->Iterations(3)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedDownloaderDecision)->Iterations(5)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
