// Whole load sequences in process: the demo packages on a loopback CDN, the host answering by
// hand, and the window's button pressed as a user would.
#include <gtest/gtest.h>

#include "platform/text/FixedPoint.h"

#include <algorithm>
#include <filesystem>

#include "Scripts/AOT/PatchLogic/PatchWindow.h"
#include "platform/ui/Snapshot.h"
#include "tests/support/BootFixture.h"
#include "tests/support/CdnServer.h"
#include "tests/support/FoundSize.h"
#include "tests/support/Process.h"

namespace boottest {
namespace {

using testsupport::FoundMB;

namespace fs = std::filesystem;
const std::string kBin = AOT_BINARY_DIR;

class FullRunTest : public BootFixture {
protected:
    static void SetUpTestSuite() {
        cdnRoot = new testsupport::TempDir("aot-boot-full");
        folder = cdnRoot->Path() / "debug" / "Android" / "1.0.0";
        Pack("DefaultPackage", "RawFileBuildPipeline");
        Pack("ResourcePackage", "BuiltinBuildPipeline");
        cdn = new testsupport::CdnServer(cdnRoot->Path());
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".bundle") bundle = entry.path().filename().string();
    }
    static void TearDownTestSuite() {
        delete cdn;
        delete cdnRoot;
    }
    static void Pack(const std::string& package, const std::string& pipeline) {
        auto result = testsupport::RunProcess(kBin + "/tools/package-builder",
                                              {"--package", package, "--pipeline", pipeline, "--version", "v1",
                                               "--source", kBin + "/demo/" + package, "--out", folder.string()});
        ASSERT_TRUE(result.Succeeded()) << result.Output();
    }
    void TearDown() override {
        cdn->ClearFaults();
        BootFixture::TearDown();
    }

    void StartHostRoad() {
        Settings settings;
        settings.hostServerIP = cdn->BaseUrl();
        settings.backupHostServerIP = cdn->BaseUrl();
        CreateBoot(settings);
        RunFrames(1);
        Answer("app.api.remote.version", R"({"appVersion":"1.0.0","isRelease":false})");
        ASSERT_TRUE(RunUntil([&] { return CountReceived("app.api.modBaseInfo") == 1; }));
        Answer("app.api.modBaseInfo", "{}");
        RunFrames(1);
    }

    static std::vector<platform::ui::BoxView> Boxes() { return platform::ui::Capture(PatchWindow::UiLayout()).boxes; }
    // Waits for the top-most box to show `content`, then presses its button.
    bool PressWhenShown(const std::string& content) {
        bool shown = RunUntil([&] {
            auto boxes = Boxes();
            return !boxes.empty() && boxes.back().content == content;
        });
        if (!shown) return false;
        EXPECT_EQ(Boxes().back().caption, "确认");
        return platform::ui::PressTopBox(PatchWindow::UiLayout());
    }
    static std::size_t BoxObjects() {
        std::size_t n = 0;
        for (auto* root : platform::engine::Scene::Roots())
            for (auto* child : root->children()) n += child->name() == "MessageBox(Clone)";
        return n;
    }

    static inline testsupport::TempDir* cdnRoot = nullptr;
    static inline testsupport::CdnServer* cdn = nullptr;
    static inline fs::path folder;
    static inline std::string bundle;
};

TEST_F(FullRunTest, DownloadFailureIsShownRetriedAndTheHiddenBoxReused) {
    cdn->SetFault(bundle, R"("status":500)");
    StartHostRoad();
    EXPECT_EQ(WindowCount(), 1u);
    ASSERT_TRUE(PressWhenShown("发现更新文件,总数 4 总量 " + FoundMB(folder, "DefaultPackage") + "MB"));
    ASSERT_TRUE(PressWhenShown("发现更新文件,总数 1 总量 " + FoundMB(folder, "ResourcePackage") + "MB"));
    ASSERT_TRUE(PressWhenShown("下载文件失败: " + bundle));
    // The host heard of the failure with the file name only.
    auto received = Received();
    auto failed = std::find_if(received.begin(), received.end(),
                               [](const HostMessage& m) { return m.data.rfind("{\"step\":7,", 0) == 0; });
    ASSERT_NE(failed, received.end());
    EXPECT_EQ(failed->data.substr(0, failed->data.find(",\"TotalCount\"")), "{\"step\":7,\"msg\":\"" + bundle + "\"");

    cdn->ClearFaults();
    // The retry finds the file again and asks anew; every box so far was one reused object.
    ASSERT_TRUE(PressWhenShown("发现更新文件,总数 1 总量 " + FoundMB(folder, "ResourcePackage") + "MB"));
    ASSERT_TRUE(RunUntil([&] {
        auto r = Received();
        return !r.empty() && r.back().data.find("\"sno\":\"2_6\"") != std::string::npos;
    }));
    EXPECT_EQ(BoxObjects(), 1u);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(platform::ui::Capture(PatchWindow::UiLayout()).status, "1/1 0.0MB/0.0MB");
}

TEST_F(FullRunTest, ASecondBaseInformationAnswerRunsBothPackagesAgain) {
    StartHostRoad();
    ASSERT_TRUE(PressWhenShown("发现更新文件,总数 4 总量 " + FoundMB(folder, "DefaultPackage") + "MB"));
    ASSERT_TRUE(PressWhenShown("发现更新文件,总数 1 总量 " + FoundMB(folder, "ResourcePackage") + "MB"));
    auto doneCount = [&] {
        std::size_t n = 0;
        for (const auto& m : Received()) n += m.data.find("\"sno\":\"2_6\"") != std::string::npos;
        return n;
    };
    ASSERT_TRUE(RunUntil([&] { return doneCount() == 1; }));
    const auto before = Received().size();

    Answer("app.api.modBaseInfo", "{}");
    RunFrames(1);
    EXPECT_EQ(WindowCount(), 2u);
    // Everything is cached: both runs go through to the end without asking.
    ASSERT_TRUE(RunUntil([&] { return doneCount() == 2; }));
    auto again = Received();
    again.erase(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(before));
    ASSERT_FALSE(again.empty());
    const std::string initialising = R"({"step":2,"msg":"初始化")";
    EXPECT_EQ(again.front().data.substr(0, initialising.size()), initialising);
    std::size_t cleared = 0;
    for (const auto& m : again) cleared += m.data.find("\"sno\":\"2_5\"") != std::string::npos;
    EXPECT_EQ(cleared, 2u);
}

}  // namespace
}  // namespace boottest
