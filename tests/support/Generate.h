#pragma once
// Runs the generator with the C# writer over a sample into a text and gives the text.
#include <functional>
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator {

inline std::string Generate(const std::string& sample, const std::function<void(JsonClassGenerator&)>& configure = {}) {
    JsonClassGenerator::Init();
    JsonClassGenerator g;
    platform::text::StringTextSink sink;
    g.Example(sample);
    g.MainClass("Root");
    g.OutputStream(&sink);
    if (configure) configure(g);
    g.GenerateClasses();
    return sink.Text();
}

}  // namespace Quorvel::JsonClassGenerator
