// Both patch runs of a load sequence against the demo packages on cdn-serve: what the relay
// would send and the window would show, in order, with and without files to download, with
// faults and their retries, with pre-downloaded files, and the hand-over.
#include <gmock/gmock.h>

#include "platform/code/AssemblyLoader.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Scene.h"
#include "tests/support/PatchFlowFixture.h"

namespace flowtest {
namespace {

using platform::console::LogLevel;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Downloaded files lie in this folder under the file names their manifest gives them, so a test
// can look for each manifest entry here. The folder above it, named after the package, is the one
// the failed initialisation test blocks.
fs::path CacheFiles(const fs::path& persistent, const std::string& package) {
    return persistent / "PackageCache" / package / "Files";
}

// Each of `expected` appears in `lines`, in this order (other lines may come between: the code
// package's loading goes on beside the asset package's run).
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // The search only moves forward, so one pass checks both presence and order. With lines a, x,
    // b the expectation a, b passes, while b, a fails at a, because nothing follows b.
    auto at = lines.begin();
    for (const auto& line : expected) {
        at = std::find(at, lines.end(), line);
        // A fatal assertion leaves only this helper; the calling test is marked as failed but goes
        // on with its next line. Stopping here also keeps the step below from moving past the end.
        ASSERT_NE(at, lines.end()) << "missing, or out of order: " << line;
        // Stepping past the match makes two equal expected lines need two separate lines in the
        // log.
        ++at;
    }
}

// Expected counts and sizes come from the package manifests, so most expectations follow the demo
// packages when these change.
class PatchFlow : public PatchFlowTest {
protected:
    fs::path Cache(const std::string& package) const { return CacheFiles(_dir / "persistent", package); }
    std::size_t FileCount(const std::string& package) const { return Manifest(package).Files.size(); }
    std::vector<std::string> ErrorLines() const { return console.Messages(LogLevel::Error); }
};

// The event list is cleared between the phases, so each exact comparison covers one phase: up to
// the found files, the wait, the download, and then the second run.
TEST_F(PatchFlow, FilesToDownloadWaitForTheConfirmationAndLeaveTheCacheAlone) {
    // A cache file that no manifest lists stays: a run that downloads clears nothing.
    testsupport::WriteFile(Cache(kCode) / "stale.rawfile", "old");
    NewLoadSequence();
    auto& run = StartRun(kCode);
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    const auto files = static_cast<std::int64_t>(FileCount(kCode));
    const auto bytes = TotalBytes(kCode);
    // The log line checked below has the 4 written out, so this fails with a plain number if the
    // demo code package gains or loses a file.
    EXPECT_EQ(files, 4);
    EXPECT_EQ(events->all,
              Concat(UpToTheDownloader(files, bytes), {{"found", std::to_string(files), std::to_string(bytes)}}));
    EXPECT_TRUE(console.Contains("Found total 4 files that need download ！"));

    // Nothing happens until the user or the host confirms.
    events->Clear();
    // That nothing is sent can only be shown by letting time pass; three seconds give an
    // unconfirmed download the chance to show itself.
    RunFor(3.0);
    EXPECT_THAT(events->all, IsEmpty());
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmCreatePackageDownloader");
    // The event list alone would not reveal a transfer that started silently, so the server's own
    // count is checked too.
    EXPECT_EQ(server->RequestsFor(FileOf(kCode, "HotUpdate.dll")), 0);

    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return run.IsDone(); }));
    // The number of progress events is not fixed, so they are left out of the exact comparison and
    // only the last one is checked below. No 2_5 step appears in the list: after a download the
    // run goes to its end without clearing the cache.
    EXPECT_EQ(WithoutProgress(), (std::vector<Seen>{{"step", "开始下载补丁文件！", "2_4"},
                                                    {"state", "开始下载补丁文件！", ""},
                                                    {"step", "下载补丁结束！", "2_4_1"}}));
    const auto progress = events->Of("progress");
    ASSERT_FALSE(progress.empty());
    // The text holds files done and files in total, the detail the same for bytes, so the last
    // report must show both halves equal, 4/4 for this package.
    EXPECT_EQ(progress.back(), (Seen{"progress", "4/4", std::to_string(bytes) + "/" + std::to_string(bytes)}));
    // The progress lies between the start and the end of the download.
    EXPECT_EQ(events->all.front().detail, "2_4");
    EXPECT_EQ(events->all.back().detail, "2_4_1");
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmPatchDone");
    EXPECT_TRUE(fs::exists(Cache(kCode) / "stale.rawfile"));
    for (const auto& file : Manifest(kCode).Files) EXPECT_TRUE(fs::exists(Cache(kCode) / file.FileName)) << file.FileName;

    // The asset package's run, started as soon as the first one is done, finds its one bundle.
    events->Clear();
    // This run belongs to the same load sequence, so no new one is made between the two packages.
    auto& second = StartRun(kResources);
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    EXPECT_EQ(events->all, Concat(UpToTheDownloader(1, TotalBytes(kResources)),
                                  {{"found", "1", std::to_string(TotalBytes(kResources))}}));
    // The run is waiting at its downloader, so getting to the end includes the confirmation.
    RunToEnd(second);
    // Step 2_5 belongs to clearing the cache, which a run that downloads skips. Step 2_6 closes
    // the asset package's run only; the code package's events above end with 2_4_1.
    EXPECT_FALSE(Sent({"step", "清理未使用的缓存文件！", "2_5"}));
    EXPECT_TRUE(Sent({"step", "AOT加载完成！", "2_6"}));
}

TEST_F(PatchFlow, NothingToDownloadClearsTheCacheAndGoesStraightToTheLastState) {
    RunLoadSequence();  // a first start brings both packages into the cache
    // A fatal failure inside a helper does not end the test, so it is asked for here; without a
    // filled cache the checks below would mean nothing.
    ASSERT_FALSE(HasFailure());
    testsupport::WriteFile(Cache(kCode) / "stale.rawfile", "old");
    // A release package this time: the hand-over says so.
    AOT::Utils::AppConfig::SetDebug(false);
    // The first start has logged its own hand-over, so the log is emptied to let the checks below
    // match only lines of the second start.
    console.Clear();

    NewLoadSequence();
    const std::vector<Seen> tail{{"step", "清理未使用的缓存文件！", "2_5"}, {"state", "清理未使用的缓存文件！", ""}};
    auto& code = StartRun(kCode);
    // No confirmation is sent: with zero files the run must reach its end unaided.
    ASSERT_TRUE(RunUntil([&] { return code.IsDone(); }));
    EXPECT_EQ(events->all, Concat(UpToTheDownloader(0, 0), tail));
    EXPECT_EQ(code.Machine().CurrentNode(), "FsmPatchDone");
    // The same stray file survives in the test above; here it goes because the run passes through
    // the clearing of the cache.
    EXPECT_FALSE(fs::exists(Cache(kCode) / "stale.rawfile"));

    events->Clear();
    auto& resources = StartRun(kResources);
    ASSERT_TRUE(RunUntil([&] { return resources.IsDone(); }));
    EXPECT_EQ(events->all, Concat(Concat(UpToTheDownloader(0, 0), tail), {{"step", "AOT加载完成！", "2_6"}}));
    EXPECT_EQ(resources.Machine().CurrentNode(), "FsmPatchDone");
    EXPECT_TRUE(console.Contains("Not found any download files !"));

    // The hand-over is not yet certain when the second run reports that it is done, so the log is
    // read only after this wait.
    ASSERT_TRUE(WaitForHandOver());
    EXPECT_TRUE(console.Contains(R"(AotToHotUpdate {"debug":false,"appVersion":"1.0.0"})"));
}

TEST_F(PatchFlow, FailedDownloadIsReportedOnceAndTheRetryCreatesANewDownloader) {
    const std::string file = FileOf(kCode, "HotUpdate.dll");
    // The fault gives no number of times and lasts until it is cleared, so the automatic retries
    // meet it as well.
    server->SetFault(file, R"("status":500)");
    NewLoadSequence();
    auto& run = StartRun(kCode);
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return Count("failed") > 0; }));
    // Further reports or requests after the first failure would turn up in this time; without it
    // the counts below could pass too early.
    RunFor(3.0);

    const auto failed = events->Of("failed");
    // Four requests fail, yet the user hears of it once, after the last of them.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].text, file);
    EXPECT_FALSE(failed[0].detail.empty());
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmDownloadPackageFiles");
    EXPECT_FALSE(run.IsDone());
    EXPECT_FALSE(Sent({"step", "下载补丁结束！", "2_4_1"}));
    for (const auto& step : events->Steps()) EXPECT_NE(step, "2_4_0");
    // The first request plus three automatic retries make 4. The wait above shows that no fifth
    // follows until the user asks for it.
    EXPECT_EQ(server->RequestsFor(file), 4) << "one try and three retries";

    // The file is served again; the retry goes back through the downloader creation, which
    // finds only the file still missing, and waits for a confirmation as the first time.
    server->ClearFaults();
    events->Clear();
    UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    const auto size = std::to_string(Manifest(kCode).FindFile(file)->FileSize);
    // The list begins at step 2_3: initialisation, version and manifest are not repeated. Three of
    // the four files are already in the cache, so the count falls from 4 to 1 and the size is that
    // of the one file.
    EXPECT_EQ(events->all, (std::vector<Seen>{{"step", "创建补丁下载器", "2_3"},
                                              {"state", "创建补丁下载器!", ""},
                                              {"step", "发现补丁需要更新,补丁数量:1,补丁大小：" + size, "2_3_1"},
                                              {"found", "1", size}}));
    events->Clear();
    // The earlier confirmation does not carry over to the new downloader, so a second one is
    // needed.
    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return run.IsDone(); }));
    EXPECT_EQ(WithoutProgress(), (std::vector<Seen>{{"step", "开始下载补丁文件！", "2_4"},
                                                    {"state", "开始下载补丁文件！", ""},
                                                    {"step", "下载补丁结束！", "2_4_1"}}));
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmPatchDone");
}

TEST_F(PatchFlow, FailedManifestUpdateWaitsForItsRetry) {
    const std::string manifest = platform::assets::ManifestFileName(kCode, kVersion);
    server->SetFault(manifest, R"("status":500)");
    NewLoadSequence();
    auto& run = StartRun(kCode);
    ASSERT_TRUE(RunUntil([&] { return Count("manifest-failed") > 0; }));
    RunFor(3.0);
    // The version request succeeds and only the manifest fails, so the list breaks off right after
    // the manifest's state text. The failure event carries no text of its own.
    EXPECT_EQ(events->all, (std::vector<Seen>{{"state", "初始化", "init"},
                                              {"step", "Initialize", "2_0"},
                                              {"step", "初始化Initialz成功", "2_0_1"},
                                              {"state", "获取最新的资源版本!", ""},
                                              {"state", "更新资源清单!", ""},
                                              {"manifest-failed", "", ""}}));
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmUpdatePackageManifest");
    EXPECT_EQ(console.Messages(LogLevel::Warning).size(), 1u);

    server->ClearFaults();
    events->Clear();
    UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    auto expected = UpToTheDownloader(4, TotalBytes(kCode));
    // The four entries dropped are the init state, steps 2_0 and 2_0_1, and the version state.
    // What is left starts with the manifest's state text, which shows that the retry re-enters at
    // that node and not at the beginning.
    expected.erase(expected.begin(), expected.begin() + 4);  // from the manifest update on
    EXPECT_EQ(events->all, Concat(expected, {{"found", "4", std::to_string(TotalBytes(kCode))}}));
    RunToEnd(run);
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmPatchDone");
}

TEST_F(PatchFlow, FailedInitialisationWaitsForItsRetry) {
    // The package's cache cannot be made: a file stands where its folder belongs.
    const auto blocker = _dir / "persistent" / "PackageCache" / kCode;
    testsupport::WriteFile(blocker, "not a folder");
    NewLoadSequence();
    auto& run = StartRun(kCode);
    ASSERT_TRUE(RunUntil([&] { return Count("init-failed") > 0; }));
    RunFor(3.0);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].empty());
    // The message depends on the file system, so the test asks only that it is not empty and that
    // step 2_0_0 carries the very text that was logged. The failure event comes before that step.
    EXPECT_EQ(events->all, (std::vector<Seen>{{"state", "初始化", "init"},
                                              {"step", "Initialize", "2_0"},
                                              {"init-failed", "", ""},
                                              {"step", errors[0], "2_0_0"}}));
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmInitializePackage");

    // The blocking file has to go before the retry is sent, or the cache folder could not be made
    // this time either.
    fs::remove(blocker);
    events->Clear();
    UserEventDefine::UserTryInitialize::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    // Initialisation is the first node, so its retry yields the full list from the start, unlike
    // the retries of later nodes.
    EXPECT_EQ(events->all,
              Concat(UpToTheDownloader(4, TotalBytes(kCode)), {{"found", "4", std::to_string(TotalBytes(kCode))}}));
    RunToEnd(run);
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmPatchDone");
}

TEST_F(PatchFlow, PreDownloadedFilesAreImportedWithTheirReports) {
    // The host downloaded every file of both packages in advance.
    const auto base = _dir / "predownloaded";
    for (const std::string package : {kCode, kResources})
        for (const auto& file : Manifest(package).Files)
            testsupport::WriteFile(base / package / file.FileName, testsupport::ReadFile(CdnFolder() / file.FileName));
    localBaseResDir = base.string();
    // The folder and this flag are set before the load sequence is made. The other tests set
    // neither, and their exact event lists hold no import reports.
    Boot::IS_REAL_PHONE = true;

    NewLoadSequence();
    // The index is the number that the reports of each run carry: 1 for the code package, 2 for
    // the asset package.
    struct Run {
        const char* package;
        int index;
    };
    for (const Run& r : {Run{kCode, 1}, Run{kResources, 2}}) {
        SCOPED_TRACE(r.package);
        events->Clear();
        auto& run = StartRun(r.package);
        ASSERT_TRUE(RunUntil([&] { return run.IsDone(); }));
        const std::string index = std::to_string(r.index);
        const auto files = std::to_string(FileCount(r.package));
        const auto bytes = std::to_string(TotalBytes(r.package));

        const auto imports = events->Of("import");
        // One report each for start, moving and end is the least possible. The check also guards
        // the index of size minus 2 below.
        ASSERT_GE(imports.size(), 3u);
        // Reports are compared as whole text, so the spelling and order of the keys count as well
        // as the values.
        EXPECT_EQ(imports.front(),
                  (Seen{"import", "1",
                        R"({"step":1,"msg":"资源初始化开始","totalDownloadCount":0,"currentDownloadCount":0,)"
                        R"("totalDownloadBytes":0,"currentDownloadBytes":0,"resouceIndex":)" +
                            index + "}"}));
        // The last report but one is the final one of the moving phase, so its current values must
        // have reached the totals, 4 of 4 files for the code package.
        EXPECT_EQ(imports[imports.size() - 2],
                  (Seen{"import", "2",
                        R"({"step":2,"msg":"正在移动资源","totalDownloadCount":)" + files +
                            R"(,"currentDownloadCount":)" + files + R"(,"totalDownloadBytes":)" + bytes +
                            R"(,"currentDownloadBytes":)" + bytes + R"(,"resouceIndex":)" + index + "}"}));
        EXPECT_EQ(imports.back(),
                  (Seen{"import", "3",
                        R"({"step":3,"msg":"资源初始化结束","totalDownloadCount":0,"currentDownloadCount":0,)"
                        R"("totalDownloadBytes":0,"currentDownloadBytes":0,"resouceIndex":)" +
                            index + "}"}));
        for (std::size_t i = 1; i + 1 < imports.size(); ++i) EXPECT_EQ(imports[i].text, "2");

        // The reports come between the state text of the import and the downloader creation,
        // which then finds nothing to fetch.
        std::vector<Seen> order;
        for (const auto& s : events->all)
            if (s.kind != "import" || s.text != "2") order.push_back(s);
        auto expected = UpToTheDownloader(0, 0);
        // Both reports go in at position 6, the last one first. The second insertion pushes it to
        // position 7, which leaves the start report at 6 and the end report right behind it.
        expected.insert(expected.begin() + 6, imports.back());
        expected.insert(expected.begin() + 6, imports.front());
        expected.push_back({"step", "清理未使用的缓存文件！", "2_5"});
        expected.push_back({"state", "清理未使用的缓存文件！", ""});
        if (r.index == 2) expected.push_back({"step", "AOT加载完成！", "2_6"});
        EXPECT_EQ(order, expected);
        for (const auto& file : Manifest(r.package).Files) {
            // Finding nothing to download is not enough; the server must not have been asked for
            // any of these files at any point.
            EXPECT_EQ(server->RequestsFor(file.FileName), 0) << file.FileName;
            EXPECT_TRUE(fs::exists(base / r.package / file.FileName)) << "the host's copy stays";
        }
    }
    ASSERT_TRUE(WaitForHandOver());
}

TEST_F(PatchFlow, HandOverSupplementsTheLibrariesLoadsTheCodeAndSendsTheBean) {
    RunLoadSequence();
    ASSERT_FALSE(HasFailure());
    const auto messages = console.Messages();

    std::vector<std::string> expected{"LoadMetadataForAOTAssembly package：platform::assets::Package"};
    for (const std::string library : {"mscorlib.dll", "System.dll", "System.Core.dll"}) {
        // The size is read from the demo folder, so the logged size must match the library as it
        // was before it was published and downloaded.
        const auto size = std::to_string(fs::file_size(DemoDir() / kCode / library));
        expected.push_back("asset....." + library);
        expected.push_back(size);
        expected.push_back("LoadMetadataForAOTAssembly:" + library + " size:" + size + " mode:SuperSet ret:OK");
    }
    expected.push_back("assetHandle packageName Done：platform::assets::AssetHandleImpl");
    expected.push_back(R"(AotToHotUpdate {"debug":true,"appVersion":"1.0.0"})");
    // Other lines come between: the code package's loading goes on beside the asset package's run.
    ExpectInOrder(messages, expected);
    // The ordered search would accept a repeated line, so a second hand-over has to be ruled out
    // by counting.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), expected.back()), 1);
    EXPECT_TRUE(platform::engine::Application::IsQuitRequested());
    // The libraries must be exactly these three in this order, while the check of loaded
    // assemblies below allows others beside the one named.
    EXPECT_THAT(platform::code::MetadataLoader::SupplementedLibraries(),
                ElementsAre("mscorlib.dll", "System.dll", "System.Core.dll"));
    EXPECT_THAT(platform::code::AssemblyLoader::LoadedNames(), Contains("HotUpdate.dll"));
    EXPECT_TRUE(platform::engine::ComponentRegistry::Contains("DemoGame"));
    auto* object = platform::engine::Scene::Find("HotUpdatePrefab(Clone)");
    // The object is used on the next line, so a missing one has to end the test here.
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent("DemoGame"), nullptr);
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

}  // namespace
}  // namespace flowtest
