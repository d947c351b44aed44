// The Java writer: the header, and not-implemented for everything else, with nothing written.
#include <gtest/gtest.h>

#include <functional>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/JavaCodeWriter.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/WriterTestSupport.h"

namespace {

using namespace writertest;
using platform::text::TextSink;
using Quorvel::JsonClassGenerator::JsonTypeEnum;
using Quorvel::JsonClassGenerator::CodeWriters::JavaCodeWriter;

TEST(JavaWriter, WritesOnlyTheHeaderLine) {
    JavaCodeWriter writer;
    JsonClassGenerator gen;
    gen.Namespace("Demo");
    gen.UsePascalCase(true);
    EXPECT_EQ(writer.FileExtension(), ".java");
    EXPECT_EQ(writer.DisplayName(), "Java");
    EXPECT_EQ(Render([&](TextSink& sw) { writer.WriteFileStart(gen, sw); }), "// Generator by Ledgerfold\n");
}

TEST(JavaWriter, EveryOtherOperationIsNotImplementedAndWritesNothing) {
    JavaCodeWriter writer;
    JsonClassGenerator gen;
    const auto& types = Infer(gen, R"({"a":"x"})");
    const auto simple = JsonType::Create(gen, JsonTypeEnum::String);
    const std::pair<const char*, std::function<void(TextSink&)>> operations[] = {
        {"GetTypeName", [&](TextSink&) { writer.GetTypeName(*simple, gen); }},
        {"WriteClass", [&](TextSink& sw) { writer.WriteClass(gen, sw, *types.back()); }},
        {"WriteFileEnd", [&](TextSink& sw) { writer.WriteFileEnd(gen, sw); }},
        {"WriteNamespaceStart", [&](TextSink& sw) { writer.WriteNamespaceStart(gen, sw, true); }},
        {"WriteNamespaceEnd", [&](TextSink& sw) { writer.WriteNamespaceEnd(gen, sw, false); }},
    };
    for (const auto& [name, call] : operations) {
        platform::text::StringTextSink sink;
        try {
            call(sink);
            ADD_FAILURE() << name << " raised nothing";
        } catch (const platform::NotImplementedException& e) {
            EXPECT_EQ(e.Message(), "") << name;
        }
        EXPECT_EQ(sink.Text(), "") << name;
    }
}

}  // namespace
