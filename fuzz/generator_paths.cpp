// The generator's run over a fuzzed sample, once in one pass over the reader's events and once
// through the token tree, with the writer and the options that the first two bytes choose: both
// must write the same source text, or fail with the same error.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/JavaCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator {
struct JsonClassGeneratorAccess {
    static void ReadThroughTree(JsonClassGenerator& g) { g._onePass = false; }
};
}  // namespace Quorvel::JsonClassGenerator

namespace {

using namespace Quorvel::JsonClassGenerator;

std::shared_ptr<ICodeWriter> Writer(unsigned choice) {
    switch (choice & 3) {
        case 0: return std::make_shared<CodeWriters::CSharpCodeWriter>();
        case 1: return std::make_shared<CodeWriters::VisualBasicCodeWriter>();
        case 2: return std::make_shared<CodeWriters::TypeScriptCodeWriter>();
        default: return std::make_shared<CodeWriters::JavaCodeWriter>();
    }
}

// The source text, or the error's kind and message.
std::string Run(const std::string& sample, unsigned a, unsigned b, bool tree) {
    JsonClassGenerator::Init();
    platform::text::StringTextSink sink;
    JsonClassGenerator g;
    if (tree) JsonClassGeneratorAccess::ReadThroughTree(g);
    g.Example(sample);
    g.OutputStream(&sink);
    g.CodeWriter(Writer(a));
    g.MainClass("Root");
    g.UsePascalCase(a & 4);
    g.UseNestedClasses(a & 8);
    g.AlwaysUseNullableValues(a & 16);
    g.ExplicitDeserialization(a & 32);
    g.ExamplesInDocumentation(a & 64);
    g.UseProperties(a & 128);
    g.InternalVisibility(b & 1);
    g.ApplyObfuscationAttributes(b & 4);
    if (b & 16) g.Namespace("My.App");
    if (b & 32) g.SecondaryNamespace("My.App.Data");
    std::string result;
    fuzz::Expect([&] {
        try {
            g.GenerateClasses();
            result = sink.Text();
        } catch (const platform::Exception& e) {
            result = std::string("error: ") + e.Kind() + ": " + e.Message() + "\n" + sink.Text();
        }
    });
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    if (size < 2) return 0;
    const unsigned a = data[0];
    const unsigned b = data[1];
    std::string sample(fuzz::Text(data + 2, size - 2));
    if (b & 0x80) sample = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + sample;
    fuzz::Check(Run(sample, a, b, false) == Run(sample, a, b, true), "one pass and the token tree give different output");
    JsonClassGenerator::Init();
    return 0;
}
