// jsonclassgen with --lang ts, vb and java: the same text as a run of the library, and the
// Java writer's header followed by its error and a failing exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The build must define both path macros, and the command has to be built before these tests run,
// because they start it as a process of its own.
const fs::path kCommand = fs::path(AOT_BINARY_DIR) / "apps" / "jsonclassgen";
const fs::path kSample = fs::path(AOT_TEST_FIXTURES) / "writers" / "sample.json";

// Binary mode keeps line ends and a byte-order mark as they are on disk. A file that cannot be
// opened reads as empty text, so a missing golden shows up as a mismatch in the comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Takes `args` by value because the shared sample and main class are put in front of it; a test
// passes only the options it is about.
testsupport::ProcessResult RunCommand(std::vector<std::string> args) {
    args.insert(args.begin(), {kSample.string(), "--main-class", "Root"});
    return testsupport::RunProcess(kCommand, args);
}

TEST(JsonClassGenLanguages, TypeScriptAndVisualBasicToStandardOutput) {
    const struct {
        std::vector<std::string> args;
        const char* golden;
    } cases[] = {
        {{"--lang", "ts"}, "plain.ts"},
        {{"--lang", "ts", "--namespace", "Demo", "--secondary-namespace", "Demo.Data"}, "namespaces.ts"},
        {{"--lang", "vb"}, "plain.vb"},
        {{"--lang", "vb", "--namespace", "Demo", "--nested"}, "nested.vb"},
    };
    for (const auto& c : cases) {
        const auto result = RunCommand(c.args);
        EXPECT_EQ(result.exitCode, 0) << c.golden << ": " << result.err;
        // The whole text must match, so a change of a single blank or line end in a writer needs a
        // new golden.
        EXPECT_EQ(result.out, ReadFile(fs::path(AOT_TEST_FIXTURES) / "writers" / c.golden)) << c.golden;
        EXPECT_EQ(result.err, "");
    }
}

// The header is out before the writer gives up, so output on its own does not mean success: the
// caller has to look at the exit code.
TEST(JsonClassGenLanguages, JavaWritesTheHeaderThenFails) {
    const auto toOutput = RunCommand({"--lang", "java", "--namespace", "Demo"});
    EXPECT_EQ(toOutput.exitCode, 1);
    EXPECT_EQ(toOutput.out, "// Generator by Ledgerfold\n");
    const std::string notImplemented =
        "jsonclassgen: the Java writer writes only the file header: writing classes is not implemented\n";
    EXPECT_EQ(toOutput.err, notImplemented);

    testsupport::TempDir dir;
    const auto toFiles = RunCommand({"--lang", "java", "--out", (dir / "out").string()});
    EXPECT_EQ(toFiles.exitCode, 1);
    EXPECT_EQ(toFiles.err, notImplemented);
    std::vector<std::string> files;
    // The iterator throws if the folder is missing, so the failing run must still have made it.
    // Address.java is the first file begun and the last: the error stops the run before Root gets
    // one.
    for (const auto& entry : fs::directory_iterator(dir / "out")) files.push_back(entry.path().filename().string());
    ASSERT_EQ(files, std::vector<std::string>{"Address.java"});
    // Files start with a UTF-8 byte-order mark; the same header on standard output, checked above,
    // has none.
    EXPECT_EQ(ReadFile(dir / "out" / "Address.java"), "\xEF\xBB\xBF// Generator by Ledgerfold\n");
}

TEST(JsonClassGenLanguages, ExplicitReadingOnlyForCSharp) {
    // Java is in the list to fix the order of the checks: the option is refused with 2 and no
    // output, before the writer could print its header and end with 1.
    for (const char* lang : {"ts", "vb", "java"}) {
        const auto result = RunCommand({"--lang", lang, "--explicit"});
        EXPECT_EQ(result.exitCode, 2) << lang;
        EXPECT_EQ(result.out, "") << lang;
        EXPECT_EQ(result.err,
                  "jsonclassgen: --explicit works only with --lang cs: Explicit deserialization is obsolete and is only "
                  "supported by the C# provider.\n")
            << lang;
    }
}

}  // namespace
