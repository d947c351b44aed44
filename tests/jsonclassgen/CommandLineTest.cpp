// The jsonclassgen command: where the sample comes from, where the output goes, and what an
// error looks like to the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/csharp_writer/Generate.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The command runs as a separate process from the build tree, so it has to be built before these
// tests start.
const fs::path kCommand = fs::path(AOT_BINARY_DIR) / "apps" / "jsonclassgen";
const std::string kSample = R"({"name":"n","address":{"city":"c"}})";

// The input becomes the command's standard input. It stays empty for a sample read from a file;
// the argument "-" is what makes the command read it.
testsupport::ProcessResult RunCommand(const std::vector<std::string>& args, std::string input = {}) {
    testsupport::ProcessOptions options;
    options.input = std::move(input);
    return testsupport::RunProcess(kCommand, args, options);
}

// Binary mode keeps the byte-order mark and line ends as written. A file that can't be opened
// reads as an empty string, so a missing file shows up as a failed comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The expected text comes from the generator called in this process, so the test pins that the
// command passes its options on, not what the classes look like. The two settings in the lambda
// mirror --namespace and --pascal-case and must change together with them.
TEST(JsonClassGenCommand, WritesToStandardOutputFromAFileOrStandardInput) {
    const std::string expected = Quorvel::JsonClassGenerator::Generate(kSample, [](auto& g) {
        g.Namespace("Demo");
        g.UsePascalCase(true);
    });
    // The stream that writes the sample is a temporary, closed at the end of its own statement, so
    // the file is complete before the command opens it.
    testsupport::TempDir dir;
    // A byte-order mark in front of the sample is not part of the JSON.
    std::ofstream(dir / "sample.json", std::ios::binary) << "\xEF\xBB\xBF" << kSample;

    const auto fromFile = RunCommand({(dir / "sample.json").string(), "--main-class", "Root", "--namespace", "Demo", "--pascal-case"});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, expected);
    EXPECT_EQ(fromFile.err, "");

    const auto fromInput = RunCommand({"-", "--main-class", "Root", "--namespace", "Demo", "--pascal-case"}, kSample);
    EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, expected);
}

TEST(JsonClassGenCommand, WritesFilesWithEveryFlag) {
    testsupport::TempDir dir;
    const auto result = RunCommand({"-", "--main-class", "Root", "--out", (dir / "out").string(), "--explicit", "--properties",
                             "--internal", "--pascal-case", "--obfuscation", "--nullable", "--examples", "--namespace", "A",
                             "--secondary-namespace", "A.B"},
                            kSample);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With --out the classes go to files and standard output must stay empty.
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(fs::exists(dir / "out" / "JsonClassHelper.cs"));
    // The secondary namespace gives the folder: A.B below the main namespace A becomes "B", and
    // the key "address" becomes Address.cs.
    EXPECT_TRUE(fs::exists(dir / "out" / "B" / "Address.cs"));
    const std::string root = ReadFile(dir / "out" / "Root.cs");
    EXPECT_EQ(root.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(root.find("    internal class Root "), std::string::npos);

    testsupport::TempDir other;
    const auto nested = RunCommand({"-", "--main-class", "Root", "--out", (other / "out").string(), "--nested", "--single-file",
                             "--no-helper", "--explicit"},
                            kSample);
    ASSERT_EQ(nested.exitCode, 0) << nested.err;
    // The whole listing is compared, so a helper file or a separate Address.cs would fail it. With
    // one name expected, the directory's order doesn't matter.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(other / "out")) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Root.cs"});
}

TEST(JsonClassGenCommand, ErrorsPrintTheirMessageAndExitWithOne) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string err;  // empty: any message
    };
    const Case cases[] = {
        {{"-", "--main-class", "Root"}, "42", "Sample JSON must be either a JSON array, or a JSON object.\n"},
        {{"-", "--main-class", "Root"}, "[1]", "invalid cast\n"},
        {{"-", "--main-class", "Root"}, "[]", "out of range\n"},
        {{"-", "--main-class", "Root"}, "HTTP/1.1 200 OK\n\n{}", "out of range\n"},
        {{"-", "--main-class", "Root"}, R"({"q":[{"y":1},null]})", "Arrays of non-objects are not supported yet.\n"},
        {{"-", "--main-class", "Root"}, "{", ""},
        {{"/no/such/sample.json", "--main-class", "Root"}, "", ""},
        {{"-"}, "{}", ""},
        {{"-", "--main-class", "Root", "--lang", "fortran"}, "{}", ""},
    };
    // Known messages are compared whole, with their line end. The last four cases (cut-off JSON,
    // missing file, no main class, unknown language) only need some text on standard error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + " " + c.args.back());
        const auto result = RunCommand(c.args, c.input);
        EXPECT_EQ(result.exitCode, 1);
        if (!c.err.empty())
            EXPECT_EQ(result.err, c.err);
        else
            EXPECT_NE(result.err, "");
    }
}

}  // namespace
