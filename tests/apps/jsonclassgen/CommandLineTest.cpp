// The jsonclassgen command: where the sample comes from, where the output goes, and what an
// error looks like to the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/BadInput.h"
#include "tests/support/Files.h"
#include "tests/support/Generate.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Path of the built executable; the macro comes from the build, and the command must exist before
// the tests start.
const fs::path kCommand = fs::path(AOT_BINARY_DIR) / "apps" / "jsonclassgen";
// The nested object makes a second class, Address, next to the main class. The tests on namespaces
// and on the number of files depend on there being two.
const std::string kSample = R"({"name":"n","address":{"city":"c"}})";

// `input` becomes the command's standard input, which it reads when the sample is given as "-".
// Runs that name a file leave it empty.
testsupport::ProcessResult RunCommand(const std::vector<std::string>& args, std::string input = {}) {
    testsupport::ProcessOptions options;
    options.input = std::move(input);
    return testsupport::RunProcess(kCommand, args, options);
}

// Binary mode matters here: the test below looks at the first three bytes of a written file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(JsonClassGenCommand, WritesToStandardOutputFromAFileOrStandardInput) {
    // The expected text comes from the library in this process, so the test proves that the
    // command passes its options on and adds nothing of its own. A change in the generator alters
    // both sides alike and goes unnoticed here. The options set in the lambda must stay the same
    // as the flags of both runs below.
    const std::string expected = Quorvel::JsonClassGenerator::Generate(kSample, [](auto& g) {
        g.Namespace("Demo");
        g.UsePascalCase(true);
    });
    testsupport::TempDir dir;
    // A byte-order mark in front of the sample is not part of the JSON.
    std::ofstream(dir / "sample.json", std::ios::binary) << "\xEF\xBB\xBF" << kSample;

    const auto fromFile =
        RunCommand({(dir / "sample.json").string(), "--main-class", "Root", "--namespace", "Demo", "--pascal-case"});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, expected);
    EXPECT_EQ(fromFile.err, "");

    // The same sample without the byte-order mark, through standard input: both sources must give
    // identical text.
    const auto fromInput = RunCommand({"-", "--main-class", "Root", "--namespace", "Demo", "--pascal-case"}, kSample);
    EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, expected);
}

TEST(JsonClassGenCommand, WritesFilesWithEveryFlag) {
    testsupport::TempDir dir;
    // The folder "out" does not exist yet, so the command has to make it. With --out the classes
    // go to files and standard output stays empty.
    const auto result = RunCommand({"-", "--main-class", "Root", "--out", (dir / "out").string(), "--explicit",
                                    "--properties", "--internal", "--pascal-case", "--obfuscation", "--nullable",
                                    "--examples", "--namespace", "A", "--secondary-namespace", "A.B"},
                                   kSample);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // The helper file comes with --explicit; the second run below passes --no-helper to leave it
    // out.
    EXPECT_TRUE(fs::exists(dir / "out" / "JsonClassHelper.cs"));
    // The folder is what the secondary namespace adds to the main one: A.B below A gives "B". Root
    // belongs to the main namespace and stays at the top.
    EXPECT_TRUE(fs::exists(dir / "out" / "B" / "Address.cs"));
    const std::string root = ReadFile(dir / "out" / "Root.cs");
    EXPECT_EQ(root.substr(0, 3), "\xEF\xBB\xBF");
    // The match includes the four blanks of indentation and the blank after the name, so a change
    // of layout fails here as well as a lost --internal.
    EXPECT_NE(root.find("    internal class Root "), std::string::npos);

    // A second folder, so that files of the first run cannot turn up in the listing.
    testsupport::TempDir other;
    const auto nested = RunCommand({"-", "--main-class", "Root", "--out", (other / "out").string(), "--nested",
                                    "--single-file", "--no-helper", "--explicit"},
                                   kSample);
    ASSERT_EQ(nested.exitCode, 0) << nested.err;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(other / "out")) files.push_back(entry.path().filename().string());
    // The list is compared whole: two classes end up in one file, and no helper lies next to it
    // although --explicit is given.
    EXPECT_EQ(files, std::vector<std::string>{"Root.cs"});
}

// Bad samples end with 1, bad command lines with 2; each with one line that names the sample
// or the option, and the cause. The generator's own messages stay as they are, behind the
// sample's name.
TEST(JsonClassGenCommand, BadInputsAndCommandLines) {
    testsupport::TempDir dir;
    // Only builds a path. Some cases count on the name not existing, such as missing.json and the
    // folder "out".
    const auto file = [&](const std::string& name) { return (dir / name).string(); };
    testsupport::WriteFile(dir / "nojson.json", "hello");
    // Valid JSON, but neither an object nor an array, so it gets past the parser and is refused by
    // the generator.
    testsupport::WriteFile(dir / "number.json", "42");
    testsupport::WriteFile(dir / "cut.json", "{\"a\": [1,\n  2");
    // A good sample, so the cases that use it can fail only through their options, the writer or
    // the output folder.
    testsupport::WriteFile(dir / "ok.json", kSample);
    // A plain file used as the parent in "file/out": no folder can be made below it, whatever
    // rights the user running the tests has.
    testsupport::WriteFile(dir / "file", "");
    // A folder named like a sample cannot be read as a file, even by a user whom file permissions
    // would not stop.
    std::filesystem::create_directories(dir / "folder.json");
    const std::string sampleError = "Sample JSON must be either a JSON array, or a JSON object.";
    const std::string explicitError = "Explicit deserialization is obsolete and is only supported by the C# provider.";
    // A row holds a label, the arguments, the exit code, the pieces of text the error must contain
    // and, where needed, standard input. Array elements count from 0, so "[{},null]" blames
    // element 1. The HTTP head ends in "\n\n" where "\r\n\r\n" is required. "class" is refused
    // without --lang because cs is the default, while "string" is tested against ts. The Java row
    // ends with 1, not 2: its command line is valid and the writer fails. The "a/b" row is the one
    // that names the folder "out", which the check after the table expects to be absent.
    programs::ExpectRefusals(
        "jsonclassgen", kCommand,
        {
            {"missing file",
             {file("missing.json"), "--main-class", "Root"},
             1,
             {file("missing.json") + ": cannot read it: No such file"}},
            {"unreadable file",
             {file("folder.json"), "--main-class", "Root"},
             1,
             {file("folder.json") + ": cannot read it"}},
            {"no JSON",
             {file("nojson.json"), "--main-class", "Root"},
             1,
             {file("nojson.json") + ": ", "Line 1, column 1."}},
            {"JSON that holds no object",
             {file("number.json"), "--main-class", "Root"},
             1,
             {file("number.json") + ": " + sampleError}},
            {"cut JSON", {file("cut.json"), "--main-class", "Root"}, 1, {file("cut.json") + ": ", "Line 2, column 4."}},
            {"empty input", {"-", "--main-class", "Root"}, 1, {"standard input: The document is empty."}},
            {"a number on standard input", {"-", "--main-class", "Root"}, 1, {"standard input: " + sampleError}, "42"},
            {"an array of numbers",
             {"-", "--main-class", "Root"},
             1,
             {"standard input: element 0 of the root array is an integer, not an object"},
             "[1]"},
            {"an object then a null",
             {"-", "--main-class", "Root"},
             1,
             {"element 1 of the root array is null"},
             "[{},null]"},
            {"an empty array", {"-", "--main-class", "Root"}, 1, {"standard input: the sample is an empty array"}, "[]"},
            {"an HTTP head without its empty line",
             {"-", "--main-class", "Root"},
             1,
             {"HTTP/", "\\r\\n\\r\\n"},
             "HTTP/1.1 200 OK\n\n{}"},
            {"an inference refusal",
             {"-", "--main-class", "Root"},
             1,
             {"standard input: Arrays of non-objects are not supported yet."},
             R"({"q":[{"y":1},null]})"},
            {"a writer that writes no classes",
             {file("ok.json"), "--main-class", "Root", "--lang", "java"},
             1,
             {"Java writer writes only the file header"}},
            {"an output folder that cannot be made",
             {file("ok.json"), "--main-class", "Root", "--out", file("file/out")},
             1,
             {file("file/out"), "cannot make the output folder"}},
            {"bad option value",
             {file("ok.json"), "--main-class", "Root", "--lang", "fortran"},
             2,
             {"--lang", "fortran"}},
            {"empty main class", {file("ok.json"), "--main-class", ""}, 2, {"--main-class is empty"}},
            {"main class no identifier",
             {file("ok.json"), "--main-class", "4217"},
             2,
             {"--main-class \"4217\" is no class name"}},
            {"main class no file can carry",
             {file("ok.json"), "--main-class", "a/b", "--out", file("out")},
             2,
             {"--main-class \"a/b\""}},
            {"main class with a blank", {file("ok.json"), "--main-class", "My Root"}, 2, {"--main-class \"My Root\""}},
            {"main class a C# keyword",
             {file("ok.json"), "--main-class", "class"},
             2,
             {"--main-class \"class\" is a keyword of --lang cs"}},
            {"main class a TypeScript keyword",
             {file("ok.json"), "--main-class", "string", "--lang", "ts"},
             2,
             {"--main-class \"string\" is a keyword of --lang ts"}},
            {"namespace no identifier",
             {file("ok.json"), "--main-class", "Root", "--namespace", "a-b"},
             2,
             {"--namespace \"a-b\""}},
            {"empty secondary namespace",
             {file("ok.json"), "--main-class", "Root", "--secondary-namespace", ""},
             2,
             {"--secondary-namespace \"\""}},
            {"options that do not go together",
             {file("ok.json"), "--main-class", "Root", "--lang", "ts", "--explicit"},
             2,
             {"--explicit works only with --lang cs", explicitError}},
            {"option missing its value", {file("ok.json"), "--main-class"}, 2, {"--main-class is missing its value"}},
            {"required option", {file("ok.json")}, 2, {"--main-class is required"}},
            {"unknown option", {"--bogus"}, 2, {"unknown option --bogus"}},
            {"unknown option with the sample",
             {file("ok.json"), "--main-class", "Root", "--bogus"},
             2,
             {"unknown option --bogus"}},
            {"two samples", {file("ok.json"), file("ok.json"), "--main-class", "Root"}, 2, {"unexpected argument"}},
        });
    // Refused before anything is written: no output folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

}  // namespace
