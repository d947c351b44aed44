// The manager against cdn-serve: manifest update, downloader and its faults, importer,
// cache clearing. Network time-outs are real time; the settings are short.
#include <set>

#include "tests/support/AssetsFixture.h"
#include "tests/support/CdnServer.h"

namespace assetstest {
namespace {

constexpr const char* kDeadBase = "http://127.0.0.1:1";  // nothing listens there

// Adds a local server over the "cdn" folder that Publish and Build write into, so a new version
// can be requested as soon as it is built. A typical test goes from Publish to Updated, creates a
// downloader, drives it with Run and ends with ExpectCacheSound.
class CdnTest : public AssetsTest {
protected:
    // The served folder is created before the server is started on it.
    void SetUp() override {
        AssetsTest::SetUp();
        platform::fs::CreateDirectory(_dir / "cdn");
        _server = std::make_unique<testsupport::CdnServer>(_dir / "cdn");
    }
    // The server goes last, so it still answers while the base class tears down whatever may be
    // using it.
    void TearDown() override {
        AssetsTest::TearDown();
        _server.reset();
    }

    // `count` raw files of `size` bytes each, version "1.0" on the CDN.
    PackageManifest Publish(int count, std::size_t size, const std::string& version = "1.0") {
        // The seed i + 1 gives each file its own bytes: file1.bin holds the pattern of seed 2.
        // Names sort as text here, so with more than ten files "file10.bin" comes before
        // "file2.bin"; tests take the published names from the manifest.
        std::map<std::string, std::string> files;
        for (int i = 0; i < count; ++i)
            files["file" + std::to_string(i) + ".bin"] = testsupport::PatternBytes(size, static_cast<unsigned>(i + 1));
        return Build("DefaultPackage", "RawFileBuildPipeline", version, files, _dir / "cdn");
    }

    // An empty address stands for the running server, so a test names only the address it wants
    // dead. The package is initialized but no update is requested: a version is active only if the
    // cache already holds one.
    std::shared_ptr<AssetPackage> HostPackage(std::string main = {}, std::string fallback = {},
                                              std::shared_ptr<BuiltinQueryService> query = nullptr) {
        auto package = AssetManager::CreatePackage("DefaultPackage");
        auto parameters = std::make_shared<HostPlayModeParameters>();
        parameters->RemoteServices = std::make_shared<TestRemote>(main.empty() ? _server->BaseUrl() : main,
                                                                  fallback.empty() ? _server->BaseUrl() : fallback);
        parameters->BuildinQueryServices = std::move(query);
        auto init = Finish(package->InitializeAsync(parameters));
        // ASSERT can't be used in a function that returns a value, so a failed start is recorded
        // and the package is returned all the same.
        EXPECT_EQ(init->Status(), EOperationStatus::Succeeded) << init->Error();
        return package;
    }

    std::shared_ptr<AssetPackage> Updated(const std::string& version = "1.0", std::string main = {},
                                          std::string fallback = {}) {
        auto package = HostPackage(std::move(main), std::move(fallback));
        // The last argument is the time-out in seconds, generous here because the local server
        // normally answers at once.
        auto update = Finish(package->UpdatePackageManifestAsync(version, true, 20));
        EXPECT_EQ(update->Status(), EOperationStatus::Succeeded) << update->Error();
        return package;
    }

    // What the callbacks reported, in order. The ends are kept as a list, so comparing with {true}
    // also proves that the end was reported exactly once.
    struct Record {
        std::vector<std::pair<std::string, std::string>> errors;
        std::vector<bool> overs;
        std::vector<std::string> started;
        int progress = 0;
        std::int32_t lastCount = 0;
        std::int64_t lastBytes = 0;
    };
    // The callbacks write into the record through a reference, so the record must live for as long
    // as the downloader can still report.
    void Watch(DownloaderOperation& downloader, Record& record) {
        downloader.OnDownloadErrorCallback = [&](const std::string& file, const std::string& error) {
            record.errors.emplace_back(file, error);
        };
        downloader.OnDownloadOverCallback = [&](bool ok) { record.overs.push_back(ok); };
        downloader.OnStartDownloadFileCallback = [&](const std::string& file, std::int64_t) {
            record.started.push_back(file);
        };
        downloader.OnDownloadProgressCallback = [&](std::int32_t, std::int32_t count, std::int64_t, std::int64_t bytes) {
            // Only the latest count and byte total are kept; after a complete download they must
            // equal the totals.
            ++record.progress;
            record.lastCount = count;
            record.lastBytes = bytes;
        };
    }
    // Begins, checks that no callback ran inside the begin, and runs it to its end.
    void Run(std::shared_ptr<DownloaderOperation> downloader, Record& record) {
        Watch(*downloader, record);
        downloader->BeginDownload();
        EXPECT_TRUE(record.errors.empty() && record.overs.empty() && record.started.empty() && record.progress == 0)
            << "a callback ran inside BeginDownload";
        // A second begin must change nothing. A test that counts requests would see the files
        // fetched twice if it started the transfers again.
        downloader->BeginDownload();
        Finish(downloader);
    }
    // Every file in the cache matches the manifest; nothing is left in the temporary folder.
    void ExpectCacheSound(const PackageManifest& manifest) {
        // An empty cache passes this loop, and a file that is missing isn't noticed, so tests that
        // expect certain files also check their names or number. A failed ASSERT leaves only this
        // helper; the calling test goes on.
        for (const auto& name : Names(CacheFiles("DefaultPackage"))) {
            const auto* file = manifest.FindFile(name);
            ASSERT_NE(file, nullptr) << name;
            auto check = CheckFile(CacheFiles("DefaultPackage") / name);
            ASSERT_TRUE(check);
            EXPECT_EQ(check->size, file->FileSize) << name;
            EXPECT_EQ(Crc32Text(check->crc), file->FileCRC32) << name;
        }
        EXPECT_TRUE(Names(CacheTemp("DefaultPackage")).empty());
    }

    // Held by pointer so that TearDown can stop it at a chosen moment, not when the fixture is
    // destroyed.
    std::unique_ptr<testsupport::CdnServer> _server;
};

TEST_F(CdnTest, ManifestUpdateFetchesKeepsAndSavesTheVersion) {
    Publish(2, 100);
    auto package = Updated();
    EXPECT_EQ(package->GetPackageVersion(), "1.0");
    auto root = _dir / "persistent" / "PackageCache" / "DefaultPackage";
    EXPECT_EQ(testsupport::ReadFile(root / VersionFileName("DefaultPackage")), "1.0");
    EXPECT_TRUE(fs::exists(root / "Manifests" / ManifestFileName("DefaultPackage", "1.0")));

    // The next start finds the active manifest in the cache, without the network.
    platform::services::Context::Restart({.assets = true});
    // Both addresses are dead and no update is requested, so the version can only come from what
    // the first start saved on disk.
    auto again = HostPackage(kDeadBase, kDeadBase);
    EXPECT_EQ(again->GetPackageVersion(), "1.0");
}

TEST_F(CdnTest, ManifestUpdateFailuresSayWhatWentWrong) {
    Publish(1, 100);
    Build("ResourcePackage", "RawFileBuildPipeline", "3.0", {{"a.bin", "a"}}, _dir / "cdn");
    // A manifest of another package under this package's name.
    fs::copy_file(_dir / "cdn" / ManifestFileName("ResourcePackage", "3.0"),
                  _dir / "cdn" / ManifestFileName("DefaultPackage", "3.0"));
    testsupport::WriteFile(_dir / "cdn" / ManifestFileName("DefaultPackage", "4.0"), "{ not json");
    // No version is active yet, so each failed update below must leave the package without one.
    auto package = HostPackage();
    struct Case {
        std::string version;
        std::string fault;  // cdn-serve fault on the manifest file
        std::string expected;
    };
    // The four ways to fail: 9.9 was never published, 1.0 exists but the server answers 503, 3.0
    // is a readable manifest that belongs to ResourcePackage, and 4.0 can't be parsed.
    for (const auto& c : std::vector<Case>{{"9.9", "", "404"},
                                           {"1.0", R"("status":503)", "503"},
                                           {"3.0", "", "ResourcePackage"},
                                           {"4.0", "", "not JSON"}}) {
        SCOPED_TRACE(c.version);
        // Faults stay on the server until cleared, so each case starts without those of the one
        // before.
        _server->ClearFaults();
        if (!c.fault.empty()) _server->SetFault(ManifestFileName("DefaultPackage", c.version), c.fault);
        auto update = Finish(package->UpdatePackageManifestAsync(c.version, true, 20));
        EXPECT_EQ(update->Status(), EOperationStatus::Failed);
        EXPECT_NE(update->Error().find(c.expected), std::string::npos) << update->Error();
        // The error must mention the fallback as well, so a reader can tell that the main address
        // was not the only one considered.
        EXPECT_NE(update->Error().find("fallback"), std::string::npos) << update->Error();
        EXPECT_EQ(package->GetPackageVersion(), std::nullopt);
    }
    // A failed update must not save a version, since a later start takes its active version from
    // the cache.
    EXPECT_FALSE(fs::exists(_dir / "persistent" / "PackageCache" / "DefaultPackage" / VersionFileName("DefaultPackage")));
}

// The version comes from the CDN's version file and becomes part of the manifest's file name
// and address: one that would name a path elsewhere is refused before any file is read, written
// or requested.
TEST_F(CdnTest, AVersionThatWouldLeaveThePackageFoldersIsRefused) {
    Publish(1, 100);
    auto package = HostPackage();
    // A manifest where "../x" under the cache's manifests folder would lead.
    const auto cacheRoot = _dir / "persistent" / "PackageCache" / "DefaultPackage";
    // This folder makes the path resolvable. Version "/../../x" would give
    // Manifests/PackageManifest_DefaultPackage_/../../x.json, which is x.json in the cache root. A
    // valid manifest lies there, so without the refusal the update could find it and succeed.
    platform::fs::CreateDirectory(cacheRoot / "Manifests" / "PackageManifest_DefaultPackage_");
    fs::copy_file(_dir / "cdn" / ManifestFileName("DefaultPackage", "1.0"), cacheRoot / "x.json");
    // Reset after the package has started, so the request count at the end covers only the refused
    // updates.
    _server->ResetStats();
    struct Case {
        std::string version;
        std::string why;
    };
    // "/../../x" and "1.0/.." hold both a separator and "..", and the separator is the reason
    // expected; only the bare ".." is reported for its dots.
    for (const auto& c : std::vector<Case>{{"/../../x", "path separator"},
                                           {"a\\b", "path separator"},
                                           {"..", "\"..\""},
                                           {"1.0/..", "path separator"},
                                           {"1.0\n", "control character"}}) {
        SCOPED_TRACE(c.version);
        auto update = Finish(package->UpdatePackageManifestAsync(c.version, true, 20));
        EXPECT_EQ(update->Status(), EOperationStatus::Failed);
        EXPECT_NE(update->Error().find("Cannot update to the manifest of version \"" + c.version + "\""),
                  std::string::npos)
            << update->Error();
        EXPECT_NE(update->Error().find(c.why), std::string::npos) << update->Error();
        EXPECT_EQ(package->GetPackageVersion(), std::nullopt);
    }
    EXPECT_EQ(_server->GetStats().requests, 0);
    EXPECT_FALSE(fs::exists(cacheRoot / VersionFileName("DefaultPackage")));
    // Only the folder made above may be there: no refused version left a manifest behind.
    EXPECT_EQ(Names(cacheRoot / "Manifests"), std::vector<std::string>{"PackageManifest_DefaultPackage_"});
}

TEST_F(CdnTest, ManifestUpdateTakesTheFallbackWhenTheMainAddressIsDown) {
    Publish(1, 100);
    // Nothing answers at the main address, so a manifest that arrives has come through the
    // fallback.
    auto package = Updated("1.0", kDeadBase, _server->BaseUrl());
    EXPECT_EQ(package->GetPackageVersion(), "1.0");
}

TEST_F(CdnTest, ManifestUpdateGivesUpAfterItsTimeOut) {
    Publish(1, 100);
    // The stall of ten seconds is far longer than the time-out of one second passed below. Ending
    // within eight seconds therefore shows that the time-out ended the update and not the server,
    // with room for both addresses to be tried.
    _server->SetFault(ManifestFileName("DefaultPackage", "1.0"), R"("stallMs":10000)");
    auto package = HostPackage();
    auto begin = std::chrono::steady_clock::now();
    auto update = Finish(package->UpdatePackageManifestAsync("1.0", true, 1));
    EXPECT_EQ(update->Status(), EOperationStatus::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(8));
}

TEST_F(CdnTest, DownloadsEveryMissingFileNeverMoreAtATimeThanTheSetting) {
    auto manifest = Publish(40, 20000);
    auto package = Updated();
    _server->ResetStats();
    // The first files hold back their bodies for a moment, so that the transfers overlap
    // however fast the machine is: the slots must fill up to the setting, and no further.
    for (int i = 0; i < 8; ++i) _server->SetFault(manifest.Files[i].FileName, R"("stallMs":300)");
    // The arguments are the transfers at a time, the retries for a file and the time-out in
    // seconds: four slots, no retry, ten seconds.
    auto downloader = package->CreateResourceDownloader(4, 0, 10);
    EXPECT_EQ(downloader->TotalDownloadCount(), 40);
    EXPECT_EQ(downloader->TotalDownloadBytes(), 40 * 20000);
    // The totals are known before the download begins, 40 files of 20000 bytes making 800000,
    // while the status still says that nothing has started.
    EXPECT_EQ(downloader->Status(), EOperationStatus::None);
    Record record;
    Run(downloader, record);
    EXPECT_EQ(downloader->Status(), EOperationStatus::Succeeded) << downloader->Error();
    EXPECT_EQ(record.overs, std::vector<bool>{true});
    EXPECT_TRUE(record.errors.empty());
    EXPECT_EQ(record.started.size(), 40u);
    EXPECT_EQ(record.lastCount, 40);
    EXPECT_EQ(record.lastBytes, 40 * 20000);
    EXPECT_EQ(downloader->CurrentDownloadCount(), 40);
    auto stats = _server->GetStats();
    // One request for each file, although Run calls BeginDownload twice.
    EXPECT_EQ(stats.requests, 40);
    // The two checks tell the directions apart: the first fails when the limit is exceeded, the
    // second also when the transfers never overlapped enough to reach it.
    EXPECT_LE(stats.maxInFlight, 4);
    EXPECT_EQ(stats.maxInFlight, 4) << "the slots did not fill up";
    EXPECT_EQ(Names(CacheFiles("DefaultPackage")).size(), 40u);
    ExpectCacheSound(manifest);

    // Everything is cached now: nothing more to download.
    EXPECT_EQ(package->CreateResourceDownloader(4, 0, 10)->TotalDownloadCount(), 0);
}

TEST_F(CdnTest, AFileThatFailsOnceIsRetriedAndTheDownloadSucceeds) {
    auto manifest = Publish(3, 1000);
    auto package = Updated();
    // Each fault strikes once and the downloader allows one retry, so both files need exactly two
    // requests. The corrupted one arrives with a good status and is refused only when its content
    // is checked.
    _server->SetFault(manifest.Files[1].FileName, R"("status":500,"times":1)");
    _server->SetFault(manifest.Files[2].FileName, R"("corrupt":true,"times":1)");
    Record record;
    Run(package->CreateResourceDownloader(2, 1, 10), record);
    EXPECT_EQ(record.overs, std::vector<bool>{true});
    // A failure that a retry makes good is not reported to the caller.
    EXPECT_TRUE(record.errors.empty());
    EXPECT_EQ(_server->RequestsFor(manifest.Files[1].FileName), 2);
    EXPECT_EQ(_server->RequestsFor(manifest.Files[2].FileName), 2);
    EXPECT_EQ(Names(CacheFiles("DefaultPackage")).size(), 3u);
    ExpectCacheSound(manifest);
}

TEST_F(CdnTest, AFileThatAlwaysFailsEndsTheDownloadFailedWithOneErrorNamingIt) {
    auto manifest = Publish(6, 1000);
    auto package = Updated();
    // A reference into the manifest, which lives to the end of the test.
    const auto& bad = manifest.Files[2].FileName;
    _server->SetFault(bad, R"("status":500)");
    auto downloader = package->CreateResourceDownloader(3, 2, 10);
    Record record;
    Run(downloader, record);
    EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
    ASSERT_EQ(record.errors.size(), 1u);
    EXPECT_EQ(record.errors[0].first, bad);
    EXPECT_NE(record.errors[0].second.find("500"), std::string::npos) << record.errors[0].second;
    EXPECT_EQ(record.overs, std::vector<bool>{false});
    // The operation's own error must name the file too, for callers that set no callback.
    EXPECT_NE(downloader->Error().find(bad), std::string::npos);
    EXPECT_EQ(_server->RequestsFor(bad), 3);  // the first attempt and two retries
    EXPECT_FALSE(fs::exists(CacheFiles("DefaultPackage") / bad));
    // How many of the other five files arrived before the end is left open; those that did must be
    // whole.
    ExpectCacheSound(manifest);
}

TEST_F(CdnTest, AStalledTransferFailsAfterTheTimeOut) {
    auto manifest = Publish(1, 50000);
    auto package = Updated();
    // The server sends 1000 of the 50000 bytes and then goes silent for twenty seconds. The
    // transfer has begun, so it is the lack of further data that must end it, after the one second
    // given to the downloader.
    _server->SetFault(manifest.Files[0].FileName, R"("stallMs":20000,"stallAfter":1000)");
    auto begin = std::chrono::steady_clock::now();
    Record record;
    auto downloader = package->CreateResourceDownloader(1, 0, 1);
    Run(downloader, record);
    EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
    // The limit lies below the length of the stall, so waiting for the server to go on would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    ASSERT_EQ(record.errors.size(), 1u);
    EXPECT_NE(record.errors[0].second.find("No data received"), std::string::npos) << record.errors[0].second;
    // The part that did arrive must not be in the cache, and the check below makes sure that it
    // isn't left in the temporary folder either.
    EXPECT_TRUE(Names(CacheFiles("DefaultPackage")).empty());
    ExpectCacheSound(manifest);
}

TEST_F(CdnTest, ACutOrCorruptedFileNeverEntersTheCache) {
    auto manifest = Publish(4, 30000);
    auto package = Updated();
    std::vector<std::string> faults{R"("cutAfter":10000)", R"("corrupt":true)", R"("status":404)"};
    // The faults go to files 0 to 2 and file 3 stays good. With four slots all four can start
    // together, so the good file isn't left waiting behind the failing ones.
    for (std::size_t i = 0; i < faults.size(); ++i) _server->SetFault(manifest.Files[i].FileName, faults[i]);
    auto downloader = package->CreateResourceDownloader(4, 1, 10);
    Record record;
    Run(downloader, record);
    EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
    // Three files are bad, yet the download ends with a single error.
    EXPECT_EQ(record.errors.size(), 1u);
    EXPECT_EQ(Names(CacheFiles("DefaultPackage")), std::vector<std::string>{manifest.Files[3].FileName});
    ExpectCacheSound(manifest);
}

// Files this large are checked on a worker thread after their transfer, not while they arrive.
TEST_F(CdnTest, ALargeCorruptedFileIsRetriedAndNeverEntersTheCache) {
    // The size is what selects the worker's check. With much smaller files the test could still
    // pass without reaching that path.
    auto manifest = Publish(3, 600000);
    auto package = Updated();
    // File 0 is corrupted on each request and uses up its one retry. File 1 is corrupted only the
    // first time, so its second request must succeed and put it in the cache.
    _server->SetFault(manifest.Files[0].FileName, R"("corrupt":true)");
    _server->SetFault(manifest.Files[1].FileName, R"("corrupt":true,"times":1)");
    auto downloader = package->CreateResourceDownloader(3, 1, 10);
    Record record;
    Run(downloader, record);
    EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
    ASSERT_EQ(record.errors.size(), 1u);
    EXPECT_EQ(record.errors[0].first, manifest.Files[0].FileName);
    EXPECT_NE(record.errors[0].second.find("CRC32"), std::string::npos) << record.errors[0].second;
    EXPECT_EQ(_server->RequestsFor(manifest.Files[1].FileName), 2);
    auto cached = Names(CacheFiles("DefaultPackage"));
    EXPECT_EQ(std::count(cached.begin(), cached.end(), manifest.Files[0].FileName), 0);
    EXPECT_EQ(std::count(cached.begin(), cached.end(), manifest.Files[1].FileName), 1);
    ExpectCacheSound(manifest);
}

// The check of a large file comes back from its worker inside the socket wait: the file is
// renamed and counted, the freed slot refilled, and the end of the last one asks for a frame,
// all with no frame run; the next frame reports the end.
TEST_F(CdnTest, ALargeFileIsFinishedBetweenFramesAndTheLastOneAsksForTheNextFrameAtOnce) {
    struct Case {
        const char* name;
        bool corrupt;  // the first file fails its check, with no retry
    };
    for (const Case& c : {Case{"every check passes", false}, Case{"a check fails", true}}) {
        SCOPED_TRACE(c.name);
        // Both cases publish the same bytes. Files left from the first would count as cached, and
        // the second would have nothing to download.
        fs::remove_all(CacheFiles("DefaultPackage"));
        _server->ClearFaults();
        auto manifest = Publish(3, 600000);
        auto package = Updated();
        if (c.corrupt) _server->SetFault(manifest.Files[0].FileName, R"("corrupt":true)");
        auto downloader = package->CreateResourceDownloader(2, 0, 10);
        Record record;
        // Run would drive frames to the end, so the callbacks are attached and the download begun
        // by hand.
        Watch(*downloader, record);
        downloader->BeginDownload();
        // Taken after the begin and compared after the wait, to prove that the work below was done
        // without a frame.
        auto frames = Player::FrameCount();
        EXPECT_FALSE(Player::FrameRequested());

        // The idle time of a frame loop, stretched until the downloader asks for a frame; the
        // limit only keeps a broken build from hanging.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!Player::FrameRequested() && std::chrono::steady_clock::now() < limit)
            platform::http::TransferDriver::Instance().Wait(std::chrono::milliseconds(50));
        ASSERT_TRUE(Player::FrameRequested());
        EXPECT_EQ(Player::FrameCount(), frames) << "no frame ran";
        auto cached = Names(CacheFiles("DefaultPackage"));
        // A file counts as downloaded only once it is in the cache under its final name, so a file
        // that failed its check must not be counted.
        EXPECT_EQ(downloader->CurrentDownloadCount(), static_cast<std::int32_t>(cached.size()));
        EXPECT_TRUE(Names(CacheTemp("DefaultPackage")).empty());
        if (!c.corrupt) {
            // There are three files but only two slots, so the third could start only after a
            // finished file had freed its slot, still without a frame.
            EXPECT_EQ(cached.size(), 3u);
        }
        EXPECT_FALSE(downloader->IsDone()) << "the end is reported in the update pass";
        EXPECT_TRUE(record.overs.empty() && record.errors.empty());

        // One frame is enough: the work is done and only the report is outstanding.
        Player::RunFrame();
        ASSERT_TRUE(downloader->IsDone());
        EXPECT_EQ(record.overs, std::vector<bool>{!c.corrupt});
        if (c.corrupt) {
            EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
            ASSERT_EQ(record.errors.size(), 1u);
            EXPECT_EQ(record.errors[0].first, manifest.Files[0].FileName);
            // The listing was taken before the frame, so this shows that the bad file was kept out
            // from the start, not removed when the end was reported.
            EXPECT_EQ(std::count(cached.begin(), cached.end(), manifest.Files[0].FileName), 0);
        } else {
            EXPECT_EQ(downloader->Status(), EOperationStatus::Succeeded) << downloader->Error();
        }
        ExpectCacheSound(manifest);
        // A new manager lets the next case create the package under the same name, and leaves an
        // initialized one for the tear-down.
        AssetManager::Destroy();
        AssetManager::Initialize();
    }
}

TEST_F(CdnTest, MainAddressDownFallbackUpSucceeds) {
    auto manifest = Publish(5, 1000);
    auto package = Updated("1.0", kDeadBase, _server->BaseUrl());
    Record record;
    auto downloader = package->CreateResourceDownloader(2, 1, 10);
    Run(downloader, record);
    // No file can come from the main address, so success means that all five came through the
    // fallback.
    EXPECT_EQ(downloader->Status(), EOperationStatus::Succeeded) << downloader->Error();
    EXPECT_EQ(Names(CacheFiles("DefaultPackage")).size(), 5u);
    ExpectCacheSound(manifest);
}

TEST_F(CdnTest, BuiltinAndCachedFilesAreNotDownloaded) {
    auto manifest = Publish(3, 1000);
    // One file ships with the application, one is cached already.
    platform::fs::CreateDirectory(Builtin("DefaultPackage"));
    fs::copy_file(_dir / "cdn" / manifest.Files[0].FileName, Builtin("DefaultPackage") / manifest.Files[0].FileName);
    auto query = std::make_shared<TestQuery>();
    // The query names a shipped file by package and file name, "DefaultPackage/" followed by the
    // name in the manifest.
    query->shipped.insert("DefaultPackage/" + manifest.Files[0].FileName);
    auto package = HostPackage({}, {}, query);
    ASSERT_EQ(Finish(package->UpdatePackageManifestAsync("1.0", true, 20))->Status(), EOperationStatus::Succeeded);
    // Copied in after the update, behind the package's back. The downloader must still leave it
    // out, so what is cached has to be judged no earlier than the copy.
    fs::copy_file(_dir / "cdn" / manifest.Files[1].FileName, CacheFiles("DefaultPackage") / manifest.Files[1].FileName);
    auto downloader = package->CreateResourceDownloader(10, 0, 10);
    EXPECT_EQ(downloader->TotalDownloadCount(), 1);
    EXPECT_EQ(downloader->TotalDownloadBytes(), manifest.Files[2].FileSize);

    // The built-in file loads from the built-in folder.
    auto handle = package->LoadRawFileAsync(manifest.Assets[0].Location);
    ASSERT_TRUE(RunUntil([&] { return handle->IsDone(); }));
    EXPECT_TRUE(handle->IsValid()) << handle->LastError();
    // This file is neither shipped nor cached. The load doesn't fetch it; the handle ends as
    // failed, and its error says that the file was not downloaded.
    auto notYet = package->LoadRawFileAsync(manifest.FindAsset("file2.bin")->Location);
    ASSERT_TRUE(RunUntil([&] { return notYet->IsDone(); }));
    EXPECT_EQ(notYet->Status(), EOperationStatus::Failed);
    EXPECT_NE(notYet->LastError().find("not downloaded"), std::string::npos) << notYet->LastError();
}

TEST_F(CdnTest, ImportCopiesMatchingFilesAndSkipsUnknownOnesAndRefusesCorruptedOnes) {
    auto manifest = Publish(3, 5000);
    auto package = Updated();
    auto host = _dir / "host" / "DefaultPackage";
    platform::fs::CreateDirectory(host);
    fs::copy_file(_dir / "cdn" / manifest.Files[0].FileName, host / manifest.Files[0].FileName);
    testsupport::WriteFile(host / "unknown.bin", "not in the manifest");
    auto corrupted = testsupport::ReadFile(_dir / "cdn" / manifest.Files[1].FileName);
    // Changing bits in one byte keeps the size of 5000, so only the checksum can tell this copy
    // from the real file.
    corrupted[10] ^= 0x55;
    testsupport::WriteFile(host / manifest.Files[1].FileName, corrupted);
    std::vector<std::string> urls;
    for (const auto& path : platform::fs::GetFiles(host)) urls.push_back("file:///" + path);
    ASSERT_EQ(urls[0].rfind("file:////", 0), 0u);  // an absolute path: four slashes
    auto before = Names(host);

    auto importer = package->CreateResourceImporter(urls, 6, 1);
    // The folder holds three files, but the unknown one isn't in the manifest: two remain, 2 x
    // 5000 = 10000 bytes. The corrupted one still counts, as its content is judged only during the
    // import.
    EXPECT_EQ(importer->TotalDownloadCount(), 2);
    EXPECT_EQ(importer->TotalDownloadBytes(), 10000);
    Record record;
    Run(importer, record);
    EXPECT_EQ(importer->Status(), EOperationStatus::Failed);
    ASSERT_EQ(record.errors.size(), 1u);
    EXPECT_EQ(record.errors[0].first, manifest.Files[1].FileName);
    EXPECT_NE(record.errors[0].second.find("CRC32"), std::string::npos) << record.errors[0].second;
    EXPECT_EQ(record.overs, std::vector<bool>{false});
    EXPECT_EQ(Names(CacheFiles("DefaultPackage")), std::vector<std::string>{manifest.Files[0].FileName});
    ExpectCacheSound(manifest);
    // The host's folder is untouched.
    EXPECT_EQ(Names(host), before);
    // The importer copies and doesn't move, and it leaves even a source that it refused as it was.
    EXPECT_EQ(testsupport::ReadFile(host / manifest.Files[1].FileName), corrupted);

    // The downloader then fetches only what is still missing.
    EXPECT_EQ(package->CreateResourceDownloader(10, 0, 10)->TotalDownloadCount(), 2);
}

TEST_F(CdnTest, ClearingRemovesExactlyTheFilesTheActiveManifestDoesNotList) {
    auto old = Publish(3, 1000, "1.0");
    auto package = Updated("1.0");
    Record record;
    Run(package->CreateResourceDownloader(10, 0, 10), record);
    ASSERT_EQ(Names(CacheFiles("DefaultPackage")).size(), 3u);
    // Version 2.0 keeps file0 and file1, changes file2 and adds file3.
    std::map<std::string, std::string> files;
    // Files 0 and 1 repeat the seeds 1 and 2 that Publish used, so their bytes are unchanged. File
    // 2 takes seed 99 where Publish used 3, and file 3 is new.
    for (int i = 0; i < 4; ++i)
        files["file" + std::to_string(i) + ".bin"] =
            testsupport::PatternBytes(1000, static_cast<unsigned>(i == 2 ? 99 : i + 1));
    auto next = Build("DefaultPackage", "RawFileBuildPipeline", "2.0", files, _dir / "cdn");
    ASSERT_EQ(Finish(package->UpdatePackageManifestAsync("2.0", true, 20))->Status(), EOperationStatus::Succeeded);
    // A file that neither version lists must go as well, not just those that were replaced.
    testsupport::WriteFile(CacheFiles("DefaultPackage") / "stray.bin", "stray");

    auto clearing = package->ClearUnusedCacheFilesAsync();
    bool completed = false;
    clearing->AddCompleted([&](AsyncOperationBase&) { completed = true; });
    Finish(clearing);
    EXPECT_TRUE(completed);
    EXPECT_EQ(clearing->Status(), EOperationStatus::Succeeded) << clearing->Error();
    // Version 2.0 was activated but not downloaded, so its new files 2 and 3 aren't expected. What
    // remains is what both versions share, sorted to match the listing.
    std::vector<std::string> kept{old.Files[0].FileName, old.Files[1].FileName};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(CacheFiles("DefaultPackage")), kept);
    // Guards the premise of the test: an unchanged file keeps its name in the next version.
    EXPECT_NE(next.FindFile(old.Files[0].FileName), nullptr);
}

TEST_F(CdnTest, WebModeDownloadsIntoTheCacheAndLoadsFromIt) {
    auto manifest = Publish(2, 1000);
    auto package = AssetManager::CreatePackage("DefaultPackage");
    // Web mode has its own parameters, so HostPackage can't be used here; the steps that follow
    // are the same as in host mode.
    auto parameters = std::make_shared<WebPlayModeParameters>();
    parameters->RemoteServices = std::make_shared<TestRemote>(_server->BaseUrl(), _server->BaseUrl());
    ASSERT_EQ(Finish(package->InitializeAsync(parameters))->Status(), EOperationStatus::Succeeded);
    ASSERT_EQ(Finish(package->UpdatePackageManifestAsync("1.0", false, 20))->Status(), EOperationStatus::Succeeded);
    Record record;
    Run(package->CreateResourceDownloader(10, 0, 10), record);
    EXPECT_EQ(record.overs, std::vector<bool>{true});
    auto handle = package->LoadRawFileAsync("file1.bin");
    ASSERT_TRUE(RunUntil([&] { return handle->IsDone(); }));
    // file1.bin was published with seed 2, so the text must equal that pattern.
    EXPECT_EQ(handle->GetRawFileText(), testsupport::PatternBytes(1000, 2));
}

// Same size, other bytes, as flash or disk corruption leaves a file.
void Damage(const fs::path& path) {
    auto bytes = testsupport::ReadFile(path);
    // XOR with a mask that isn't zero changes each byte, 0x00 becoming 0x5a for example, while the
    // length stays. A check of the size alone would not notice.
    for (auto& byte : bytes) byte = static_cast<char>(byte ^ 0x5a);
    testsupport::WriteFile(path, bytes);
}

// Serves both a parameterized test and a plain TEST_F. Only the parameterized one may call
// GetParam, because a plain test has no parameter.
class DamagedCacheTest : public CdnTest, public ::testing::WithParamInterface<const char*> {
protected:
    // A new start: the manager forgets what it checked.
    std::shared_ptr<AssetPackage> Restart() {
        // Only the files on disk carry over, so a cached file meets a manager that hasn't checked
        // it yet. Packages from before the restart shouldn't be used after it.
        platform::services::Context::Restart({.assets = true});
        return Updated();
    }
};

// A cached file damaged after it entered the cache is checked before its first use in a start:
// a load meeting it fails and removes it (never reading it), and the downloader fetches it.
TEST_P(DamagedCacheTest, ALoadNeverUsesADamagedFileAndTheDownloaderFetchesItAgain) {
    const std::string pipeline = GetParam();
    const bool raw = pipeline == "RawFileBuildPipeline";
    std::map<std::string, std::string> files;
    // The content is a small JSON object and not a byte pattern, because one of the two pipelines
    // loads these files as assets and not as raw text.
    for (int i = 0; i < 3; ++i)
        files["file" + std::to_string(i) + ".json"] = "{\"name\":\"Object" + std::to_string(i) + "\",\"components\":[]}";
    auto manifest = Build("DefaultPackage", pipeline, "1.0", files, _dir / "cdn");
    Record record;
    // The package isn't kept, since the restart below replaces the manager it came from.
    Run(Updated()->CreateResourceDownloader(10, 0, 10), record);
    ASSERT_EQ(record.overs, std::vector<bool>{true});

    auto package = Restart();
    // The raw pipeline's locations keep the extension, those of the asset pipeline drop it.
    const std::string location = raw ? "file1.json" : "file1";
    const auto damaged = manifest.FileOfAsset(location)->FileName;
    // Done after the restart and before the first load, so that the load is the first to meet the
    // damage.
    Damage(CacheFiles("DefaultPackage") / damaged);
    // Both kinds of load are returned as their common base, so the checks below serve both
    // pipelines.
    auto load = [&]() -> std::shared_ptr<HandleBase> {
        std::shared_ptr<HandleBase> handle;
        if (raw)
            handle = package->LoadRawFileAsync(location);
        else
            handle = package->LoadAssetAsync(location);
        EXPECT_TRUE(RunUntil([&] { return handle->IsDone(); }));
        return handle;
    };
    auto first = load();
    EXPECT_EQ(first->Status(), EOperationStatus::Failed);
    EXPECT_NE(first->LastError().find("was damaged and is removed"), std::string::npos) << first->LastError();
    EXPECT_FALSE(fs::exists(CacheFiles("DefaultPackage") / damaged));
    auto warnings = _console.Messages(platform::console::LogLevel::Warning);
    // The damage must be reported once, not again by a later step of the same load.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(damaged + " is damaged (CRC32 "), std::string::npos) << warnings[0];

    auto downloader = package->CreateResourceDownloader(10, 0, 10);
    EXPECT_EQ(downloader->TotalDownloadCount(), 1);
    Record again;
    Run(downloader, again);
    // Only the damaged file is fetched; the others in the cache are still good.
    EXPECT_EQ(again.started, std::vector<std::string>{damaged});
    // A second load of the same location in the same start must work: the earlier failure must not
    // stick to it.
    EXPECT_EQ(load()->Status(), EOperationStatus::Succeeded);
    ExpectCacheSound(manifest);
    // The number comes from the manifest, so the test doesn't depend on how many files a pipeline
    // makes of the three inputs.
    EXPECT_EQ(Names(CacheFiles("DefaultPackage")).size(), manifest.Files.size());
}

// The parameter itself becomes the test's name. GoogleTest allows only letters, digits and
// underscores there, and the names must differ, so a new value has to keep to that.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedCacheTest, ::testing::Values("RawFileBuildPipeline", "BuiltinBuildPipeline"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The importer judges the cache the same way: a damaged cached file is imported again from the
// host's copy, and the downloader then finds nothing to fetch.
TEST_F(DamagedCacheTest, ADamagedCachedFileIsImportedAgainFromTheHost) {
    auto manifest = Publish(2, 5000);
    Record record;
    Run(Updated()->CreateResourceDownloader(10, 0, 10), record);
    auto package = Restart();
    const auto& file = manifest.Files[0];
    // Damaged after the restart, so this start has not yet checked the file when the importer is
    // created.
    Damage(CacheFiles("DefaultPackage") / file.FileName);
    auto host = _dir / "host" / "DefaultPackage";
    platform::fs::CreateDirectory(host);
    // The host's copy comes from the CDN folder and is whole, so the import can succeed without
    // the network.
    fs::copy_file(_dir / "cdn" / file.FileName, host / file.FileName);

    auto importer = package->CreateResourceImporter({"file:///" + (host / file.FileName).string()}, 6, 1);
    // A damaged copy must not count as present, or the importer would have nothing to do.
    EXPECT_EQ(importer->TotalDownloadCount(), 1);
    Record imported;
    Run(importer, imported);
    EXPECT_EQ(importer->Status(), EOperationStatus::Succeeded) << importer->Error();
    // Zero covers both files: the replaced one and the one that was never damaged.
    EXPECT_EQ(package->CreateResourceDownloader(10, 0, 10)->TotalDownloadCount(), 0);
    ExpectCacheSound(manifest);
}

}  // namespace
}  // namespace assetstest
