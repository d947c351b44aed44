// The generator's whole run over a fuzzed sample: GenerateClasses with the writer and the
// options that the first two bytes choose, written into a text sink in memory. Any sample gives
// classes and their source text, or one of the documented errors. A run that ends well leaves
// its classes in Types, the root last, and a source text in UTF-8.
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "GeneratorOptions.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "platform/text/TextSink.h"

namespace {

using namespace Quorvel::JsonClassGenerator;

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing
// beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

void CheckRun(const JsonClassGenerator& g, const std::string& output) {
    const auto& types = g.Types();
    fuzz::Check(types && !types->empty(), "a run without an error gives no classes");
    fuzz::Check(types->back()->IsRoot() && types->back()->AssignedName() == g.MainClass(),
                "the root class is not the last class");
    for (const JsonTypePtr& type : *types) {
        fuzz::Check(type->AssignedName().has_value(), "a class without a name");
        fuzz::Check(type->Fields().has_value(), "a class without its members");
    }
    fuzz::Check(!output.empty(), "a run without an error writes no source text");
    fuzz::Check(IsUtf8(output), "the source text is not UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    if (size < 2) return 0;
    const unsigned a = data[0];
    const unsigned b = data[1];
    std::string sample(fuzz::Text(data + 2, size - 2));
    // An HTTP response around the sample: only the body from the empty line on is read.
    if (b & 0x80) sample = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + sample;

    JsonClassGenerator::Init();
    platform::text::StringTextSink sink;
    {
        JsonClassGenerator g;
        g.Example(sample);
        g.OutputStream(&sink);
        fuzz::ApplyFlags(g, a, b);
        g.MainClass((b & 0x40) ? std::optional<std::string>("Root") : std::optional<std::string>("Root Class"));
        g.NoHelperClass(b & 2);
        g.SingleFile(b & 8);
        switch ((b >> 4) & 3) {
            case 0: break;
            case 1: g.Namespace("My.App"); break;
            case 2:
                g.Namespace("My.App");
                g.SecondaryNamespace("My.App.Data");
                break;
            default:
                g.Namespace("");
                g.SecondaryNamespace("Other.Data");
                break;
        }

        bool ran = false;
        fuzz::Expect([&] {
            g.GenerateClasses();
            ran = true;
        });
        if (ran) CheckRun(g, sink.Text());
    }
    JsonClassGenerator::Init();
    return 0;
}
