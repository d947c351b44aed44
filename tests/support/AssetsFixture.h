#pragma once
// A fresh player, asset-package manager and application folders for each test, with helpers
// that build packages with the package builder and run frames until something holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/assets/Crc32.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/PackageManifest.h"
#include "platform/assets/Services.h"
#include "platform/bundle/BundleLoadRequest.h"
#include "platform/bundle/MemoryReadStream.h"
#include "platform/bundle/Scramble.h"
#include "platform/console/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/FakeClock.h"
#include "platform/engine/Player.h"
#include "platform/fs/Files.h"
#include "platform/http/TransferDriver.h"
#include "platform/services/Context.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace assetstest {

namespace fs = std::filesystem;
using namespace platform::assets;
using platform::engine::Application;
using platform::engine::Player;

struct TestRemote final : RemoteAddressService {
    TestRemote(std::string main, std::string fallback) : main(std::move(main)), fallback(std::move(fallback)) {}
    std::string GetRemoteMainURL(const std::string& fileName) override { return main + "/" + fileName; }
    std::string GetRemoteFallbackURL(const std::string& fileName) override { return fallback + "/" + fileName; }
    std::string main, fallback;
};

// Unscrambles a whole bundle file into memory, as the program's service does with its stream.
struct TestDecryption final : BundleLoadingService {
    struct Stream final : platform::bundle::MemoryReadStream {
        using MemoryReadStream::MemoryReadStream;
    };
    std::shared_ptr<Stream> Open(const DecryptFileInfo& info) {
        files.push_back(info);
        auto bytes = platform::fs::ReadAllBytes(info.FileLoadPath);
        platform::bundle::XorBytes(bytes.data(), bytes.size(), static_cast<std::uint8_t>(AOT_BUNDLE_KEY));
        auto stream = std::make_shared<Stream>(std::move(bytes));
        streams.push_back(stream);
        return stream;
    }
    platform::bundle::BundleLoadResult LoadAssetBundle(const DecryptFileInfo& info,
                                                       std::shared_ptr<platform::bundle::ReadStream>& managed) override {
        auto stream = Open(info);
        managed = stream;
        return platform::bundle::Bundle::LoadFromStream(stream, info.ConentCRC, 1024);
    }
    std::shared_ptr<platform::bundle::BundleLoadRequest> LoadAssetBundleAsync(
        const DecryptFileInfo& info, std::shared_ptr<platform::bundle::ReadStream>& managed) override {
        auto stream = Open(info);
        managed = stream;
        return platform::bundle::BundleLoadRequest::Start(stream, info.ConentCRC, 1024);
    }
    std::vector<DecryptFileInfo> files;
    std::vector<std::shared_ptr<Stream>> streams;
};

struct TestQuery final : BuiltinQueryService {
    bool Query(const std::string& packageName, const std::string& fileName, const std::string&) override {
        return shipped.count(packageName + "/" + fileName) != 0;
    }
    std::set<std::string> shipped;
};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::dataPath = (_dir / "data").string();
        Application::streamingAssetsPath = (_dir / "streaming").string();
        Application::persistentDataPath = (_dir / "persistent").string();
        context.emplace(platform::services::Settings{.clock = _fakeClock, .services = {.assets = true}});
    }
    void TearDown() override { context.reset(); }

    // Writes `files` into a source folder and builds them into `out`; returns the manifest.
    PackageManifest Build(const std::string& package, const std::string& pipeline, const std::string& version,
                          const std::map<std::string, std::string>& files, const fs::path& out,
                          const std::vector<std::string>& encrypt = {}) {
        auto source = _dir / "src" / (package + "-" + version);
        fs::remove_all(source);
        fs::create_directories(source);
        for (const auto& [name, content] : files) testsupport::WriteFile(source / name, content);
        std::vector<std::string> args{"--package", package,    "--pipeline",    pipeline, "--version",
                                      version,     "--source", source.string(), "--out",  out.string()};
        for (const auto& pattern : encrypt) {
            args.push_back("--encrypt");
            args.push_back(pattern);
        }
        auto run = testsupport::RunProcess(std::string(AOT_BINARY_DIR) + "/tools/package-builder", args);
        EXPECT_EQ(run.exitCode, 0) << run.Output();
        return PackageManifest::Parse(testsupport::ReadFile(out / ManifestFileName(package, version)), package, version);
    }

    // Runs frames until `done` holds; between frames the transfers get the socket wait a frame
    // loop would give them. Network time-outs are real time, so the limit is real time too.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Player::RunFrame();
            platform::http::TransferDriver::Instance().Wait(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::shared_ptr<AsyncOperationBase> Finish(std::shared_ptr<AsyncOperationBase> operation) {
        EXPECT_TRUE(RunUntil([&] { return operation->IsDone(); })) << "the operation did not end";
        return operation;
    }

    fs::path CacheFiles(const std::string& package) const {
        return _dir / "persistent" / "PackageCache" / package / "Files";
    }
    fs::path CacheTemp(const std::string& package) const {
        return _dir / "persistent" / "PackageCache" / package / "Temp";
    }
    fs::path Builtin(const std::string& package) const { return _dir / "streaming" / "BuiltinPackages" / package; }

    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir _dir{"aot-assets"};
    std::shared_ptr<platform::engine::FakeClock> _fakeClock = std::make_shared<platform::engine::FakeClock>();
    platform::console::ConsoleCapture _console;
    std::optional<platform::services::Context> context;
};

}  // namespace assetstest
