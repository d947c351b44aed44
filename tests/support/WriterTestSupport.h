#pragma once
// Shared by the writer tests: classes inferred from a sample, and the text that writer calls
// append to a sink.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "platform/text/TextSink.h"

namespace writertest {

using Quorvel::JsonClassGenerator::JsonClassGenerator;
using Quorvel::JsonClassGenerator::JsonType;
using Quorvel::JsonClassGenerator::JsonTypePtr;

// A run without output over `sample` (one object, or an array of objects) for the root class
// Root, with the options already set on `generator`: the inferred classes, the root last.
inline const std::vector<JsonTypePtr>& Infer(JsonClassGenerator& generator, std::string_view sample) {
    JsonClassGenerator::Init();
    generator.Example(std::string(sample));
    generator.MainClass("Root");
    generator.GenerateClasses();
    return *generator.Types();
}

// The inferred class named `name`.
inline const JsonType& TypeNamed(const std::vector<JsonTypePtr>& types, const std::string& name) {
    for (const JsonTypePtr& type : types)
        if (type->AssignedName() == name) return *type;
    throw std::runtime_error("no class " + name);
}

inline std::string Render(const std::function<void(platform::text::TextSink&)>& write) {
    platform::text::StringTextSink sink;
    write(sink);
    return sink.Text();
}

}  // namespace writertest
