// Whole generator runs with each writer, compared with the expected files in
// tests/fixtures/writers/. Set AOT_UPDATE_GOLDEN=1 to rewrite them after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/JavaCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Quorvel::JsonClassGenerator::ICodeWriter;
using Quorvel::JsonClassGenerator::JsonClassGenerator;
using namespace Quorvel::JsonClassGenerator::CodeWriters;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two samples: examples from both, a member first met in the second, nested and listed objects.
const std::string& Sample() {
    static const std::string text = ReadFile(fs::path(AOT_TEST_FIXTURES) / "writers" / "sample.json");
    return text;
}

std::string RunToText(const std::shared_ptr<ICodeWriter>& writer,
                      const std::function<void(JsonClassGenerator&)>& options) {
    JsonClassGenerator::Init();
    JsonClassGenerator gen;
    gen.Example(Sample());
    gen.MainClass("Root");
    gen.CodeWriter(writer);
    options(gen);
    platform::text::StringTextSink sink;
    gen.OutputStream(&sink);
    gen.GenerateClasses();
    return sink.Text();
}

void ExpectGolden(const std::string& name, const std::string& text) {
    const fs::path path = fs::path(AOT_TEST_FIXTURES) / "writers" / name;
    if (const char* update = std::getenv("AOT_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(text, ReadFile(path)) << name;
}

struct GoldenCase {
    const char* file;
    std::function<std::shared_ptr<ICodeWriter>()> writer;
    std::function<void(JsonClassGenerator&)> options;
};

std::shared_ptr<ICodeWriter> Ts() { return std::make_shared<TypeScriptCodeWriter>(); }
std::shared_ptr<ICodeWriter> Vb() { return std::make_shared<VisualBasicCodeWriter>(); }

TEST(WholeRun, OutputOfEachWriterUnderItsOptions) {
    const GoldenCase cases[] = {
        {"plain.ts", Ts, [](JsonClassGenerator&) {}},
        {"namespace.ts", Ts, [](JsonClassGenerator& g) { g.Namespace("Demo"); }},
        {"namespaces.ts", Ts, [](JsonClassGenerator& g) { g.Namespace("Demo"), g.SecondaryNamespace("Demo.Data"); }},
        {"secondary-only.ts", Ts, [](JsonClassGenerator& g) { g.SecondaryNamespace("Data"); }},
        {"internal.ts", Ts, [](JsonClassGenerator& g) { g.InternalVisibility(true), g.Namespace("Demo"); }},
        {"examples.ts", Ts, [](JsonClassGenerator& g) { g.ExamplesInDocumentation(true), g.UsePascalCase(true); }},
        {"plain.vb", Vb, [](JsonClassGenerator&) {}},
        {"namespaces.vb", Vb, [](JsonClassGenerator& g) { g.Namespace("Demo"), g.SecondaryNamespace("Demo.Data"); }},
        {"pascal-properties-obfuscation.vb", Vb,
         [](JsonClassGenerator& g) { g.UsePascalCase(true), g.UseProperties(true), g.ApplyObfuscationAttributes(true); }},
        {"obfuscation.vb", Vb, [](JsonClassGenerator& g) { g.ApplyObfuscationAttributes(true); }},
        {"nested.vb", Vb, [](JsonClassGenerator& g) { g.UseNestedClasses(true), g.Namespace("Demo"); }},
        {"internal-examples.vb", Vb,
         [](JsonClassGenerator& g) { g.InternalVisibility(true), g.ExamplesInDocumentation(true); }},
        {"nullable.vb", Vb, [](JsonClassGenerator& g) { g.AlwaysUseNullableValues(true); }},
    };
    for (const GoldenCase& c : cases) ExpectGolden(c.file, RunToText(c.writer(), c.options));
}

TEST(WholeRun, OneFilePerClassEachWithTheWritersFileStart) {
    testsupport::TempDir temp("writers-files");
    JsonClassGenerator::Init();
    JsonClassGenerator gen;
    gen.Example(Sample());
    gen.MainClass("Root");
    gen.CodeWriter(Vb());
    gen.Namespace("Demo");
    gen.SecondaryNamespace("Demo.Data");
    gen.TargetFolder((temp / "out").string());
    gen.GenerateClasses();
    EXPECT_EQ(ReadFile(temp / "out" / "Data" / "Address.vb"),
              "\xEF\xBB\xBF' Generator by Ledgerfold\n\nImports System\nImports System.Collections.Generic\n"
              "Imports Newtonsoft.Json.Linq\nImports Demo.Data\n\nNamespace Global.Demo.Data\n\n"
              "    Public Class Address \n        Public city As String\n        Public zip As String\n"
              "    End Class\n\nEnd Namespace\n");
    EXPECT_TRUE(fs::exists(temp / "out" / "Data" / "Tag.vb"));
    EXPECT_TRUE(fs::exists(temp / "out" / "Root.vb"));
}

TEST(WholeRun, JavaWritesTheHeaderThenStops) {
    for (bool withNamespace : {false, true}) {
        JsonClassGenerator::Init();
        JsonClassGenerator gen;
        gen.Example(Sample());
        gen.MainClass("Root");
        gen.CodeWriter(std::make_shared<JavaCodeWriter>());
        if (withNamespace) gen.Namespace("Demo");
        platform::text::StringTextSink sink;
        gen.OutputStream(&sink);
        EXPECT_THROW(gen.GenerateClasses(), platform::NotImplementedException);
        EXPECT_EQ(sink.Text(), "// Generator by Ledgerfold\n");
    }

    // One file per class: only the first file is made, holding the header.
    testsupport::TempDir temp("writers-java");
    JsonClassGenerator::Init();
    JsonClassGenerator gen;
    gen.Example(Sample());
    gen.MainClass("Root");
    gen.CodeWriter(std::make_shared<JavaCodeWriter>());
    gen.TargetFolder(temp.Path().string());
    EXPECT_THROW(gen.GenerateClasses(), platform::NotImplementedException);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(temp.Path())) files.push_back(entry.path().filename().string());
    ASSERT_EQ(files, std::vector<std::string>{"Address.java"});
    EXPECT_EQ(ReadFile(temp / "Address.java"), "\xEF\xBB\xBF// Generator by Ledgerfold\n");
}

TEST(WholeRun, ExplicitDeserializationIsRefusedForTheseWriters) {
    for (const auto& writer : {Ts(), Vb(), std::shared_ptr<ICodeWriter>(std::make_shared<JavaCodeWriter>())}) {
        JsonClassGenerator::Init();
        JsonClassGenerator gen;
        gen.Example(Sample());
        gen.MainClass("Root");
        gen.CodeWriter(writer);
        gen.ExplicitDeserialization(true);
        platform::text::StringTextSink sink;
        gen.OutputStream(&sink);
        try {
            gen.GenerateClasses();
            ADD_FAILURE() << writer->DisplayName() << " accepted";
        } catch (const platform::ArgumentException& e) {
            EXPECT_EQ(e.Message(), "Explicit deserialization is obsolete and is only supported by the C# provider.");
        }
        EXPECT_EQ(sink.Text(), "");
    }
}

}  // namespace
