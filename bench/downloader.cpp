// The manager's downloader (10 at a time, under the real frame loop at its 30 fps cap) against
// `curl --parallel --parallel-max 10` fetching the same files from the same server in the
// same run, both writing every file to disk: the project's cdn-serve (HTTP/1.1, kept-alive
// connections) and Python's http.server (HTTP/1.0, a new connection per file, backlog of five).
// speed_vs_curl above 1 means the downloader was faster; speed_min and speed_max are the
// slowest and fastest of the single runs' ratios. finish_lag_ms is how long after the last
// byte of the last file was written the downloader reported its end (its rename keeps the
// file's time): the check, rename, bookkeeping and the wait for a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/PythonHttpServer.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/Crc32.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/PackageManifest.h"
#include "platform/console/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/fs/Files.h"
#include "platform/services/Context.h"
#include "tests/support/CdnServer.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::assets;
using platform::engine::Application;
using platform::engine::Player;
using Clock = std::chrono::steady_clock;

struct Remote final : RemoteAddressService {
    explicit Remote(std::string base) : base(std::move(base)) {}
    std::string GetRemoteMainURL(const std::string& fileName) override { return base + "/" + fileName; }
    std::string GetRemoteFallbackURL(const std::string& fileName) override { return base + "/" + fileName; }
    std::string base;
};

// One CDN folder with `count` raw files of `size` bytes and the manifest of version "1".
PackageManifest Publish(const fs::path& root, int count, std::size_t size) {
    PackageManifest manifest;
    manifest.PackageName = "DefaultPackage";
    manifest.PackageVersion = "1";
    manifest.BuildPipeline = "RawFileBuildPipeline";
    for (int i = 0; i < count; ++i) {
        auto bytes = testsupport::PatternBytes(size, static_cast<unsigned>(i + 1));
        ManifestFile file;
        file.FileCRC32 = Crc32Text(Crc32(bytes));
        file.FileName = "DefaultPackage_f" + std::to_string(i) + "_" + file.FileCRC32 + ".rawfile";
        file.FileSize = static_cast<std::int64_t>(size);
        testsupport::WriteFile(root / file.FileName, bytes);
        manifest.Assets.push_back({"f" + std::to_string(i), file.FileName});
        manifest.Files.push_back(std::move(file));
    }
    testsupport::WriteFile(root / ManifestFileName("DefaultPackage", "1"), manifest.ToJson());
    return manifest;
}

struct ManagerRun {
    double seconds = 0;
    double finishLagMs = 0;
};

ManagerRun ManagerSeconds(const std::string& base, const fs::path& cache) {
    fs::remove_all(cache);
    platform::services::Context services({.services = {.assets = true}});
    auto package = AssetManager::CreatePackage("DefaultPackage");
    auto parameters = std::make_shared<HostPlayModeParameters>();
    parameters->RemoteServices = std::make_shared<Remote>(base);
    auto init = package->InitializeAsync(parameters);
    Player::Run([&] { return init->IsDone(); }, 30);
    auto update = package->UpdatePackageManifestAsync("1", true, 30);
    Player::Run([&] { return update->IsDone(); }, 30);
    if (update->Status() != EOperationStatus::Succeeded) throw std::runtime_error(update->Error());

    auto downloader = package->CreateResourceDownloader(10, 0, 30);
    auto begin = Clock::now();
    downloader->BeginDownload();
    Player::Run([&] { return downloader->IsDone(); }, 600);
    auto end = Clock::now();
    auto fileEnd = fs::file_time_type::clock::now();
    double seconds = std::chrono::duration<double>(end - begin).count();
    if (downloader->Status() != EOperationStatus::Succeeded) throw std::runtime_error(downloader->Error());
    auto newest = fs::file_time_type::min();
    for (const auto& entry : fs::recursive_directory_iterator(cache))
        if (entry.is_regular_file() && entry.path().extension() == ".rawfile")
            newest = std::max(newest, entry.last_write_time());
    return {seconds, std::chrono::duration<double, std::milli>(fileEnd - newest).count()};
}

double CurlSeconds(const std::string& base, const PackageManifest& manifest, const fs::path& out) {
    fs::remove_all(out);
    fs::create_directories(out);
    auto config = out.parent_path() / "curl.config";
    {
        std::ofstream file(config);
        for (const auto& f : manifest.Files)
            file << "url = \"" << base << "/" << f.FileName << "\"\noutput = \"" << (out / f.FileName).string() << "\"\n";
    }
    auto begin = Clock::now();
    static const auto curl = testsupport::FindProgram("curl");
    if (!curl) throw std::runtime_error("curl is not installed");
    auto run = testsupport::RunProcess(
        *curl, {"--silent", "--show-error", "--fail", "--parallel", "--parallel-max", "10", "--config", config.string()});
    double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (!run.Succeeded()) throw std::runtime_error("curl failed (" + std::to_string(run.exitCode) + "): " + run.Output());
    return seconds;
}

template <class Server>
void BM_Downloader(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    auto size = static_cast<std::size_t>(state.range(1));
    testsupport::TempDir dir("aot-bench-downloader");
    auto manifest = Publish(dir / "cdn", count, size);
    Server server(dir / "cdn");
    Application::persistentDataPath = (dir / "persistent").string();
    Application::streamingAssetsPath = (dir / "streaming").string();
    Application::dataPath = (dir / "data").string();
    platform::console::ConsoleCapture quiet;

    double managerTotal = 0, curlTotal = 0, lagTotal = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        try {
            auto run = ManagerSeconds(server.BaseUrl(), dir / "persistent");
            double manager = run.seconds;
            lagTotal += run.finishLagMs;
            double curl = CurlSeconds(server.BaseUrl(), manifest, dir / "curl" / "out");
            managerTotal += manager;
            curlTotal += curl;
            ratios.push_back(curl / manager);
            state.SetIterationTime(manager);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    if (managerTotal == 0) return;
    double n = static_cast<double>(state.iterations());
    state.counters["manager_ms"] = managerTotal / n * 1000;
    state.counters["curl_ms"] = curlTotal / n * 1000;
    state.counters["speed_vs_curl"] = curlTotal / managerTotal;
    state.counters["speed_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["speed_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["finish_lag_ms"] = lagTotal / n;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count * static_cast<std::int64_t>(size));
}

}  // namespace

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"files", "bytes"})
        ->Args({200, 1 << 20})
        ->Args({2000, 16 << 10})
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK_TEMPLATE(BM_Downloader, testsupport::CdnServer)->Name("BM_Downloader/cdn-serve")->Apply(Cases);
BENCHMARK_TEMPLATE(BM_Downloader, benchsupport::PythonHttpServer)->Name("BM_Downloader/http.server")->Apply(Cases);

BENCHMARK_MAIN();
