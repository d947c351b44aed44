// Bad command lines and bad input files, program by program: each ends with its exit code
// (1 bad input, 2 bad command line) and one line naming the file or the option and the cause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BadInput.h"
#include "tests/support/CdnServer.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace programs {
namespace {

namespace fs = std::filesystem;
using testsupport::WriteFile;

// The bad files every table draws on; "folder" stands for a file that cannot be read.
class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "nojson.json", "hello");
        WriteFile(dir / "array.json", "[1, 2]");
        WriteFile(dir / "cut.json", "{\"Boot\": {\"PlayMode\":\n 2, ");
        fs::create_directories(dir / "folder.json");
    }
    std::string File(const std::string& name) const { return (dir / name).string(); }

    testsupport::TempDir dir{"bad-input"};
};

TEST_F(BadInputTest, Launcher) {
    auto launcher = [&](const std::string& scene, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--scene",   scene,           "--data",        File("data"),
                                      "--builtin", File("builtin"), "--persistent",  File("persistent"),
                                      "--ui",      "none",          "--max-seconds", "5"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    WriteFile(dir / "playmode.json", R"({"Boot":{"PlayMode":"2"}})");
    WriteFile(dir / "object.json", R"({"objectName":"a/b"})");
    WriteFile(dir / "web.json", R"({"Boot":{"PlayMode":3}})");
    ExpectRefusals(
        "aot-launcher", Program("apps/aot-launcher"),
        {
            {"missing scene", launcher(File("missing.json")), 2, {File("missing.json"), "No such file"}},
            {"unreadable scene", launcher(File("folder.json")), 2, {File("folder.json"), "cannot read"}},
            {"no JSON", launcher(File("nojson.json")), 2, {File("nojson.json"), "not JSON", "line 1, column 1"}},
            {"no object", launcher(File("array.json")), 2, {File("array.json"), "must be a JSON object"}},
            {"cut JSON", launcher(File("cut.json")), 2, {File("cut.json"), "not JSON", "line 2, column 5"}},
            {"bad scene member",
             launcher(File("playmode.json")),
             2,
             {File("playmode.json"), "Boot.PlayMode must be a 32-bit integer"}},
            {"bad object name", launcher(File("object.json")), 2, {File("object.json"), "objectName"}},
            {"bad option value", launcher(File("web.json"), {"--ui", "fancy"}), 2, {"--ui", "fancy"}},
            {"negative time limit", launcher(File("web.json"), {"--max-seconds", "-1"}), 2, {"--max-seconds"}},
            {"option missing its value", {"--data", "d", "--scene"}, 2, {"--scene is missing its value"}},
            {"unknown option", {"--bogus"}, 2, {"unknown option --bogus"}},
            {"unknown option among the right ones",
             launcher(File("web.json"), {"--bogus=1"}),
             2,
             {"unknown option --bogus"}},
            {"required option", {"--scene", File("web.json")}, 2, {"--data is required"}},
        });
    EXPECT_FALSE(fs::exists(dir / "persistent")) << "a refused command line makes no folder";
}

TEST_F(BadInputTest, LauncherStoppedByTheTimeLimitSaysSoInOneLine) {
    WriteFile(dir / "web.json", R"({"Boot":{"PlayMode":3}})");
    const auto run = testsupport::RunProcess(
        Program("apps/aot-launcher"), {"--scene", File("web.json"), "--data", File("data"), "--builtin", File("builtin"),
                                       "--persistent", File("persistent"), "--ui", "none", "--max-seconds", "0.25"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    size_t lines = 0;
    for (size_t at = run.err.find("aot-launcher: stopped after --max-seconds 0.25"); at != std::string::npos;
         at = run.err.find("aot-launcher: stopped", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << run.err;
}

TEST_F(BadInputTest, PackageBuilder) {
    WriteFile(dir / "src" / "a.txt", "x");
    auto build = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--package", "P",        "--pipeline", "BuiltinBuildPipeline",
                                      "--version", "1",        "--source",   File("src"),
                                      "--out",     File("out")};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    auto manifest = [&](const std::string& name) { return build({"--builtin-manifest", File(name)}); };
    ExpectRefusals(
        "package-builder", Program("tools/package-builder"),
        {
            {"missing source folder",
             {"--package", "P", "--pipeline", "RawFileBuildPipeline", "--version", "1", "--source", File("none"), "--out",
              File("out")},
             1,
             {File("none"), "no such source folder"}},
            {"unreadable built-in manifest", manifest("folder.json"), 1, {File("folder.json"), "cannot read"}},
            {"no JSON", manifest("nojson.json"), 1, {File("nojson.json"), "not a JSON object"}},
            {"no object", manifest("array.json"), 1, {File("array.json"), "not a JSON object"}},
            {"cut JSON", manifest("cut.json"), 1, {File("cut.json"), "not a JSON object"}},
            {"bad option value", build({"--pipeline", "Other"}), 2, {"--pipeline", "Other"}},
            {"options that do not go together",
             {"--package", "P", "--pipeline", "RawFileBuildPipeline", "--version", "1", "--source", File("src"), "--out",
              File("out"), "--encrypt", "*"},
             2,
             {"--encrypt works only with --pipeline BuiltinBuildPipeline"}},
            {"option missing its value", build({"--builtin-manifest"}), 2, {"--builtin-manifest is missing its value"}},
            {"unknown option", {"--bogus"}, 2, {"unknown option --bogus"}},
        });
    // A bad built-in manifest is found before the package is written.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(BadInputTest, CdnServe) {
    testsupport::CdnServer taken(dir.Path());
    ExpectRefusals(
        "cdn-serve", Program("tools/cdn-serve"),
        {
            {"missing root", {"--root", File("none"), "--port", "0"}, 2, {"--root", File("none")}},
            {"root that is a file", {"--root", File("nojson.json"), "--port", "0"}, 2, {"--root"}},
            {"port out of range", {"--root", File("folder.json"), "--port", "70000"}, 2, {"--port", "70000"}},
            {"port no number", {"--root", File("folder.json"), "--port", "abc"}, 2, {"--port"}},
            {"option missing its value", {"--root", File("folder.json"), "--port"}, 2, {"--port is missing its value"}},
            {"unknown option", {"--bogus"}, 2, {"unknown option --bogus"}},
            {"port in use",
             {"--root", File("folder.json"), "--port", std::to_string(taken.Port())},
             1,
             {"cannot listen on 127.0.0.1:" + std::to_string(taken.Port())}},
        });
}

TEST_F(BadInputTest, HostSim) {
    ExpectRefusals(
        "host-sim", Program("tools/host-sim"),
        {
            {"launcher that cannot start", {"--", File("missing")}, 2, {"cannot start " + File("missing")}},
            {"launcher that is a folder", {"--", File("folder.json")}, 2, {"cannot start " + File("folder.json")}},
            {"bad option value", {"--confirm", "maybe", "--", "true"}, 2, {"--confirm", "maybe"}},
            {"no launcher", {"--confirm", "auto"}, 2, {"command is required"}},
            {"option missing its value", {"--object"}, 2, {"--object is missing its value"}},
            {"unknown option", {"--bogus", "--", "true"}, 2, {"unknown option --bogus"}},
        });
}

}  // namespace
}  // namespace programs
