// What the patch flow does where a plain reading would go wrong: retries and confirmations out
// of turn, a missing import folder, the last node entered twice, a hand-over that is ready
// before the code, and files of the hand-over that cannot be loaded.
#include <gmock/gmock.h>

#include <any>
#include <map>

#include "Scripts/AOT/PatchLogic/BundleReadStream.h"
#include "Scripts/AOT/PatchLogic/FsmNode/FsmPatchDone.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "Scripts/AOT/StreamingAssetsHelper/StreamingAssetsHelper.h"
#include "platform/assets/InitializeParameters.h"
#include "platform/assets/Services.h"
#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleLoadRequest.h"
#include "platform/code/AssemblyLoader.h"
#include "platform/engine/Scene.h"
#include "tests/support/PatchFlowFixture.h"

namespace flowtest {
namespace {

using platform::assets::AssetPackage;
using platform::assets::EOperationStatus;
using platform::console::LogLevel;
using ::testing::IsEmpty;

// The main and the fallback address are the same, so a file the server fails to deliver has no
// second source. The base is joined with one slash and is passed in without a trailing one.
struct Remote final : platform::assets::RemoteAddressService {
    explicit Remote(std::string base) : base(std::move(base)) {}
    std::string GetRemoteMainURL(const std::string& fileName) override { return base + "/" + fileName; }
    std::string GetRemoteFallbackURL(const std::string& fileName) override { return base + "/" + fileName; }
    std::string base;
};

// Encrypted bundles through the launcher's scrambled-bundle stream, as the initialisation
// node's service reads them.
struct StreamDecryption final : platform::assets::BundleLoadingService {
    // The stream goes both to the bundle and out through `managed`, so the caller holds the very
    // stream the bundle was given. The asynchronous variant below shares it in the same way.
    platform::bundle::BundleLoadResult LoadAssetBundle(const platform::assets::DecryptFileInfo& info,
                                                       std::shared_ptr<platform::bundle::ReadStream>& managed) override {
        auto stream = BundleReadStream::Open(info.FileLoadPath);
        managed = stream;
        return platform::bundle::Bundle::LoadFromStream(stream, info.ConentCRC, 1024);
    }
    std::shared_ptr<platform::bundle::BundleLoadRequest> LoadAssetBundleAsync(
        const platform::assets::DecryptFileInfo& info, std::shared_ptr<platform::bundle::ReadStream>& managed) override {
        auto stream = BundleReadStream::Open(info.FileLoadPath);
        managed = stream;
        return platform::bundle::BundleLoadRequest::Start(stream, info.ConentCRC, 1024);
    }
};

// Adds two sorts of helper to the patch-flow fixture: some build and prepare packages with chosen
// contents, the others look up what the flow left on the console and among the step events.
class SoundBehaviour : public PatchFlowTest {
protected:
    // A source folder holding `files` (name to content).
    fs::path Source(const std::string& name, const std::map<std::string, std::string>& files) {
        // Each source gets its own folder under the test's directory, so a test can publish
        // several packages without their files mixing.
        const auto folder = _dir / "src" / name;
        for (const auto& [file, content] : files) testsupport::WriteFile(folder / file, content);
        return folder;
    }
    static std::string Demo(const std::string& package, const std::string& file) {
        return testsupport::ReadFile(DemoDir() / package / file);
    }
    // The libraries alone, without HotUpdate.dll. A test adds the code image it wants, or takes a
    // library out, before it publishes the result.
    std::map<std::string, std::string> Libraries() const {
        return {{"mscorlib.dll", Demo(kCode, "mscorlib.dll")},
                {"System.dll", Demo(kCode, "System.dll")},
                {"System.Core.dll", Demo(kCode, "System.Core.dll")}};
    }

    // `package` of `version` initialised in host mode, its manifest updated and every file in
    // its cache, straight through the manager.
    std::shared_ptr<AssetPackage> Prepare(const std::string& package, const std::string& version) {
        // The steps build on each other, so each is run to its end before the next:
        // initialisation, manifest update, download. The checks are EXPECT, not ASSERT, because a
        // fatal assertion returns without a value and cannot stand in a function that returns one.
        auto prepared = AssetManager::CreatePackage(package);
        auto parameters = std::make_shared<platform::assets::HostPlayModeParameters>();
        parameters->RemoteServices = std::make_shared<Remote>(server->BaseUrl() + "/release/Android/" + kAppVersion);
        parameters->DecryptionServices = std::make_shared<StreamDecryption>();
        parameters->BuildinQueryServices = std::make_shared<GameQueryServices>();
        // Only the end of the initialisation is awaited here. Success is checked at the manifest
        // update and at the download, with the error text in the report.
        auto init = prepared->InitializeAsync(parameters);
        EXPECT_TRUE(RunUntil([&] { return init->IsDone(); }));
        auto update = prepared->UpdatePackageManifestAsync(version, true, 20);
        EXPECT_TRUE(RunUntil([&] { return update->IsDone(); }));
        EXPECT_EQ(update->Status(), EOperationStatus::Succeeded) << update->Error();
        auto downloader = prepared->CreateResourceDownloader(10, 0, 10);
        downloader->BeginDownload();
        EXPECT_TRUE(RunUntil([&] { return downloader->IsDone(); }));
        EXPECT_EQ(downloader->Status(), EOperationStatus::Succeeded) << downloader->Error();
        return prepared;
    }

    // True when some line begins with `prefix`; rfind from position 0 can match only at the start.
    // It serves lines whose tail varies, such as a size or an error text.
    bool Logged(const std::string& prefix) const {
        for (const auto& line : console.Messages())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Counts lines equal to the whole text, for showing that something happened exactly once. The
    // messages are held in a local so that both iterators belong to the same container.
    std::size_t Lines(const std::string& line) const {
        const auto messages = console.Messages();
        return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), line));
    }
    std::size_t Steps(const std::string& code) const {
        const auto steps = events->Steps();
        return static_cast<std::size_t>(std::count(steps.begin(), steps.end(), code));
    }
};

// The retry must not end in a failure or stop at the initialisation: the flow has to run through
// the version and manifest steps again and reach the downloader a second time.
TEST_F(SoundBehaviour, InitialisationRetryAfterSuccessPassesOnToTheVersion) {
    NewLoadSequence();
    auto& run = StartRun(kCode);
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    // Without this the wait below would be met at once by the first "found", and the comparison
    // would hold the events of both passes.
    events->Clear();
    console.Clear();

    // The host asks for the initialisation again, although it has succeeded.
    UserEventDefine::UserTryInitialize::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    EXPECT_EQ(events->all,
              Concat(UpToTheDownloader(4, TotalBytes(kCode)), {{"found", "4", std::to_string(TotalBytes(kCode))}}));
    EXPECT_EQ(Count("init-failed"), 0u);
    EXPECT_THAT(console.Messages(LogLevel::Error), IsEmpty());
    // The flow rests here, as no confirmation has been sent.
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmCreatePackageDownloader");
}

TEST_F(SoundBehaviour, ConfirmationWhileTheDownloadRunsIsIgnored) {
    // The code image comes slowly, so the download is still at work at the second confirmation.
    server->SetFault(FileOf(kCode, "HotUpdate.dll"), R"("stallMs":1500,"stallAfter":10)");
    NewLoadSequence();
    auto& run = StartRun(kCode);
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();  // the window's button
    // The short run lets the download begin while the 1500 ms stall still holds the code image
    // back.
    RunFor(0.2);
    // These two checks secure the premise. Had the download already ended, the second confirmation
    // would meet another state and the counts below would say nothing about a running download.
    ASSERT_EQ(run.Machine().CurrentNode(), "FsmDownloadPackageFiles");
    ASSERT_EQ(Steps("2_4_1"), 0u) << "the download ended before the second confirmation";
    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();  // the host's reply

    ASSERT_TRUE(RunUntil([&] { return run.IsDone(); }));
    // A second entry of the download node would add another 2_4 step and another start line. One
    // of each shows that the host's reply changed nothing, and the single metadata line shows that
    // the last node's work began once.
    EXPECT_EQ(Steps("2_4"), 1u);
    EXPECT_EQ(Steps("2_4_1"), 1u);
    EXPECT_EQ(Lines("开始下载！！！"), 1u);
    EXPECT_EQ(Lines("LoadMetadataForAOTAssembly package：platform::assets::Package"), 1u);
    EXPECT_EQ(Count("failed"), 0u);
}

TEST_F(SoundBehaviour, MissingImportFolderCountsAsEmpty) {
    Boot::IS_REAL_PHONE = true;
    // The folder is named but not created. The flow has to treat that like a folder with nothing
    // in it, without an error.
    localBaseResDir = (_dir / "not-there").string();
    NewLoadSequence();
    auto& run = StartRun(kCode);
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    EXPECT_EQ(events->all,
              Concat(UpToTheDownloader(4, TotalBytes(kCode)), {{"found", "4", std::to_string(TotalBytes(kCode))}}));
    // With nothing to import, all four files still count as to be downloaded, which is why the
    // expected events above carry the full number and the full size.
    EXPECT_EQ(Count("import"), 0u);
    EXPECT_THAT(console.Messages(LogLevel::Error), IsEmpty());
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmCreatePackageDownloader");
}

TEST_F(SoundBehaviour, LastNodeEnteredTwiceDoesItsWorkOnce) {
    NewLoadSequence();
    auto& run = StartRun(kCode);
    // The predicate acts as well as watches: it confirms as soon as "found" is the newest event.
    // The confirmation itself adds events, so the condition does not hold again on the next pass.
    // Waiting for the node rather than for the operation stops the run in the narrow gap the test
    // needs.
    ASSERT_TRUE(RunUntil([&] {
        if (!events->all.empty() && events->all.back().kind == "found")
            UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
        return run.Machine().CurrentNode() == "FsmPatchDone";
    }));
    // A late confirmation, after the last node was entered and before the operation has seen it,
    // enters the download node again; its finished downloader leads back to the last node.
    ASSERT_FALSE(run.IsDone());
    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return run.IsDone(); }));
    // The download step ends twice, once for each entry, while the work of the last node is
    // refused the second time with a console line.
    EXPECT_EQ(Steps("2_4_1"), 2u);
    EXPECT_EQ(run.Machine().CurrentNode(), "FsmPatchDone");
    EXPECT_EQ(Lines("The patch of this run is done already: its work is not started again"), 1u);
    // The work of the last node goes on after the operation is done, so the test waits for the
    // System.Core.dll line. The extra run after it gives a wrongly started second round time to
    // show; counting at once could miss it.
    ASSERT_TRUE(RunUntil([&] { return Logged("LoadMetadataForAOTAssembly:System.Core.dll"); }));
    RunFor(1.0);
    EXPECT_EQ(Lines("LoadMetadataForAOTAssembly package：platform::assets::Package"), 1u);
    EXPECT_EQ(Lines("asset.....mscorlib.dll"), 1u);
    EXPECT_EQ(platform::code::MetadataLoader::SupplementedLibraries().size(), 3u);
}

TEST_F(SoundBehaviour, HandOverWaitsUntilTheCodeLoadingHasEnded) {
    // A code package whose code image the loader refuses: the hand-over still follows.
    auto broken = Libraries();
    // Plain text in place of an image is published and downloaded like any other file, so it is
    // refused only when it is loaded as code.
    broken["HotUpdate.dll"] = "not a code image";
    Publish(kCode, "2.0", Source("refused", broken));
    struct Case {
        const char* name;
        const char* version;
        const char* codeEnd;  // the last line of the code loading, when it writes one
    };
    const Case cases[] = {
        {"code loaded", kVersion, nullptr},
        {"code image refused", "2.0", "Code assembly HotUpdate.dll could not be loaded: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewLoadSequence();
        // Both packages are complete in the cache before the last node runs, so that node can be
        // entered directly, without the nodes that normally lead to it.
        Prepare(kCode, c.version);
        auto resources = Prepare(kResources, kVersion);
        // The template's bundle is loaded already, so the hand-over's template is ready in the
        // first update, long before the four files of the code are through.
        auto warm = resources->LoadAssetAsync("HotUpdatePrefab");
        ASSERT_TRUE(RunUntil([&] { return warm->IsDone(); }));
        ASSERT_TRUE(warm->IsValid()) << warm->LastError();
        // Lines written so far must not count as this round's code loading, or the later checks
        // for System.Core.dll could be met by an earlier round.
        console.Clear();

        // Two machines holding only the last node stand for the code run and the asset run. The
        // package name is all that the test puts on their blackboards.
        platform::fsm::Machine codeRun{std::any{}}, assetRun{std::any{}};
        codeRun.AddNode<FsmPatchDone>();
        assetRun.AddNode<FsmPatchDone>();
        PatchBlackboard::SetText(codeRun, PatchBlackboard::PackageName, std::string(kCode));
        PatchBlackboard::SetText(assetRun, PatchBlackboard::PackageName, std::string(kResources));
        codeRun.Run<FsmPatchDone>();
        assetRun.Run<FsmPatchDone>();
        // The probe asks for the same template after the node has asked for it. Its end therefore
        // marks a time at which the template is ready and only the wait for the code can hold the
        // hand-over back.
        auto probe = resources->LoadAssetAsync("HotUpdatePrefab");
        ASSERT_TRUE(RunUntil([&] { return probe->IsDone(); }));

        ASSERT_FALSE(Logged("LoadMetadataForAOTAssembly:System.Core.dll"))
            << "the code loading ended too soon to show the wait";
        // The template is ready and the code is not, so there must be neither an instance in the
        // scene nor a counted hand-over.
        EXPECT_EQ(platform::engine::Scene::Find("HotUpdatePrefab(Clone)"), nullptr);
        EXPECT_EQ(HandOvers(), 0u);

        // The order is taken inside the predicate, on the pass that first sees the clone. A look
        // at the console after the wait could not tell which came first.
        bool codeEndedFirst = false;
        ASSERT_TRUE(RunUntil([&] {
            if (platform::engine::Scene::Find("HotUpdatePrefab(Clone)") == nullptr) return false;
            // With the code loaded, the System.Core.dll line is enough. With the image refused,
            // the refusal line must be there too, since it comes after the libraries and ends the
            // code loading.
            codeEndedFirst = Logged("LoadMetadataForAOTAssembly:System.Core.dll") && (!c.codeEnd || Logged(c.codeEnd));
            return true;
        }));
        EXPECT_TRUE(codeEndedFirst);
        // The number of hand-overs is checked only where the code was loaded; for the refused
        // image the clone in the scene is the sign that the hand-over followed.
        if (!c.codeEnd) {
            EXPECT_EQ(HandOvers(), 1u);
        }
        // The clone is removed and a frame is run, because the next round looks for the same name
        // and would otherwise find this one.
        platform::engine::Destroy(platform::engine::Scene::Find("HotUpdatePrefab(Clone)"));
        platform::engine::Player::RunFrame();
    }
}

TEST_F(SoundBehaviour, FilesOfTheHandOverThatCannotBeLoadedAreReportedAndSkipped) {
    // Version 2.0: the code package lacks System.dll, the asset package's template is no template.
    auto libraries = Libraries();
    libraries.erase("System.dll");
    // The genuine code image is used, so that anything failing here comes from the missing library
    // and not from the code itself.
    libraries["HotUpdate.dll"] = Demo(kCode, "HotUpdate.dll");
    Publish(kCode, "2.0", Source("no-system", libraries));
    // The content is valid JSON, but its name is a number instead of a text, so the file downloads
    // well and fails only when it is read as a template.
    Publish(kResources, "2.0", Source("bad-template", {{"HotUpdatePrefab.json", R"({"name": 5})"}}));

    NewLoadSequence();
    RunToEnd(StartRun(kCode, "2.0"));
    RunToEnd(StartRun(kResources, "2.0"));
    ASSERT_TRUE(RunUntil([&] { return Logged("Template HotUpdatePrefab of ResourcePackage could not be loaded: "); }));
    // The template's report does not mark the end of the code loading, which runs on its own. The
    // further run lets that finish and would also reveal a clone that appears late.
    RunFor(1.0);

    // One copy of the messages serves all the searches below. The iterators that `at` returns can
    // be compared with each other, and with end(), only because they point into this same vector.
    const auto messages = console.Messages();
    auto at = [&](const std::string& prefix) {
        return std::find_if(messages.begin(), messages.end(),
                            [&](const std::string& m) { return m.rfind(prefix, 0) == 0; });
    };
    const auto missing = at("Raw file System.dll of DefaultPackage could not be loaded: ");
    ASSERT_NE(missing, messages.end());
    // The next library is loaded all the same, and then the code.
    const auto next = at("LoadMetadataForAOTAssembly:System.Core.dll size:");
    ASSERT_NE(next, messages.end());
    // Iterators into one vector compare by position, so this says that the missing library was
    // reported before the next one was loaded.
    EXPECT_LT(missing, next);
    // The size is taken from the demo file, so the line also shows that the whole file reached the
    // loader.
    EXPECT_EQ(*next, "LoadMetadataForAOTAssembly:System.Core.dll size:" +
                         std::to_string(fs::file_size(DemoDir() / kCode / "System.Core.dll")) + " mode:SuperSet ret:OK");
    // ElementsAre checks the order too: the remaining libraries keep their sequence, with
    // System.dll simply left out.
    EXPECT_THAT(platform::code::MetadataLoader::SupplementedLibraries(),
                ::testing::ElementsAre("mscorlib.dll", "System.Core.dll"));
    EXPECT_EQ(at("Code assembly HotUpdate.dll could not be loaded"), messages.end());
    EXPECT_THAT(platform::code::AssemblyLoader::LoadedNames(), ::testing::Contains("HotUpdate.dll"));

    // Without a usable template nothing is instantiated, although the code was loaded.
    EXPECT_EQ(platform::engine::Scene::Find("HotUpdatePrefab(Clone)"), nullptr);
    EXPECT_EQ(HandOvers(), 0u);
}

}  // namespace
}  // namespace flowtest
