// The launcher executable end to end: the demo content packed onto a loopback CDN, the host
// stand-in (or no host), the window in lines mode, until the demo game takes the hand-over.
#include <gtest/gtest.h>

#include "platform/text/FixedPoint.h"

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/CdnServer.h"
#include "tests/support/FoundSize.h"
#include "tests/support/LauncherRun.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace e2e {
namespace {

using testsupport::FoundMB;

namespace fs = std::filesystem;

const std::string kBin = AOT_BINARY_DIR;
const std::string kLauncher = kBin + "/apps/aot-launcher";
const std::string kHostSim = kBin + "/tools/host-sim";
const std::string kVersion = "e2e-1";

// One CDN for the whole suite: both packages under both root folders, for app version 1.0.0.
class LauncherE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cdnRoot = new testsupport::TempDir("aot-e2e-cdn");
        for (const char* root : {"debug", "release"}) {
            auto folder = (cdnRoot->Path() / root / "Android" / "1.0.0").string();
            Pack("DefaultPackage", "RawFileBuildPipeline", folder, {});
            Pack("ResourcePackage", "BuiltinBuildPipeline", folder, {"--encrypt", "HotUpdatePrefab.*"});
        }
        cdn = new testsupport::CdnServer(cdnRoot->Path());
    }
    static void TearDownTestSuite() {
        delete cdn;
        delete cdnRoot;
        cdn = nullptr;
        cdnRoot = nullptr;
    }
    static void Pack(const std::string& package, const std::string& pipeline, const std::string& out,
                     std::vector<std::string> extra) {
        std::vector<std::string> args{"--package", package,  "--pipeline", pipeline,
                                      "--version", kVersion, "--source",   kBin + "/demo/" + package,
                                      "--out",     out};
        args.insert(args.end(), extra.begin(), extra.end());
        auto result = testsupport::RunProcess(kBin + "/tools/package-builder", args);
        ASSERT_TRUE(result.Succeeded()) << result.Output();
    }

    std::string Scene(int playMode, const std::string& extra = "") {
        auto file = dirs / "scene.json";
        std::ofstream(file) << "{\"objectName\":\"Boot\",\"Boot\":{\"PlayMode\":" << playMode
                            << ",\"releasePackage\":false,\"appVersion\":\"1.0.0\",\"hostServerIP\":\"" << cdn->BaseUrl()
                            << "\",\"backupHostServerIP\":\"" << cdn->BaseUrl() << "\"" << extra
                            << "},\"debugConsole\":true}";
        return file.string();
    }
    std::vector<std::string> Launcher(const std::string& scene, const std::string& hostMode,
                                      const std::string& maxSeconds = "60") {
        return e2e::LauncherCommand(kLauncher, scene, dirs.Path(), hostMode, maxSeconds);
    }
    static std::vector<std::string> UnderHost(std::vector<std::string> launcher, std::vector<std::string> hostArgs) {
        std::vector<std::string> command{kHostSim};
        command.insert(command.end(), hostArgs.begin(), hostArgs.end());
        command.push_back("--");
        command.insert(command.end(), launcher.begin(), launcher.end());
        return command;
    }

    // The host's report lines "host <- ENVELOPE", reduced to what each says: the API and the
    // status step with its text, the import step, or the step-log code with its text.
    static std::vector<std::string> Received(const RunResult& run) {
        std::vector<std::string> out;
        static const std::regex api(R"re("API":"([^"]*)")re");
        static const std::regex step(R"re(\\"step\\":(\d+),\\"msg\\":\\"([^\\]*)\\")re");
        static const std::regex sno(R"re(\\"sno\\":\\"([^\\]*)\\".*\\"extra\\":\\"([^\\]*)\\")re");
        for (const auto& line : run.OutLines()) {
            if (line.rfind("host <- ", 0) != 0) continue;
            std::smatch m;
            std::string entry;
            if (std::regex_search(line, m, api)) entry = m[1];
            if (std::regex_search(line, m, sno))
                entry += " " + m[1].str() + " " + m[2].str();
            else if (std::regex_search(line, m, step))
                entry += " " + m[1].str() + " " + m[2].str();
            // Progress reports come as often as the transfers move: one stands for all.
            if (entry.rfind("app.api.download.status 4", 0) == 0 && !out.empty() && out.back() == entry) continue;
            out.push_back(entry);
        }
        return out;
    }
    static std::vector<std::string> UiLines(const RunResult& run) {
        std::vector<std::string> out;
        for (const auto& line : run.ErrLines())
            if (line.rfind("ui ", 0) == 0) out.push_back(line);
        return out;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    static std::string HandOver(const RunResult& run) {
        for (const auto& line : run.ErrLines())
            if (auto at = line.find("AotToHotUpdate "); at != std::string::npos) return line.substr(at);
        return "";
    }

    testsupport::TempDir dirs{"aot-e2e"};
    static inline testsupport::TempDir* cdnRoot = nullptr;
    static inline testsupport::CdnServer* cdn = nullptr;
};

// What the host receives in one run of one package whose files all come from the CDN.
std::vector<std::string> PackageRun(const std::string& found) {
    const std::string s = "app.api.download.status ", k = "app.sys.kibana.log ";
    return {s + "2 初始化",
            k + "2_0 Initialize",
            k + "2_0_1 初始化Initialz成功",
            s + "2 获取最新的资源版本!",
            s + "2 更新资源清单!",
            s + "2 移动Native预下载资源到Zov目录!",
            k + "2_3 创建补丁下载器",
            s + "2 创建补丁下载器!",
            k + "2_3_1 " + found,
            s + "3 ",
            k + "2_4 开始下载补丁文件！",
            s + "2 开始下载补丁文件！",
            s + "4 ",
            k + "2_4_1 下载补丁结束！"};
}

TEST_F(LauncherE2E, HostModeRunsFromStartToGame) {
    auto run = e2e::RunLauncher(UnderHost(Launcher(Scene(2), "stdio"), {"--confirm", "auto"}), false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HandOver(run), R"(AotToHotUpdate {"debug":true,"appVersion":"1.0.0"})");

    auto received = Received(run);
    std::vector<std::string> expected{"app.api.remote.version", "app.api.modBaseInfo"};
    auto code = PackageRun("发现补丁需要更新,补丁数量:4,补丁大小：");
    // The sizes are the demo build's own; only the counts are fixed here.
    ASSERT_GE(received.size(), 2u + 2 * code.size() + 1) << ::testing::PrintToString(received);
    for (std::size_t i = 0; i < received.size(); ++i)
        if (received[i].rfind("app.sys.kibana.log 2_3_1 ", 0) == 0)
            received[i] = received[i].substr(0, received[i].find("补丁大小：") + std::string("补丁大小：").size());
    auto assets = PackageRun("发现补丁需要更新,补丁数量:1,补丁大小：");
    expected.insert(expected.end(), code.begin(), code.end());
    expected.insert(expected.end(), assets.begin(), assets.end());
    expected.push_back("app.sys.kibana.log 2_6 AOT加载完成！");
    EXPECT_EQ(received, expected);

    // The window: state texts, the found files, progress to the end.
    auto ui = UiLines(run);
    EXPECT_TRUE(Has(ui, R"(ui {"tips":"初始化"})")) << ::testing::PrintToString(ui);
    const auto folder = cdnRoot->Path() / "debug" / "Android" / "1.0.0";
    const auto codeMB = FoundMB(folder, "DefaultPackage"), assetsMB = FoundMB(folder, "ResourcePackage");
    EXPECT_TRUE(Has(ui, "ui {\"box\":\"发现更新文件,总数 4 总量 " + codeMB + "MB\",\"button\":\"确认\"}"));
    EXPECT_TRUE(Has(ui, "ui {\"box\":\"发现更新文件,总数 1 总量 " + assetsMB + "MB\",\"button\":\"确认\"}"));
    EXPECT_TRUE(Has(ui, "ui {\"tips\":\"4/4 " + codeMB + "MB/" + codeMB + "MB\"}"));
    EXPECT_TRUE(Has(ui, R"(ui {"slider":1})"));
}

TEST_F(LauncherE2E, FilesTheHostDownloadedInAdvanceAreImported) {
    // The code package's files, as the host would have fetched them.
    auto predownload = dirs / "predownload";
    fs::create_directories(predownload / "DefaultPackage");
    for (const auto& entry : fs::directory_iterator(cdnRoot->Path() / "debug" / "Android" / "1.0.0"))
        if (entry.path().filename().string().rfind("DefaultPackage_", 0) == 0)
            fs::copy_file(entry.path(), predownload / "DefaultPackage" / entry.path().filename());
    auto run = e2e::RunLauncher(
        UnderHost(Launcher(Scene(2), "stdio"), {"--confirm", "auto", "--predownload", predownload.string()}), false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto received = Received(run);
    const std::string i = "app.api.resImporter.status ";
    auto at = std::find(received.begin(), received.end(), i + "1 资源初始化开始");
    ASSERT_NE(at, received.end()) << ::testing::PrintToString(received);
    EXPECT_EQ(*(at - 1), "app.api.download.status 2 移动Native预下载资源到Zov目录!");
    auto end = std::find(at, received.end(), i + "3 资源初始化结束");
    ASSERT_NE(end, received.end());
    for (auto it = at + 1; it != end; ++it) EXPECT_EQ(*it, i + "2 正在移动资源");
    // Imported: nothing of the code package is downloaded, the unused cache is cleared.
    EXPECT_EQ(*(end + 3), "app.sys.kibana.log 2_3_1 发现补丁需要更新,补丁数量:0,补丁大小：0");
    EXPECT_EQ(*(end + 4), "app.sys.kibana.log 2_5 清理未使用的缓存文件！");
    EXPECT_EQ(*(end + 5), "app.api.download.status 2 清理未使用的缓存文件！");
    // The asset package has no folder of its own there: no import status for it.
    EXPECT_EQ(std::count(received.begin(), received.end(), i + "1 资源初始化开始"), 1);
    EXPECT_EQ(HandOver(run), R"(AotToHotUpdate {"debug":true,"appVersion":"1.0.0"})");
}

TEST_F(LauncherE2E, ReleaseAnswerUsesTheReleaseFolderAndHandsOverWithoutDebug) {
    auto run = e2e::RunLauncher(UnderHost(Launcher(Scene(2), "stdio"), {"--confirm", "auto", "--release"}), false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HandOver(run), R"(AotToHotUpdate {"debug":false,"appVersion":"1.0.0"})");
}

TEST_F(LauncherE2E, AStoredVersionIsUsedAtOnceOnTheNextStart) {
    auto first = e2e::RunLauncher(UnderHost(Launcher(Scene(2), "stdio"), {"--confirm", "auto"}), false);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Everything is cached now: the second start asks for base information before the fetch
    // and finds nothing to download.
    auto second = e2e::RunLauncher(UnderHost(Launcher(Scene(2), "stdio"), {"--confirm", "never"}), false);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto received = Received(second);
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0], "app.api.remote.version");
    EXPECT_EQ(received[1], "app.api.modBaseInfo");
    EXPECT_FALSE(Has(received, "app.api.download.status 3 "));
    EXPECT_TRUE(Has(received, "app.sys.kibana.log 2_5 清理未使用的缓存文件！"));
    EXPECT_EQ(HandOver(second), R"(AotToHotUpdate {"debug":true,"appVersion":"1.0.0"})");
}

TEST_F(LauncherE2E, WithoutAHostTheLauncherGoesOnByItselfAndTheUserConfirms) {
    auto run = e2e::RunLauncher(Launcher(Scene(2), "none"), true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(HandOver(run), R"(AotToHotUpdate {"debug":true,"appVersion":"1.0.0"})");
    auto ui = UiLines(run);
    const auto code = FoundMB(cdnRoot->Path() / "debug" / "Android" / "1.0.0", "DefaultPackage");
    EXPECT_TRUE(Has(ui, "ui {\"box\":\"发现更新文件,总数 4 总量 " + code + "MB\",\"button\":\"确认\"}"))
        << ::testing::PrintToString(ui);
    // The console line of the window's download button, once per package.
    std::size_t clicks = 0;
    for (const auto& line : run.ErrLines()) clicks += line.find("热更新按钮点击事件开始") != std::string::npos;
    EXPECT_EQ(clicks, 2u);
}

TEST_F(LauncherE2E, FailedVersionFetchWithNothingStoredStopsUntilTheTimeLimit) {
    auto run = e2e::RunLauncher(UnderHost(Launcher(Scene(2), "stdio", "3"), {"--app-version", "9.9.9"}), false);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(Received(run), std::vector<std::string>{"app.api.remote.version"});
    EXPECT_TRUE(UiLines(run).empty());
}

TEST_F(LauncherE2E, WebModeStartsNothingAndEndsAtTheTimeLimit) {
    auto run = e2e::RunLauncher(UnderHost(Launcher(Scene(3), "stdio", "2"), {}), false);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_TRUE(Received(run).empty());
}

TEST_F(LauncherE2E, UnreadableScenesEndWithExitCodeTwo) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {{"not JSON", "{\"Boot\":"},
                          {"not an object", "[1]"},
                          {"PlayMode beyond 32 bits", R"({"Boot":{"PlayMode":4294967296}})"},
                          {"PlayMode a text", R"({"Boot":{"PlayMode":"2"}})"},
                          {"appVersion a number", R"({"Boot":{"appVersion":1}})"},
                          {"text after the object", R"({"Boot":{"PlayMode":3}} {"Boot":{}})"},
                          {"broken UTF-8", "{\"Boot\":{\"appVersion\":\"\xC3\x28\"}}"},
                          {"Boot named twice", R"({"Boot":{"PlayMode":3},"Boot":{"PlayMode":2}})"},
                          {"deep nesting", "{\"Boot\":" + std::string(1'000'000, '[')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dirs / "bad.json";
        std::ofstream(file, std::ios::trunc) << c.text;
        auto run = e2e::RunLauncher(Launcher(file.string(), "none", "5"), false, 30);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("Start scene"), std::string::npos) << run.err;
    }
    auto missing = e2e::RunLauncher(Launcher((dirs / "missing.json").string(), "none", "5"), false, 30);
    EXPECT_EQ(missing.exitCode, 2) << missing.err;
}

TEST_F(LauncherE2E, MissingSettingsKeepTheirDefaults) {
    // Only the play mode: web mode with the default addresses, which are never asked.
    auto file = dirs / "scene.json";
    std::ofstream(file) << R"({"Boot":{"PlayMode":3},"extra":1})";
    auto run = e2e::RunLauncher(Launcher(file.string(), "none", "1"), false, 30);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("ignored the unknown member extra"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace e2e
