// The generator's run over a fuzzed sample, once in one pass over the reader's events and once
// through the token tree, with the writer and the options that the first two bytes choose: both
// must write the same source text, or fail with the same error.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "GeneratorOptions.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator {
struct JsonClassGeneratorAccess {
    static void ReadThroughTree(JsonClassGenerator& g) { g._onePass = false; }
};
}  // namespace Quorvel::JsonClassGenerator

namespace {

using namespace Quorvel::JsonClassGenerator;

// The source text, or the error's kind and message.
std::string Run(const std::string& sample, unsigned a, unsigned b, bool tree) {
    JsonClassGenerator::Init();
    platform::text::StringTextSink sink;
    JsonClassGenerator g;
    if (tree) JsonClassGeneratorAccess::ReadThroughTree(g);
    g.Example(sample);
    g.OutputStream(&sink);
    fuzz::ApplyFlags(g, a, b);
    g.MainClass("Root");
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
