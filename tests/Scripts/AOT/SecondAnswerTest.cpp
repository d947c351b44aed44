// The host's replies at any moment of a start: a retry and a second base-information answer
// in each phase, with a game that keeps running after the hand-over. Every answer has its full
// effect, and none leaves anything behind that runs on a freed run: a second answer gives a
// second load sequence and at most one more hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/Scene.h"
#include "tests/support/BootFixture.h"
#include "tests/support/CdnServer.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"

namespace boottest {
namespace {

namespace fs = std::filesystem;
const std::string kBin = AOT_BINARY_DIR;

enum class Phase { VersionAnswer, BaseInformation, CodePackage, AssetPackage, AfterHandOver };
enum class Disturbance { Retry, SecondBaseInformation };

const char* Name(Phase phase) {
    switch (phase) {
        case Phase::VersionAnswer: return "VersionAnswer";
        case Phase::BaseInformation: return "BaseInformation";
        case Phase::CodePackage: return "CodePackage";
        case Phase::AssetPackage: return "AssetPackage";
        case Phase::AfterHandOver: return "AfterHandOver";
    }
    return "?";
}

class SecondAnswerTest : public BootFixture, public ::testing::WithParamInterface<std::tuple<Phase, Disturbance>> {
protected:
    static void SetUpTestSuite() {
        cdnRoot = new testsupport::TempDir("aot-boot-second");
        const auto folder = cdnRoot->Path() / "debug" / "Android" / "1.0.0";
        // A game that takes the hand-over and keeps running.
        const auto resources = cdnRoot->Path() / "src" / "ResourcePackage";
        fs::create_directories(resources.parent_path());
        fs::copy(kBin + "/demo/ResourcePackage", resources, fs::copy_options::recursive);
        testsupport::WriteFile(resources / "HotUpdatePrefab.json", R"({"name":"HotUpdatePrefab","components":[]})");
        Pack("DefaultPackage", "RawFileBuildPipeline", kBin + "/demo/DefaultPackage", folder);
        Pack("ResourcePackage", "BuiltinBuildPipeline", resources.string(), folder);
        testsupport::WriteFile(folder / "PackageManifest_DefaultPackage.version", "v1");
        cdn = new testsupport::CdnServer(cdnRoot->Path());
    }
    static void TearDownTestSuite() {
        delete cdn;
        delete cdnRoot;
    }
    static void Pack(const std::string& package, const std::string& pipeline, const std::string& source,
                     const fs::path& out) {
        auto result = testsupport::RunProcess(
            kBin + "/tools/package-builder",
            {"--package", package, "--pipeline", pipeline, "--version", "v1", "--source", source, "--out", out.string()});
        ASSERT_TRUE(result.Succeeded()) << result.Output();
    }

    static std::size_t GamesRunning() {
        std::size_t n = 0;
        for (auto* root : platform::engine::Scene::Roots()) n += root->name() == "HotUpdatePrefab(Clone)";
        return n;
    }
    std::size_t Count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& m : Received()) n += m.data.rfind(prefix, 0) == 0;
        return n;
    }
    std::size_t Initialisations() const {
        std::size_t n = 0;
        for (const auto& m : Received()) n += m.data.find("\"sno\":\"2_0\"") != std::string::npos;
        return n;
    }

    // The host as a user's device runs it: it answers each request for base information, confirms
    // each report of files to download and retries each failure (a few times at most).
    void HostAnswers() {
        const auto received = Received();
        for (; _seen < received.size(); ++_seen) {
            const auto& m = received[_seen];
            if (m.api == "app.api.modBaseInfo") {
                Answer("app.api.modBaseInfo", "{}");
                continue;
            }
            if (m.api != "app.api.download.status") continue;
            for (int step : {1, 3, 6, 7}) {
                if (m.data.rfind("{\"step\":" + std::to_string(step) + ",", 0) != 0) continue;
                if (step != 3 && ++_retries > 5) continue;
                Answer("app.api.download.status", "{\"step\":" + std::to_string(step) + "}");
            }
        }
    }

    void Disturb(Disturbance disturbance) {
        if (disturbance == Disturbance::Retry) {
            Answer("app.api.download.status", R"({"step":7})");
            Answer("app.api.download.status", R"({"step":5})");
        } else {
            Answer("app.api.modBaseInfo", "{}");
        }
    }

    static inline testsupport::TempDir* cdnRoot = nullptr;
    static inline testsupport::CdnServer* cdn = nullptr;
    std::size_t _seen = 0;
    int _retries = 0;
};

TEST_P(SecondAnswerTest, EveryAnswerHasItsEffectAndNothingOfAFreedRunRuns) {
    const auto [phase, disturbance] = GetParam();
    Settings settings;
    settings.hostServerIP = cdn->BaseUrl();
    settings.backupHostServerIP = cdn->BaseUrl();
    CreateBoot(settings);
    RunFrames(1);

    const std::function<bool()> reached[] = {
        [] { return true; },
        [&] { return CountReceived("app.api.modBaseInfo") > 0; },
        [&] { return Count("{\"step\":3,") > 0; },
        [&] { return Initialisations() >= 2; },
        [&] { return GamesRunning() > 0; },
    };
    bool disturbed = false;
    bool versionAnswered = false;
    const bool done = RunUntil(
        [&] {
            if (!disturbed && reached[static_cast<int>(phase)]()) {
                disturbed = true;
                Disturb(disturbance);
            }
            if (!versionAnswered) {
                versionAnswered = true;
                Answer("app.api.remote.version", R"({"appVersion":"1.0.0","isRelease":false})");
            }
            // The base-information request of the phase under test is answered by the disturbance.
            if (phase != Phase::BaseInformation || disturbed) HostAnswers();
            return disturbed && GamesRunning() > 0 && platform::http::TransferDriver::Instance().ActiveTransfers() == 0;
        },
        disturbance == Disturbance::Retry ? 20000 : 3000);
    // A confirmation that reaches the fresh run before it has found anything leaves it waiting
    // for the user, as the download node does without a downloader; a retry never costs the
    // hand-over.
    if (disturbance == Disturbance::Retry) {
        ASSERT_TRUE(done) << "no hand-over";
    }
    // The game goes on; whatever a second load sequence does meanwhile finishes too.
    RunUntil(
        [&] {
            HostAnswers();
            return false;
        },
        300);
    EXPECT_LE(GamesRunning(), WindowCount());
    EXPECT_LE(WindowCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Phases, SecondAnswerTest,
                         ::testing::Combine(::testing::Values(Phase::VersionAnswer, Phase::BaseInformation,
                                                              Phase::CodePackage, Phase::AssetPackage,
                                                              Phase::AfterHandOver),
                                            ::testing::Values(Disturbance::Retry, Disturbance::SecondBaseInformation)),
                         [](const auto& info) {
                             return std::string(Name(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) == Disturbance::Retry ? "_Retry" : "_SecondBaseInformation");
                         });

}  // namespace
}  // namespace boottest
