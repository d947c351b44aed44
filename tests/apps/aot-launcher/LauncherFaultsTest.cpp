// The launcher executable against a CDN that misbehaves: each package file and each manifest of
// a start cut, stalled, corrupted, or answered with 404 or 500; faults on the version file; a
// crash in the middle of a download; a cache that the disk damaged after the files entered it.
// The launcher reports what failed to the host, keeps running, keeps what it has cached, and
// completes once the files come right. Every test has folders of its own; stalls are short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "platform/assets/Crc32.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/PackageManifest.h"
#include "tests/support/CdnServer.h"
#include "tests/support/Files.h"
#include "tests/support/LauncherRun.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using e2e::RunResult;

const std::string kBin = AOT_BINARY_DIR;
const std::string kLauncher = kBin + "/apps/aot-launcher";
const std::string kHostSim = kBin + "/tools/host-sim";
const std::string kVersion = "fault-1";
const std::string kVersionFile = "PackageManifest_DefaultPackage.version";
const char* const kPackages[] = {"DefaultPackage", "ResourcePackage"};

// Attempts of one file in one download: the first and three retries.
constexpr int kDownloadAttempts = 4;
// Requests of one manifest update: the main address, then the fallback.
constexpr int kManifestRequests = 2;

class LauncherFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cdnRoot = new testsupport::TempDir("aot-faults-cdn");
        Pack("DefaultPackage", "RawFileBuildPipeline", {});
        Pack("ResourcePackage", "BuiltinBuildPipeline", {"--encrypt", "HotUpdatePrefab.*"});
        cdn = new testsupport::CdnServer(cdnRoot->Path());
    }
    static void TearDownTestSuite() {
        delete cdn;
        delete cdnRoot;
        cdn = nullptr;
        cdnRoot = nullptr;
    }
    void SetUp() override {
        cdn->ClearFaults();
        cdn->ResetStats();
    }

    static fs::path Folder() { return cdnRoot->Path() / "debug" / "Android" / "1.0.0"; }
    static void Pack(const std::string& package, const std::string& pipeline, std::vector<std::string> extra) {
        std::vector<std::string> args{"--package", package,          "--pipeline", pipeline,
                                      "--version", kVersion,         "--source",   kBin + "/demo/" + package,
                                      "--out",     Folder().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto result = testsupport::RunProcess(kBin + "/tools/package-builder", args);
        ASSERT_TRUE(result.Succeeded()) << result.Output();
    }
    static platform::assets::PackageManifest Manifest(const std::string& package) {
        auto name = platform::assets::ManifestFileName(package, kVersion);
        return platform::assets::PackageManifest::Parse(testsupport::ReadFile(Folder() / name), package, kVersion);
    }
    // The files of both packages on the CDN, in the order a start fetches them.
    static std::vector<std::string> PackageFiles() {
        std::vector<std::string> names;
        for (const char* package : kPackages)
            for (const auto& file : Manifest(package).Files) names.push_back(file.FileName);
        return names;
    }
    static std::int64_t SizeOf(const std::string& file) {
        return static_cast<std::int64_t>(fs::file_size(Folder() / file));
    }

    std::vector<std::string> Launcher(const std::string& hostMode, const std::string& maxSeconds) {
        auto scene = dirs / "scene.json";
        std::ofstream(scene, std::ios::trunc)
            << "{\"objectName\":\"Boot\",\"Boot\":{\"PlayMode\":2,\"releasePackage\":false,\"appVersion\":\"1.0.0\","
            << "\"hostServerIP\":\"" << cdn->BaseUrl() << "\",\"backupHostServerIP\":\"" << cdn->BaseUrl() << "\"}}";
        return e2e::LauncherCommand(kLauncher, scene.string(), dirs.Path(), hostMode, maxSeconds);
    }
    // A start under the host stand-in, which confirms downloads and retries failed steps at once.
    RunResult Start(const std::string& maxSeconds = "40") {
        std::vector<std::string> command{kHostSim, "--confirm", "auto", "--"};
        for (auto& part : Launcher("stdio", maxSeconds)) command.push_back(part);
        return e2e::RunLauncher(command, false, 90);
    }

    // What the host received: the API, and the status step with its text or the step-log code.
    static std::vector<std::string> Received(const RunResult& run) {
        std::vector<std::string> out;
        static const std::regex api(R"re("API":"([^"]*)")re");
        static const std::regex step(R"re(\\"step\\":(\d+),\\"msg\\":\\"([^\\]*)\\")re");
        for (const auto& line : run.OutLines()) {
            if (line.rfind("host <- ", 0) != 0) continue;
            std::smatch m;
            std::string entry;
            if (std::regex_search(line, m, api)) entry = m[1];
            if (entry == "app.api.download.status" && std::regex_search(line, m, step))
                entry += " " + m[1].str() + " " + m[2].str();
            out.push_back(entry);
        }
        return out;
    }
    static std::size_t Count(const std::vector<std::string>& lines, const std::string& text) {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
    }
    static std::size_t CountStep(const std::vector<std::string>& lines, int step) {
        const std::string prefix = "app.api.download.status " + std::to_string(step) + " ";
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    static bool HandedOver(const RunResult& run) {
        return run.err.find(R"(AotToHotUpdate {"debug":true,"appVersion":"1.0.0"})") != std::string::npos;
    }

    // Every file under a final name in the caches is whole and right; `complete`: every file of
    // both packages is there.
    void ExpectCachesSound(bool complete) {
        for (const char* package : kPackages) {
            auto manifest = Manifest(package);
            auto folder = dirs / "persistent" / "PackageCache" / package / "Files";
            std::size_t found = 0;
            std::error_code ec;
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                const auto name = it->path().filename().string();
                const auto* file = manifest.FindFile(name);
                ASSERT_NE(file, nullptr) << package << ": " << name;
                auto check = platform::assets::CheckFile(it->path());
                ASSERT_TRUE(check) << name;
                EXPECT_EQ(check->size, file->FileSize) << name;
                EXPECT_EQ(platform::assets::Crc32Text(check->crc), file->FileCRC32) << name;
                ++found;
            }
            if (complete) {
                EXPECT_EQ(found, manifest.Files.size()) << package;
            }
        }
    }

    testsupport::TempDir dirs{"aot-faults"};
    static inline testsupport::TempDir* cdnRoot = nullptr;
    static inline testsupport::CdnServer* cdn = nullptr;
};

// --- Package files and manifests ---------------------------------------------------------

struct FileFault {
    const char* name;
    // The fault's members for a file of `size` bytes, without "times".
    std::string (*members)(std::int64_t size);
    // Whether the launcher sees a failure; a short stall is only slow.
    bool fails;
};

const FileFault kFileFaults[] = {
    {"Status404", [](std::int64_t) { return std::string(R"("status":404)"); }, true},
    {"Status500", [](std::int64_t) { return std::string(R"("status":500)"); }, true},
    {"Cut", [](std::int64_t size) { return R"("cutAfter":)" + std::to_string(size / 2); }, true},
    {"Corrupt", [](std::int64_t) { return std::string(R"("corrupt":true)"); }, true},
    {"Stall", [](std::int64_t size) { return R"("stallMs":700,"stallAfter":)" + std::to_string(size / 2); }, false},
};

void PrintTo(const FileFault& fault, std::ostream* os) { *os << fault.name; }

class FileFaults : public LauncherFaults, public ::testing::WithParamInterface<FileFault> {};

// Each file of the start in turn: the first download (every attempt) or the first manifest
// update (main and fallback) meets the fault; the host is told, retries, and the start
// completes. Files already in the cache are never fetched again.
TEST_P(FileFaults, EachFileInTurnIsReportedRetriedAndTheStartCompletes) {
    const FileFault& fault = GetParam();
    std::vector<std::string> targets = PackageFiles();
    for (const char* package : kPackages) targets.push_back(platform::assets::ManifestFileName(package, kVersion));
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        const bool manifest = target.rfind("PackageManifest_", 0) == 0;
        const int faulted = fault.fails ? (manifest ? kManifestRequests : kDownloadAttempts) : 0;
        fs::remove_all(dirs.Path());
        fs::create_directories(dirs.Path());
        cdn->ClearFaults();
        cdn->ResetStats();
        cdn->SetFault(target, fault.members(SizeOf(target)) + (faulted ? ",\"times\":" + std::to_string(faulted) : ""));

        auto run = Start();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(HandedOver(run));
        auto received = Received(run);
        if (!fault.fails) {
            EXPECT_EQ(CountStep(received, 6) + CountStep(received, 7), 0u) << ::testing::PrintToString(received);
        } else if (manifest) {
            EXPECT_EQ(Count(received, "app.api.download.status 6 "), 1u) << ::testing::PrintToString(received);
            EXPECT_EQ(CountStep(received, 7), 0u);
        } else {
            // The host is told the file's name, and nothing else fails.
            EXPECT_EQ(Count(received, "app.api.download.status 7 " + target), 1u) << ::testing::PrintToString(received);
            EXPECT_EQ(CountStep(received, 7) + CountStep(received, 6), 1u);
        }
        EXPECT_EQ(cdn->RequestsFor(target), faulted + 1);
        for (const auto& file : PackageFiles()) {
            if (file == target) continue;
            EXPECT_EQ(cdn->RequestsFor(file), 1) << file << " was fetched again";
        }
        ExpectCachesSound(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FileFaults, ::testing::ValuesIn(kFileFaults),
                         [](const ::testing::TestParamInfo<FileFault>& info) { return std::string(info.param.name); });

// --- The version file ----------------------------------------------------------------------

struct VersionFault {
    const char* name;
    std::string members;
};

void PrintTo(const VersionFault& fault, std::ostream* os) { *os << fault.name; }

class VersionFileFaults : public LauncherFaults, public ::testing::WithParamInterface<VersionFault> {};

// Fetched once per start, without a retry: a failed fetch with nothing stored ends the start
// there (the host asked for the remote version only, no window, no gated log line), and the
// next start completes.
TEST_P(VersionFileFaults, AFailedFetchEndsThatStartAndTheNextStartCompletes) {
    cdn->SetFault(kVersionFile, GetParam().members);
    auto first = Start("3");
    EXPECT_EQ(first.exitCode, 3) << first.err;
    EXPECT_EQ(Received(first), std::vector<std::string>{"app.api.remote.version"});
    EXPECT_EQ(first.err.find("ui {"), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("Request Error"), std::string::npos) << first.err;
    EXPECT_EQ(cdn->RequestsFor(kVersionFile), 1);
    EXPECT_FALSE(fs::exists(dirs / "persistent" / "PackageCache"));

    cdn->ClearFaults();
    auto second = Start();
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(HandedOver(second));
    ExpectCachesSound(true);
}

INSTANTIATE_TEST_SUITE_P(Faults, VersionFileFaults,
                         ::testing::Values(VersionFault{"Status404", R"("status":404)"},
                                           VersionFault{"Status500", R"("status":500)"},
                                           VersionFault{"Cut", R"("cutAfter":2)"}),
                         [](const ::testing::TestParamInfo<VersionFault>& info) { return std::string(info.param.name); });

// No time-out is set on the version fetch: a stalled answer only makes the start wait.
TEST_F(LauncherFaults, AStalledVersionFileOnlyDelaysTheStart) {
    cdn->SetFault(kVersionFile, R"("stallMs":1500,"stallAfter":2)");
    auto run = Start();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(HandedOver(run));
    EXPECT_EQ(cdn->RequestsFor(kVersionFile), 1);
}

// A version file whose bytes came wrong is a version like any other: the start asks for its
// manifest, which the CDN does not have, and reports that (retrying as the host asks). The
// wrong text is what the preference keeps, so the next start uses it at once too, while it
// stores the version fetched now; the start after that completes.
TEST_F(LauncherFaults, ACorruptedVersionFileCostsTwoStarts) {
    cdn->SetFault(kVersionFile, R"("corrupt":true)");
    auto first = Start("3");
    EXPECT_EQ(first.exitCode, 3) << first.err;
    auto received = Received(first);
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[1], "app.api.modBaseInfo");
    EXPECT_GE(Count(received, "app.api.download.status 6 "), 1u) << ::testing::PrintToString(received);

    cdn->ClearFaults();
    auto second = Start("3");
    EXPECT_EQ(second.exitCode, 3) << second.err;
    EXPECT_GE(Count(Received(second), "app.api.download.status 6 "), 1u);

    auto third = Start();
    ASSERT_EQ(third.exitCode, 0) << third.err;
    EXPECT_TRUE(HandedOver(third));
    ExpectCachesSound(true);
}

// --- A crash in the middle of a download ---------------------------------------------------

// The launcher is killed while the largest file is half transferred: what the cache holds under
// final names is whole, and the next start completes from it.
TEST_F(LauncherFaults, AKillDuringADownloadLeavesACacheTheNextStartCompletesFrom) {
    std::string largest;
    for (const auto& file : PackageFiles())
        if (largest.empty() || SizeOf(file) > SizeOf(largest)) largest = file;
    cdn->SetFault(largest, R"("stallMs":20000,"times":1,"stallAfter":)" + std::to_string(SizeOf(largest) / 2));

    // Without a host, as a user would press the window's button; killed once the stalled file
    // has been requested and its first half has had time to arrive.
    std::optional<std::chrono::steady_clock::time_point> requested;
    auto killed = e2e::RunLauncher(Launcher("none", "40"), true, 60, [&](const RunResult&) {
        if (!requested && cdn->RequestsFor(largest) > 0) requested = std::chrono::steady_clock::now();
        return requested && std::chrono::steady_clock::now() - *requested > std::chrono::milliseconds(500);
    });
    EXPECT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
    EXPECT_FALSE(HandedOver(killed));
    ExpectCachesSound(false);
    const auto cache = dirs / "persistent" / "PackageCache" / "DefaultPackage";
    EXPECT_FALSE(fs::exists(cache / "Files" / largest));
    // What had arrived of it lies under a temporary name.
    EXPECT_FALSE(fs::is_empty(cache / "Temp"));

    auto next = Start();
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(HandedOver(next));
    ExpectCachesSound(true);
    EXPECT_EQ(cdn->RequestsFor(largest), 2);
    // The broken transfer left nothing behind.
    EXPECT_TRUE(fs::is_empty(cache / "Temp"));
}

// --- A cache that the disk damaged --------------------------------------------------------

// Same size, other bytes, as flash or disk corruption leaves a file.
void Damage(const fs::path& path) {
    auto bytes = testsupport::ReadFile(path);
    ASSERT_FALSE(bytes.empty()) << path;
    for (auto& byte : bytes) byte = static_cast<char>(~static_cast<unsigned char>(byte));
    testsupport::WriteFile(path, bytes);
}

struct CacheDamage {
    const char* name;
    const char* package;
    // The damaged file: relative to the package's cache folder.
    std::string (*target)(const platform::assets::PackageManifest& manifest);
    // Requests of its name in the start after the damage: a damaged package file or manifest
    // is fetched again; the version file is fetched by every start.
    int requests;
    // What the start's console says of it.
    const char* warning;
};

std::string CachedFileOf(const platform::assets::PackageManifest& manifest, const char* location) {
    const auto* file = manifest.FileOfAsset(location);
    return file ? "Files/" + file->FileName : std::string("no such asset");
}

const CacheDamage kCacheDamages[] = {
    {"CodeLibrary", "DefaultPackage", [](const auto& m) { return CachedFileOf(m, "HotUpdate.dll"); }, 1,
     "is damaged (CRC32 "},
    {"RawFile", "DefaultPackage", [](const auto& m) { return CachedFileOf(m, "mscorlib.dll"); }, 1, "is damaged (CRC32 "},
    {"EncryptedBundle", "ResourcePackage", [](const auto& m) { return CachedFileOf(m, "HotUpdatePrefab"); }, 1,
     "is damaged (CRC32 "},
    {"CodeManifest", "DefaultPackage",
     [](const auto&) { return "Manifests/" + platform::assets::ManifestFileName("DefaultPackage", kVersion); }, 1,
     "the cached manifest is damaged"},
    {"ResourceManifest", "ResourcePackage",
     [](const auto&) { return "Manifests/" + platform::assets::ManifestFileName("ResourcePackage", kVersion); }, 1,
     "the cached manifest is damaged"},
    {"VersionFile", "DefaultPackage", [](const auto&) { return platform::assets::VersionFileName("DefaultPackage"); }, 1,
     "the cached manifest is not used"},
};

void PrintTo(const CacheDamage& damage, std::ostream* os) { *os << damage.name; }

class DamagedCache : public LauncherFaults, public ::testing::WithParamInterface<CacheDamage> {
protected:
    fs::path CacheOf(const std::string& package) const { return dirs / "persistent" / "PackageCache" / package; }
    // Every file of both packages matches the CDN's manifest, and the manifests and the active
    // versions are the CDN's.
    void ExpectCacheAsPublished() {
        ExpectCachesSound(true);
        for (const char* package : kPackages) {
            const auto manifest = platform::assets::ManifestFileName(package, kVersion);
            EXPECT_EQ(testsupport::ReadFile(CacheOf(package) / "Manifests" / manifest),
                      testsupport::ReadFile(Folder() / manifest))
                << package;
            EXPECT_EQ(testsupport::ReadFile(CacheOf(package) / platform::assets::VersionFileName(package)), kVersion)
                << package;
        }
    }
};

// Each cached kind in turn, damaged after a complete start: the next start says so, fetches
// again what it must (nothing else) and hands over, with the cache as published.
TEST_P(DamagedCache, TheNextStartReportsItRepairsItAndHandsOver) {
    const CacheDamage& damage = GetParam();
    auto first = Start();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(HandedOver(first));
    const auto target = damage.target(Manifest(damage.package));
    ASSERT_TRUE(fs::is_regular_file(CacheOf(damage.package) / target)) << target;
    Damage(CacheOf(damage.package) / target);

    cdn->ResetStats();
    auto second = Start();
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(HandedOver(second));
    EXPECT_NE(second.err.find(damage.warning), std::string::npos) << second.err;
    auto received = Received(second);
    EXPECT_EQ(CountStep(received, 6) + CountStep(received, 7), 0u) << ::testing::PrintToString(received);
    const auto fetched = fs::path(target).filename().string();
    EXPECT_EQ(cdn->RequestsFor(fetched), damage.requests);
    for (const auto& file : PackageFiles()) {
        if (file != fetched) {
            EXPECT_EQ(cdn->RequestsFor(file), 0) << file << " was fetched again";
        }
    }
    ExpectCacheAsPublished();
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedCache, ::testing::ValuesIn(kCacheDamages),
                         [](const ::testing::TestParamInfo<CacheDamage>& info) { return std::string(info.param.name); });

// A damaged manifest that still reads: one CRC digit changed. The start that meets it takes
// the file it lists as damaged, fetches it, finds the CDN's bytes do not match either, and
// reports the download failed at each retry; it drops that manifest, so the start after it
// fetches the manifest again and completes.
TEST_F(DamagedCache, AManifestThatStillReadsButLiesCostsOneStart) {
    auto first = Start();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto manifestPath =
        CacheOf("DefaultPackage") / "Manifests" / platform::assets::ManifestFileName("DefaultPackage", kVersion);
    const auto published = Manifest("DefaultPackage");
    const auto* library = published.FileOfAsset("mscorlib.dll");
    ASSERT_NE(library, nullptr);
    const std::string crc = library->FileCRC32;
    auto text = testsupport::ReadFile(manifestPath);
    const std::string member = "\"FileCRC32\": \"" + crc + "\"";
    auto at = text.find(member);
    ASSERT_NE(at, std::string::npos) << text;
    char& digit = text[at + member.size() - 2];
    digit = digit == '0' ? '1' : '0';
    testsupport::WriteFile(manifestPath, text);

    auto second = Start("6");
    EXPECT_EQ(second.exitCode, 3) << second.err;
    EXPECT_FALSE(HandedOver(second));
    EXPECT_GE(Count(Received(second), "app.api.download.status 7 " + library->FileName), 1u);
    EXPECT_NE(second.err.find("it is dropped and fetched again"), std::string::npos) << second.err;
    EXPECT_FALSE(fs::exists(manifestPath));

    auto third = Start();
    ASSERT_EQ(third.exitCode, 0) << third.err;
    EXPECT_TRUE(HandedOver(third));
    ExpectCacheAsPublished();
}

}  // namespace
}  // namespace faults
