/*
 * Lets tests run class inference on a JSON text without producing any source text. NewGenerator
 * prepares a generator whose writer only answers type-name questions, and Infer then parses a
 * sample, collects the values to learn from and hands them to GenerateClass. The inferred types
 * stay in the generator for the test to inspect. The class-name registry is reached without a
 * generator instance, so its contents are shared between generators, and names from one run are
 * visible to the next until Init is called.
 */
#pragma once
// Shared by the generator-core tests: a writer that names types as the C# writer does, and a
// way into the generator's inference steps.
#include <memory>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "platform/errors/Exceptions.h"
#include "platform/json/JsonDocument.h"

namespace Quorvel::JsonClassGenerator {

// A writer that knows only type names: the class inference asks a writer for nothing else, and
// the real writers are tested apart.
class TypeNamingWriter : public ICodeWriter {
public:
    std::string FileExtension() const override { return ".cs"; }
    std::string DisplayName() const override { return "C#"; }
    // Container names are built around the inner type's own name, so that inner type must be set
    // for arrays and dictionaries. An object gives its assigned class name, or an empty string
    // while none has been assigned.
    std::string GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig& config) const override {
        switch (type.Type()) {
            case JsonTypeEnum::Anything:
            case JsonTypeEnum::NullableSomething:
            case JsonTypeEnum::NonConstrained: return "object";
            case JsonTypeEnum::String: return "string";
            case JsonTypeEnum::Boolean: return "bool";
            case JsonTypeEnum::Integer: return "int";
            case JsonTypeEnum::Long: return "long";
            case JsonTypeEnum::Float: return "float";
            case JsonTypeEnum::Date: return "DateTime";
            case JsonTypeEnum::NullableInteger: return "int?";
            case JsonTypeEnum::NullableLong: return "long?";
            case JsonTypeEnum::NullableFloat: return "double?";
            case JsonTypeEnum::NullableBoolean: return "bool?";
            case JsonTypeEnum::NullableDate: return "DateTime?";
            case JsonTypeEnum::Object: return type.AssignedName().value_or("");
            // An inner name of int gives int[] with explicit deserialization and List<int> without
            // it.
            case JsonTypeEnum::Array:
                return config.ExplicitDeserialization() ? type.InternalType()->GetTypeName() + "[]"
                                                        : "List<" + type.InternalType()->GetTypeName() + ">";
            case JsonTypeEnum::Dictionary: return "Dictionary<string, " + type.InternalType()->GetTypeName() + ">";
        }
        // Reached only by a value that no case handles; with no default label, the compiler can
        // still warn when an enumerator is added but not named here.
        throw platform::NotSupportedException("Unsupported json type");
    }
    // The empty bodies mean that this writer puts nothing into the sink, whichever write step
    // calls it.
    void WriteClass(const IJsonClassGeneratorConfig&, platform::text::TextSink&, const JsonType&) const override {}
    void WriteFileStart(const IJsonClassGeneratorConfig&, platform::text::TextSink&) const override {}
    void WriteFileEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink&) const override {}
    void WriteNamespaceStart(const IJsonClassGeneratorConfig&, platform::text::TextSink&, bool) const override {}
    void WriteNamespaceEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink&, bool) const override {}
};

// Static forwarders that hold no state: each call works on the generator passed in, or on the
// shared registry.
struct JsonClassGeneratorAccess {
    static std::string CreateUniqueClassName(JsonClassGenerator& g, const std::string& className,
                                             const std::string& name) {
        return g.CreateUniqueClassName(className, name);
    }
    static std::string CreateUniqueClassNameFromPlural(JsonClassGenerator& g, const std::string& className,
                                                       const std::string& plural) {
        return g.CreateUniqueClassNameFromPlural(className, plural);
    }
    static ClassNameRegistry& Names() { return JsonClassGenerator::Names(); }

    // What the run does around inference: samples from the root value, the root type named
    // MainClass and registered, then class inference.
    static void Infer(JsonClassGenerator& g, const std::string& json) {
        // The generator keeps the parsed document because the samples below are pointers into it,
        // so it must outlive the inference.
        g._sample = platform::json::JsonDocument::Parse(json);
        const platform::json::JsonValue& root = g._sample->Root();
        std::vector<const platform::json::JsonValue*> samples;
        // A root array is taken as many examples of one class: [{"a":1},{"b":2}] yields two
        // samples, while a single object yields one.
        if (root.Type() == platform::json::JsonTokenType::Array)
            for (const auto& item : root.Items()) samples.push_back(&item);
        else
            samples.push_back(&root);
        // Starts an empty type list, so types from an earlier call on the same generator do not
        // remain.
        g._types.emplace();
        const std::string mainClass = g.MainClass().value_or("Root");
        // The root's name is registered before inference starts, so it is already in the registry
        // while nested classes are being named.
        Names().Add(mainClass);
        // The root type is created from the first sample alone, so a root array must hold at least
        // one item; all the samples then go to GenerateClass.
        JsonTypePtr rootType = JsonType::Create(g, *samples.front());
        rootType->SetIsRoot(true);
        rootType->AssignName(mainClass);
        g.GenerateClass(samples, rootType);
    }
};

// A generator with the naming writer and MainClass Root; the registry emptied.
inline std::unique_ptr<JsonClassGenerator> NewGenerator() {
    // Init comes first because it clears the shared registry; calling this again while another
    // generator is in use also drops the names that one registered.
    JsonClassGenerator::Init();
    auto g = std::make_unique<JsonClassGenerator>();
    g->MainClass("Root");
    g->CodeWriter(std::make_shared<TypeNamingWriter>());
    return g;
}

}  // namespace Quorvel::JsonClassGenerator
