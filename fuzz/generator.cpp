// The generator over a fuzzed sample: reading, the root rule and class inference, with the
// options that steer inference taken from the first byte. Any sample gives classes or one of
// the documented errors. The writers' output is not part of this target yet: the run walks
// the classes as a writer reads them (type names, member names, examples, reading code).
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "platform/json/JsonDocument.h"

namespace Quorvel::JsonClassGenerator {

// Names types the way a C# writer does; writes nothing.
class NamingWriter : public ICodeWriter {
public:
    std::string FileExtension() const override { return ".cs"; }
    std::string DisplayName() const override { return "C#"; }
    std::string GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig& config) const override {
        switch (type.Type()) {
            case JsonTypeEnum::Object: return type.AssignedName().value_or("");
            case JsonTypeEnum::Array:
                return config.ExplicitDeserialization() ? type.InternalType()->GetTypeName() + "[]"
                                                        : "List<" + type.InternalType()->GetTypeName() + ">";
            case JsonTypeEnum::Dictionary: return "Dictionary<string, " + type.InternalType()->GetTypeName() + ">";
            default: return "object";
        }
    }
    void WriteClass(const IJsonClassGeneratorConfig&, platform::text::TextSink&, const JsonType&) const override {}
    void WriteFileStart(const IJsonClassGeneratorConfig&, platform::text::TextSink&) const override {}
    void WriteFileEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink&) const override {}
    void WriteNamespaceStart(const IJsonClassGeneratorConfig&, platform::text::TextSink&, bool) const override {}
    void WriteNamespaceEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink&, bool) const override {}
};

// The generator's own steps of a run, from the sample to the classes.
struct JsonClassGeneratorAccess {
    static void Run(JsonClassGenerator& g, std::string_view sample) {
        g._sample = platform::json::JsonDocument::Parse(sample);
        const platform::json::JsonValue& root = g._sample->Root();
        std::vector<const platform::json::JsonValue*> samples;
        if (root.Type() == platform::json::JsonTokenType::Array) {
            for (const auto& item : root.Items()) {
                if (item.Type() != platform::json::JsonTokenType::Object) throw platform::InvalidCastException();
                samples.push_back(&item);
            }
        } else if (root.Type() == platform::json::JsonTokenType::Object) {
            samples.push_back(&root);
        } else {
            throw platform::Exception("Sample JSON must be either a JSON array, or a JSON object.");
        }
        g._types.emplace();
        const std::string mainClass = g.MainClass().value_or("Root");
        JsonClassGenerator::Names().Add(mainClass);
        if (samples.empty()) throw platform::ArgumentOutOfRangeException();
        JsonTypePtr rootType = JsonType::Create(g, *samples.front());
        rootType->SetIsRoot(true);
        rootType->AssignName(mainClass);
        g.GenerateClass(samples, rootType);
    }
};

}  // namespace Quorvel::JsonClassGenerator

namespace {

using namespace Quorvel::JsonClassGenerator;

void ReadClasses(const JsonClassGenerator& g) {
    const auto& types = g.Types();
    fuzz::Check(types && !types->empty(), "a run without an error gives no classes");
    fuzz::Check(types->back()->IsRoot() && types->back()->AssignedName() == g.MainClass(),
                "the root class is not the last class");
    for (const JsonTypePtr& type : *types) {
        fuzz::Check(type->AssignedName().has_value(), "a class without a name");
        fuzz::Check(type->Fields().has_value(), "a class without its members");
        (void)type->GetTypeName();
        for (const FieldInfo& field : *type->Fields()) {
            (void)field.MemberName();
            (void)field.Type()->GetTypeName();
            (void)field.GetExamplesText();
            if (g.ExplicitDeserialization()) (void)field.GetGenerationCode("jobject");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    JsonClassGenerator::Init();
    JsonClassGenerator g;
    g.MainClass("Root");
    g.CodeWriter(std::make_shared<NamingWriter>());
    g.UsePascalCase(options & 1);
    g.UseNestedClasses(options & 2);
    g.AlwaysUseNullableValues(options & 4);
    g.ExplicitDeserialization(options & 8);
    g.ExamplesInDocumentation(options & 16);
    g.UseProperties(options & 32);

    bool ran = false;
    fuzz::Expect([&] {
        JsonClassGeneratorAccess::Run(g, fuzz::Text(data + 1, size - 1));
        ran = true;
    });
    if (ran) {
        try {
            ReadClasses(g);
        } catch (const std::exception& e) {
            fuzz::Finding(std::string("the classes of a run cannot be read as a writer reads them: ") + e.what());
        }
    }
    JsonClassGenerator::Init();
    return 0;
}
