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
#include "platform/json/JsonDocument.h"
#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator {

// Runs class inference over `sample` (one object, or an array of objects) for a root class
// named `mainClass`, with the options already set on `generator`.
struct JsonClassGeneratorAccess {
    static const std::vector<JsonTypePtr>& Infer(JsonClassGenerator& generator, std::string_view sample,
                                                 const std::string& mainClass = "Root") {
        JsonClassGenerator::Init();
        generator.MainClass(mainClass);
        generator._sample = platform::json::JsonDocument::Parse(sample);
        const platform::json::JsonValue& root = generator._sample->Root();
        std::vector<const platform::json::JsonValue*> samples;
        if (root.Type() == platform::json::JsonTokenType::Array) {
            for (const platform::json::JsonValue& item : root.Items()) samples.push_back(&item);
        } else {
            samples.push_back(&root);
        }
        generator._types.emplace();
        JsonClassGenerator::Names().Add(mainClass);
        JsonTypePtr type = JsonType::Create(generator, *samples.front());
        type->SetIsRoot(true);
        type->AssignName(mainClass);
        generator.GenerateClass(samples, type);
        return *generator._types;
    }
};

}  // namespace Quorvel::JsonClassGenerator

namespace writertest {

using Quorvel::JsonClassGenerator::JsonClassGenerator;
using Quorvel::JsonClassGenerator::JsonType;
using Quorvel::JsonClassGenerator::JsonTypePtr;

inline const std::vector<JsonTypePtr>& Infer(JsonClassGenerator& generator, std::string_view sample) {
    return Quorvel::JsonClassGenerator::JsonClassGeneratorAccess::Infer(generator, sample);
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
