// Where a run's output goes: the files and folders for each option set, the helper file,
// the text sink, and the form of every file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "Plugins/ProtocolTools/VantrelLib/Properties/Resources.h"
#include "platform/errors/Exceptions.h"
#include "platform/json/JsonReaderException.h"
#include "platform/text/TextSink.h"
#include "tests/support/RecordingWriter.h"
#include "tests/support/TempDir.h"

namespace Quorvel::JsonClassGenerator {
namespace {

namespace fs = std::filesystem;

const char* const kSample = R"({"name":"n","address":{"city":"c"},"tags":[{"t":1}]})";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Options {
    bool singleFile = false;
    bool nested = false;
    bool explicitMode = false;
    bool noHelper = false;
    std::optional<std::string> ns = std::nullopt;
    std::optional<std::string> secondary = std::nullopt;
};

// Runs over kSample into `folder`/out and gives the files in the order they were written.
std::vector<std::string> FilesWritten(const testsupport::TempDir& dir, const Options& o) {
    JsonClassGenerator::Init();
    JsonClassGenerator g;
    g.Example(kSample);
    g.MainClass("Root");
    g.TargetFolder((dir / "out").string());
    g.SingleFile(o.singleFile);
    g.UseNestedClasses(o.nested);
    g.ExplicitDeserialization(o.explicitMode);
    g.NoHelperClass(o.noHelper);
    g.Namespace(o.ns);
    g.SecondaryNamespace(o.secondary);
    auto writer = std::make_shared<FileOrderWriter>(dir / "out");
    g.CodeWriter(writer);
    g.GenerateClasses();
    std::vector<std::string> files = writer->files;
    for (const std::string& f : writer->Unreported()) files.push_back(f);
    return files;
}

TEST(OutputFiles, FilesAndFoldersForEachOptionSet) {
    struct Case {
        const char* name;
        Options options;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"single file", {.singleFile = true}, {"Root.cs"}},
        {"single file with helper", {.singleFile = true, .explicitMode = true}, {"JsonClassHelper.cs", "Root.cs"}},
        {"one file per class", {}, {"Address.cs", "Tag.cs", "Root.cs"}},
        {"helper first", {.explicitMode = true}, {"JsonClassHelper.cs", "Address.cs", "Tag.cs", "Root.cs"}},
        {"no helper", {.explicitMode = true, .noHelper = true}, {"Address.cs", "Tag.cs", "Root.cs"}},
        {"no helper outside explicit mode", {.noHelper = true}, {"Address.cs", "Tag.cs", "Root.cs"}},
        {"secondary folder cut from the namespace",
         {.ns = "My.App", .secondary = "My.App.Data"},
         {"Data/Address.cs", "Data/Tag.cs", "Root.cs"}},
        {"secondary folder with dots",
         {.ns = "My.App", .secondary = "Other.Data"},
         {"Other.Data/Address.cs", "Other.Data/Tag.cs", "Root.cs"}},
        {"secondary folder without a namespace",
         {.secondary = "My.Data"},
         {"My.Data/Address.cs", "My.Data/Tag.cs", "Root.cs"}},
        {"secondary namespace only a prefix",
         {.ns = "My.App", .secondary = "My.Apps"},
         {"My.Apps/Address.cs", "My.Apps/Tag.cs", "Root.cs"}},
        // address is registered as a member name before its class is named; the singular of
        // tags is not.
        {"nested classes", {.nested = true}, {"Root.Root_Address.cs", "Root.Tag.cs", "Root.cs"}},
        {"nested classes, no sub-folder",
         {.nested = true, .ns = "My.App", .secondary = "My.App.Data"},
         {"Root.Root_Address.cs", "Root.Tag.cs", "Root.cs"}},
        {"nested classes in one file", {.singleFile = true, .nested = true}, {"Root.cs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        EXPECT_EQ(FilesWritten(dir, c.options), c.files);
    }
}

TEST(OutputFiles, EveryFileHasTheByteOrderMarkLineFeedsAndReplacesAnOlderFile) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "out");
    const std::string old(10000, 'x');
    std::ofstream(dir / "out" / "Root.cs", std::ios::binary) << old;
    std::ofstream(dir / "out" / "JsonClassHelper.cs", std::ios::binary) << old;

    JsonClassGenerator::Init();
    JsonClassGenerator g;
    g.Example(kSample);
    g.MainClass("Root");
    g.TargetFolder((dir / "out").string());
    g.ExplicitDeserialization(true);
    g.GenerateClasses();

    for (const char* name : {"Root.cs", "Address.cs", "Tag.cs"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadFile(dir / "out" / name);
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_EQ(text.find('x'), std::string::npos);
        EXPECT_EQ(text.back(), '\n');
    }
    // The helper is the resource's bytes unchanged.
    const auto helper = Properties::Resources::JsonClassHelper();
    ASSERT_TRUE(helper);
    EXPECT_EQ(ReadFile(dir / "out" / "JsonClassHelper.cs"), std::string(helper->begin(), helper->end()));
}

TEST(OutputFiles, FileTextEqualsTheSinkTextAfterTheByteOrderMark) {
    testsupport::TempDir dir;
    JsonClassGenerator::Init();
    JsonClassGenerator files;
    files.Example(kSample);
    files.MainClass("Root");
    files.Namespace("Demo");
    files.SingleFile(true);
    files.TargetFolder((dir / "out").string());
    files.GenerateClasses();

    JsonClassGenerator::Init();
    JsonClassGenerator stream;
    platform::text::StringTextSink sink;
    stream.Example(kSample);
    stream.MainClass("Root");
    stream.Namespace("Demo");
    stream.OutputStream(&sink);
    stream.GenerateClasses();

    EXPECT_EQ(ReadFile(dir / "out" / "Root.cs"), "\xEF\xBB\xBF" + sink.Text());
    EXPECT_NE(sink.Text().find("    public class Address "), std::string::npos);
}

// The text sink is one output, like a single file: whatever the options, each writer gives
// it the single file's text. (SingleFile itself only chooses between files.)
TEST(OutputFiles, TheSinkGetsTheSingleFileTextUnderEveryOptionSet) {
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<ICodeWriter>()>>> writers = {
        {"cs", [] { return std::make_shared<CodeWriters::CSharpCodeWriter>(); }},
        {"ts", [] { return std::make_shared<CodeWriters::TypeScriptCodeWriter>(); }},
        {"vb", [] { return std::make_shared<CodeWriters::VisualBasicCodeWriter>(); }},
    };
    for (const auto& [lang, make] : writers)
        for (int bits = 0; bits < 64; ++bits)
            for (int namespaces = 0; namespaces < 4; ++namespaces) {
                auto configure = [&, lang = std::string(lang)](JsonClassGenerator& g) {
                    g.Example(kSample);
                    g.MainClass("Root");
                    g.CodeWriter(make());
                    g.UseNestedClasses(bits & 1);
                    g.UseProperties(bits & 2);
                    g.InternalVisibility(bits & 4);
                    g.UsePascalCase(bits & 8);
                    g.ApplyObfuscationAttributes(bits & 16);
                    g.ExplicitDeserialization(lang == "cs" && (bits & 32));
                    if (namespaces & 1) g.Namespace("Demo");
                    if (namespaces & 2) g.SecondaryNamespace("Demo.Data");
                };
                testsupport::TempDir dir;
                JsonClassGenerator::Init();
                JsonClassGenerator files;
                configure(files);
                files.SingleFile(true);
                files.TargetFolder((dir / "out").string());
                files.GenerateClasses();

                JsonClassGenerator::Init();
                JsonClassGenerator stream;
                platform::text::StringTextSink sink;
                configure(stream);
                stream.OutputStream(&sink);
                stream.GenerateClasses();
                EXPECT_EQ("\xEF\xBB\xBF" + sink.Text(), ReadFile(dir / "out" / ("Root." + std::string(lang))))
                    << lang << " options " << bits << " namespaces " << namespaces;
            }
}

TEST(OutputFiles, TheTargetFolderWinsOverTheSinkAndWithNeitherNothingIsWritten) {
    testsupport::TempDir dir;
    JsonClassGenerator::Init();
    platform::text::StringTextSink sink;
    JsonClassGenerator both;
    both.Example(kSample);
    both.MainClass("Root");
    both.ExplicitDeserialization(true);
    both.TargetFolder((dir / "out").string());
    both.OutputStream(&sink);
    both.GenerateClasses();
    EXPECT_EQ(sink.Text(), "");
    EXPECT_TRUE(fs::exists(dir / "out" / "Root.cs"));

    JsonClassGenerator::Init();
    JsonClassGenerator neither;
    neither.Example(kSample);
    neither.MainClass("Root");
    neither.ExplicitDeserialization(true);
    neither.GenerateClasses();
    ASSERT_TRUE(neither.Types());
    EXPECT_EQ(neither.Types()->size(), 3u);

    // The helper file goes with files only: the sink gets the classes alone.
    JsonClassGenerator::Init();
    platform::text::StringTextSink only;
    JsonClassGenerator streamed;
    streamed.Example(kSample);
    streamed.MainClass("Root");
    streamed.ExplicitDeserialization(true);
    streamed.OutputStream(&only);
    streamed.GenerateClasses();
    EXPECT_EQ(only.Text().find("class JsonClassHelper"), std::string::npos);
    EXPECT_NE(only.Text().find("public class Root "), std::string::npos);
}

TEST(OutputFiles, TheTargetFolderAndItsParentsExistEvenWhenTheSampleFails) {
    testsupport::TempDir dir;
    JsonClassGenerator g;
    g.Example("not json");
    g.MainClass("Root");
    g.TargetFolder((dir / "a" / "b" / "c").string());
    EXPECT_THROW(g.GenerateClasses(), platform::json::JsonReaderException);
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));

    // A target that is a file cannot become a folder: the run says so.
    std::ofstream(dir / "file") << "x";
    JsonClassGenerator blocked;
    blocked.Example(kSample);
    blocked.MainClass("Root");
    blocked.TargetFolder((dir / "file" / "sub").string());
    EXPECT_THROW(blocked.GenerateClasses(), platform::Exception);
}

// Refused before anything is written: no helper file, no class file, not even the folder.
TEST(OutputFiles, NamesThatWouldLeaveTheTargetFolderAreRefused) {
    struct Case {
        const char* mainClass;
        const char* secondary;
    };
    for (const Case c : {Case{"../Root", nullptr}, Case{"a/b", nullptr}, Case{"Root", ".."}, Case{"Root", "../x"}}) {
        SCOPED_TRACE(c.mainClass + std::string(" ") + (c.secondary ? c.secondary : "-"));
        testsupport::TempDir dir;
        JsonClassGenerator::Init();
        JsonClassGenerator g;
        g.Example(kSample);
        g.MainClass(c.mainClass);
        if (c.secondary) g.SecondaryNamespace(c.secondary);
        g.ExplicitDeserialization(true);
        g.TargetFolder((dir / "out").string());
        EXPECT_THROW(g.GenerateClasses(), platform::ArgumentException);
        EXPECT_FALSE(fs::exists(dir / "out"));
        EXPECT_FALSE(fs::exists(dir / "Root.cs"));
        EXPECT_FALSE(fs::exists(dir / "x"));
    }
}

TEST(OutputFiles, NamespaceCallsFollowTheRootFlag) {
    struct Case {
        const char* name;
        std::optional<std::string> ns = std::nullopt;
        std::optional<std::string> secondary = std::nullopt;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"no namespace", std::nullopt, "Sec", {"file start", "class Address", "class Root", "file end"}},
        {"one block",
         "Ns",
         std::nullopt,
         {"file start", "namespace start", "class Address", "class Root", "namespace end", "file end"}},
        {"two blocks",
         "Ns",
         "Sec",
         {"file start", "namespace start", "class Address", "namespace end", "namespace start root", "class Root",
          "namespace end root", "file end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonClassGenerator::Init();
        JsonClassGenerator g;
        auto writer = std::make_shared<RecordingWriter>();
        platform::text::StringTextSink sink;
        g.Example(R"({"address":{"city":"c"}})");
        g.MainClass("Root");
        g.Namespace(c.ns);
        g.SecondaryNamespace(c.secondary);
        g.CodeWriter(writer);
        g.OutputStream(&sink);
        g.GenerateClasses();
        EXPECT_EQ(writer->calls, c.calls);
        EXPECT_EQ(sink.Text(), "start\nclass Address\nclass Root\nend\n");
    }

    // A file of one class holds one block with that class's flag.
    testsupport::TempDir dir;
    JsonClassGenerator::Init();
    JsonClassGenerator g;
    auto writer = std::make_shared<RecordingWriter>();
    g.Example(R"({"address":{"city":"c"}})");
    g.MainClass("Root");
    g.Namespace("Ns");
    g.SecondaryNamespace("Sec");
    g.CodeWriter(writer);
    g.TargetFolder((dir / "out").string());
    g.GenerateClasses();
    EXPECT_EQ(writer->calls, (std::vector<std::string>{"file start", "namespace start", "class Address", "namespace end",
                                                       "file end", "file start", "namespace start root", "class Root",
                                                       "namespace end root", "file end"}));
    EXPECT_TRUE(fs::exists(dir / "out" / "Sec" / "Address.rec"));
    EXPECT_EQ(ReadFile(dir / "out" / "Root.rec"), "\xEF\xBB\xBFstart\nclass Root\nend\n");
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
