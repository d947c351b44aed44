// Keys that are no TypeScript identifiers, and class names beside the standard library's types,
// give interfaces that tsc --strict accepts, and the sample itself is a value of the root type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/text/TextSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tsc.h"

namespace {

using Quorvel::JsonClassGenerator::JsonClassGenerator;

// Both strings serve twice: as the generator's JSON input and, unchanged, as a TypeScript object
// literal, so they must stay valid in both languages. The first has keys with a hyphen, a leading
// digit, a space, a quote or no text at all; its null must land on a member whose type accepts
// null under strict.
const char* const kSamples[] = {
    R"({"content-type":"t","2nd":1,"":2,"a b":{"x-y":1,"class":2},"first name":[{"é-1":true}],"a\"b":"q",
        "map":{"set":{"k":1}},"date":{"d":"text"},"promise":[{"v":1}],"readonly":{"r":1},"$ok":null,"4217":{"c":"EUR"}})",
    R"({"private":"x","Root":{"root":1},"moves":[{"object":1}],"Array":{"n":1},"low":-3000000000})",
};

TEST(TypeScriptNameStress, StrictCompileWithTheSampleAsValue) {
    auto tsc = testsupport::TypeScriptCompiler::Find();
    if (!tsc) AOT_TOOLCHAIN_MISSING(testsupport::TypeScriptCompiler::MissingReason());
    struct Layout {
        const char* label;
        std::optional<std::string> ns, secondary;
        bool internal;
    };
    // No entry joins internal with a namespace: the root would then be visible just inside its own
    // block, and the constant written after the block could not name it.
    const Layout layouts[] = {
        {"exported", std::nullopt, std::nullopt, false},
        {"global scope", std::nullopt, std::nullopt, true},
        {"namespace", "Ns", std::nullopt, false},
        {"both namespaces", "Ns", "Ns.Data", false},
    };
    testsupport::TempDir temp("ts-names");
    int n = 0;
    for (const Layout& layout : layouts)
        for (const char* sample : kSamples) {
            SCOPED_TRACE(std::string(layout.label) + " " + sample);
            // Runs share the class-name registry, so it is reset before every generator; otherwise
            // names taken by one run could change those of the next.
            JsonClassGenerator::Init();
            JsonClassGenerator g;
            g.Example(sample);
            g.MainClass("Root");
            g.CodeWriter(std::make_shared<Quorvel::JsonClassGenerator::CodeWriters::TypeScriptCodeWriter>());
            g.Namespace(layout.ns);
            g.SecondaryNamespace(layout.secondary);
            g.InternalVisibility(layout.internal);
            platform::text::StringTextSink sink;
            g.OutputStream(&sink);
            g.GenerateClasses();
            const std::string root = layout.ns ? *layout.ns + ".Root" : "Root";
            // The constant stands in the same text as the interfaces, so it needs no import. A
            // fresh object literal is checked both ways: a required key that is missing and a key
            // the interface does not declare are both errors.
            const std::string text = sink.Text() + "const sample: " + root + " = " + sample + ";\n";
            const std::filesystem::path folder = temp / std::to_string(n++);
            std::filesystem::create_directories(folder);
            testsupport::TypeScriptOptions strict;
            strict.strict = true;
            const auto result = tsc->CheckTexts({{"names.ts", text}}, folder, strict);
            EXPECT_TRUE(result.Succeeded()) << result.Output() << "\n" << text;
        }
}

}  // namespace
