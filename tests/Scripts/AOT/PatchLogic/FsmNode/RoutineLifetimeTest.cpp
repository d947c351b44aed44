// Nothing of a patch run outlives it: replies and retries at any node, repeated at short gaps,
// and operations dropped while a node waits, with a game that keeps running after the
// hand-over (its template has no components, so nothing quits), under the sanitizer build.
#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "platform/assets/DownloaderOperation.h"
#include "platform/engine/Scene.h"
#include "tests/support/PatchFlowFixture.h"

namespace flowtest {
namespace {

using platform::assets::DownloaderOperation;
using platform::assets::EOperationStatus;

constexpr std::array kNodes{"FsmInitializePackage",     "FsmUpdatePackageVersion",    "FsmResourceImporter",
                            "FsmUpdatePackageManifest", "FsmCreatePackageDownloader", "FsmDownloadPackageFiles",
                            "FsmDownloadPackageOver",   "FsmClearPackageCache",       "FsmPatchDone"};

enum class Reply { TryInitialize, BeginDownload, TryVersion, TryManifest, TryDownload };
constexpr std::array kReplies{Reply::TryInitialize, Reply::BeginDownload, Reply::TryVersion, Reply::TryManifest,
                              Reply::TryDownload};

const char* Name(Reply reply) {
    switch (reply) {
        case Reply::TryInitialize: return "TryInitialize";
        case Reply::BeginDownload: return "BeginDownload";
        case Reply::TryVersion: return "TryVersion";
        case Reply::TryManifest: return "TryManifest";
        case Reply::TryDownload: return "TryDownload";
    }
    return "?";
}

void Send(Reply reply) {
    switch (reply) {
        case Reply::TryInitialize: UserEventDefine::UserTryInitialize::SendEventMessage(); break;
        case Reply::BeginDownload: UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage(); break;
        case Reply::TryVersion: UserEventDefine::UserTryUpdatePackageVersion::SendEventMessage(); break;
        case Reply::TryManifest: UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage(); break;
        case Reply::TryDownload: UserEventDefine::UserTryDownloadWebFiles::SendEventMessage(); break;
    }
}

class RoutineLifetime : public PatchFlowTest {
protected:
    void SetUp() override {
        PatchFlowTest::SetUp();
        // A game that takes the hand-over and keeps running: nothing of it asks to quit.
        const auto source = _dir / "src" / kResources;
        fs::create_directories(source.parent_path());
        fs::copy(DemoDir() / kResources, source, fs::copy_options::recursive);
        testsupport::WriteFile(source / "HotUpdatePrefab.json", R"({"name":"HotUpdatePrefab","components":[]})");
        Publish(kResources, kVersion, source);
    }

    static std::size_t GamesRunning() {
        std::size_t n = 0;
        for (auto* root : platform::engine::Scene::Roots()) n += root->name() == "HotUpdatePrefab(Clone)";
        return n;
    }

    // One frame of the host and the user: each report of files to download is confirmed once,
    // and a download node left without a working downloader is retried (as after a failure).
    void Frame(PatchOperationProbe& run) {
        platform::engine::Player::RunFrame();
        platform::http::TransferDriver::Instance().Wait(std::chrono::milliseconds(1));
        if (run.IsDone()) return;
        // Each failure report is answered with its retry, as the window and the host do.
        if (Count("init-failed") > _initRetries) {
            _initRetries = Count("init-failed");
            UserEventDefine::UserTryInitialize::SendEventMessage();
        }
        if (Count("manifest-failed") > _manifestRetries) {
            _manifestRetries = Count("manifest-failed");
            UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage();
        }
        const auto found = Count("found");
        if (found > _confirmed && run.Machine().CurrentNode() == "FsmCreatePackageDownloader") {
            _confirmed = found;
            UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
        }
        if (run.Machine().CurrentNode() == "FsmDownloadPackageFiles" && ++_idleInDownload > 90) {
            _idleInDownload = 0;
            auto downloader =
                run.Machine().GetBlackboardValueAs<std::shared_ptr<DownloaderOperation>>(PatchBlackboard::Downloader);
            if (!downloader || !*downloader || (*downloader)->Status() != EOperationStatus::Processing)
                UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
        }
    }

    // Runs `run` to its end; `each` sees it between frames.
    void Drive(PatchOperationProbe& run, const std::function<void(PatchOperationProbe&)>& each = nullptr) {
        _confirmed = Count("found");
        _initRetries = Count("init-failed");
        _manifestRetries = Count("manifest-failed");
        _idleInDownload = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!run.IsDone()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run stopped in " << run.Machine().CurrentNode();
            if (each) each(run);
            if (run.IsDone()) break;
            Frame(run);
        }
    }

    // Both runs of a load sequence, each operation dropped once done, as the load sequence
    // holds it only while it waits for it.
    void LoadSequence(const std::function<void(PatchOperationProbe&)>& each = nullptr) {
        NewLoadSequence();
        for (const char* package : {kCode, kResources}) {
            ++_runIndex;
            auto& run = StartRun(package);
            Drive(run, each);
            operations.clear();
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    // The game goes on for a few seconds: nothing left behind may run on a freed run.
    void GameRunsFor(double seconds) { RunFor(seconds); }

    // Removes the cached copy of the hand-over's bundle, so that the next start fetches it.
    void DropCachedBundle() {
        const auto name = FileOf(kResources, Boot::startPrefab);
        ASSERT_FALSE(name.empty());
        const auto file = _dir / "persistent" / "PackageCache" / kResources / "Files" / name;
        ASSERT_TRUE(fs::remove(file)) << file;
    }

    std::string ErrorLines() const {
        std::string out;
        for (const auto& line : console.Messages(platform::console::LogLevel::Error)) out += line + "\n";
        return out;
    }

    std::size_t _confirmed = 0;
    std::size_t _initRetries = 0;
    std::size_t _manifestRetries = 0;
    int _idleInDownload = 0;
    // Counts the runs started, so that a test can act once per run.
    int _runIndex = 0;
    int _replied = 0;
};

// A reply arriving while a node is current (or just after it was passed through), in both runs
// of an uncached and then of a cached load sequence.
class ReplyAtNode : public RoutineLifetime, public ::testing::WithParamInterface<std::tuple<const char*, Reply>> {};

TEST_P(ReplyAtNode, ChangesTheNodeAndLeavesNothingBehind) {
    const auto [node, reply] = GetParam();
    std::size_t sent = 0;
    auto inject = [&, node = std::string(node), reply = reply](PatchOperationProbe& run) {
        if (run.Machine().CurrentNode() != node && run.Machine().PreviousNode() != node) return;
        if (_replied == _runIndex) return;
        _replied = _runIndex;
        ++sent;
        Send(reply);
    };
    LoadSequence(inject);
    ASSERT_FALSE(HasFatalFailure());
    GameRunsFor(3);
    LoadSequence(inject);
    ASSERT_FALSE(HasFatalFailure());
    GameRunsFor(3);
    EXPECT_GT(sent, 0u);
    // A reply out of turn may cost a run its hand-over (a download before the manifest), never
    // give it a second one; the next start is not hurt by it.
    const auto games = GamesRunning();
    EXPECT_LE(games, 2u);
    LoadSequence();
    ASSERT_FALSE(HasFatalFailure());
    GameRunsFor(3);
    EXPECT_EQ(GamesRunning(), games + 1) << ErrorLines();
}

INSTANTIATE_TEST_SUITE_P(NodesAndReplies, ReplyAtNode,
                         ::testing::Combine(::testing::ValuesIn(kNodes), ::testing::ValuesIn(kReplies)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + Name(std::get<1>(info.param));
                         });

// The window's button and the host's reply both retry a failed download, `gap` seconds apart.
class DoubleRetry : public RoutineLifetime, public ::testing::WithParamInterface<std::tuple<double, bool>> {};

TEST_P(DoubleRetry, DownloadsOnceMoreAndHandsOverOnce) {
    const auto [gap, cached] = GetParam();
    std::size_t expectedGames = 1;
    if (cached) {
        LoadSequence();
        ASSERT_FALSE(HasFatalFailure());
        GameRunsFor(3);
        DropCachedBundle();
        ++expectedGames;
    }
    server->SetFault(FileOf(kResources, Boot::startPrefab), R"("status":500)");
    NewLoadSequence();
    Drive(StartRun(kCode));
    operations.clear();
    auto& run = StartRun(kResources);
    ASSERT_TRUE(RunUntil([&] {
        if (Count("found") > _confirmed) {
            _confirmed = Count("found");
            UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
        }
        return Count("failed") > 0;
    }));
    server->ClearFaults();
    UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
    const int frames = static_cast<int>(gap / platform::engine::Player::FrameSeconds());
    for (int i = 0; i < frames; ++i) Frame(run);
    UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
    Drive(run);
    operations.clear();
    ASSERT_FALSE(HasFatalFailure());
    GameRunsFor(3);
    EXPECT_EQ(GamesRunning(), expectedGames) << ErrorLines();
}

INSTANTIATE_TEST_SUITE_P(Gaps, DoubleRetry,
                         ::testing::Combine(::testing::Values(0.15, 0.3, 0.5, 0.65, 0.8), ::testing::Bool()),
                         [](const auto& info) {
                             return "ms" + std::to_string(static_cast<int>(std::get<0>(info.param) * 1000)) +
                                    (std::get<1>(info.param) ? "_cached" : "_uncached");
                         });

// A retry while files download leaves that downloader to finish in the manager; what it
// reports is not the new attempt's progress.
TEST_F(RoutineLifetime, ADownloaderLeftBehindReportsNothing) {
    server->SetFault(FileOf(kCode, "HotUpdate.dll"), R"("stallMs":4000,"times":1)");
    NewLoadSequence();
    auto& run = StartRun(kCode);
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return Count("progress") > 0; }));
    ASSERT_EQ(run.Machine().CurrentNode(), "FsmDownloadPackageFiles");

    events->Clear();
    UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
    ASSERT_TRUE(RunUntil([&] { return Count("found") > 0; }));
    const std::string files = events->Of("found").front().text;
    EXPECT_NE(files, "0");
    events->Clear();
    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
    Drive(run);
    operations.clear();
    // Until the stalled transfer of the first downloader has ended, and a little after.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(4500);
    RunUntil([&] { return std::chrono::steady_clock::now() > until; });
    ASSERT_FALSE(events->Of("progress").empty());
    for (const auto& progress : events->Of("progress"))
        EXPECT_EQ(progress.text.substr(progress.text.find('/') + 1), files) << progress;
    EXPECT_EQ(Count("failed"), 0u);
}

// The operation goes (the manager reset under it, the last reference dropped) while a node of
// it waits; then a fresh load sequence runs to the hand-over.
class DestroyedAtNode : public RoutineLifetime, public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(DestroyedAtNode, NothingOfItRunsAgain) {
    const auto [node, inResources] = GetParam();
    NewLoadSequence();
    bool destroyed = false;
    auto destroy = [&, node = std::string(node)](PatchOperationProbe& run) {
        if (destroyed || run.Machine().CurrentNode() != node) return;
        destroyed = true;
        platform::services::Context::Restart({.assets = true});
        AssetManager::SetOperationSystemMaxTimeSlice(30);
    };
    if (inResources) {
        Drive(StartRun(kCode));
        operations.clear();
    }
    auto& run = StartRun(inResources ? kResources : kCode);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!destroyed && !run.IsDone() && std::chrono::steady_clock::now() < deadline) {
        destroy(run);
        if (!destroyed) Frame(run);
    }
    operations.clear();
    GameRunsFor(3);
    EXPECT_TRUE(destroyed) << node << " was never current between frames";
    LoadSequence();
    ASSERT_FALSE(HasFatalFailure());
    GameRunsFor(3);
    EXPECT_EQ(GamesRunning(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Nodes, DestroyedAtNode,
                         ::testing::Combine(::testing::Values("FsmInitializePackage", "FsmUpdatePackageManifest",
                                                              "FsmCreatePackageDownloader", "FsmDownloadPackageFiles",
                                                              "FsmPatchDone"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_resources" : "_code");
                         });

}  // namespace
}  // namespace flowtest
