#pragma once
// The generator object: the options record of a run (it is the IJsonClassGeneratorConfig
// that every part reads), class naming with the process-wide registry Names, and class
// inference over the sample objects, and the run GenerateClasses with its output.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/ClassNameRegistry.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/IJsonClassGeneratorConfig.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "platform/json/JsonDocument.h"
#include "platform/text/EnglishSingularizer.h"
#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator {

struct ClassSamples;
class SampleSummary;

class JsonClassGenerator : public IJsonClassGeneratorConfig {
public:
    JsonClassGenerator();
    ~JsonClassGenerator() override;
    JsonClassGenerator(const JsonClassGenerator&) = delete;
    JsonClassGenerator& operator=(const JsonClassGenerator&) = delete;

    // The header lines every writer's file start writes as comments.
    static const std::vector<std::string>& FileHeader();
    // Empties the process-wide registry of class names; call it before each run.
    static void Init();
    // Drops every UTF-16 unit that is neither letter nor decimal digit and raises the first
    // kept unit and each one after a dropped unit; nothing is lowered (first_name: FirstName).
    static std::string ToTitleCase(std::string_view str);

    // One run: reads Example, infers the classes into Types and writes them to files under
    // TargetFolder, else to OutputStream. An object runs once; a second call raises.
    void GenerateClasses();

    const std::optional<std::string>& Example() const { return _example; }
    void Example(std::optional<std::string> value) { _example = std::move(value); }
    const std::optional<std::string>& TargetFolder() const { return _targetFolder; }
    void TargetFolder(std::optional<std::string> value) { _targetFolder = std::move(value); }
    // The caller's sink; the generator writes to it and neither flushes nor closes it.
    platform::text::TextSink* OutputStream() const { return _outputStream; }
    void OutputStream(platform::text::TextSink* value) { _outputStream = value; }
    // None until a run has accepted its sample; then the classes, each after those nested in it.
    const std::optional<std::vector<JsonTypePtr>>& Types() const { return _types; }

    const std::optional<std::string>& Namespace() const override { return _namespace; }
    void Namespace(std::optional<std::string> value) override { _namespace = std::move(value); }
    const std::optional<std::string>& SecondaryNamespace() const override { return _secondaryNamespace; }
    void SecondaryNamespace(std::optional<std::string> value) override { _secondaryNamespace = std::move(value); }
    bool UseProperties() const override { return _useProperties; }
    void UseProperties(bool value) override { _useProperties = value; }
    bool InternalVisibility() const override { return _internalVisibility; }
    void InternalVisibility(bool value) override { _internalVisibility = value; }
    bool ExplicitDeserialization() const override { return _explicitDeserialization; }
    void ExplicitDeserialization(bool value) override { _explicitDeserialization = value; }
    bool NoHelperClass() const override { return _noHelperClass; }
    void NoHelperClass(bool value) override { _noHelperClass = value; }
    const std::optional<std::string>& MainClass() const override { return _mainClass; }
    void MainClass(std::optional<std::string> value) override { _mainClass = std::move(value); }
    bool UsePascalCase() const override { return _usePascalCase; }
    void UsePascalCase(bool value) override { _usePascalCase = value; }
    bool UseNestedClasses() const override { return _useNestedClasses; }
    void UseNestedClasses(bool value) override { _useNestedClasses = value; }
    bool ApplyObfuscationAttributes() const override { return _applyObfuscationAttributes; }
    void ApplyObfuscationAttributes(bool value) override { _applyObfuscationAttributes = value; }
    bool SingleFile() const override { return _singleFile; }
    void SingleFile(bool value) override { _singleFile = value; }
    const std::shared_ptr<ICodeWriter>& CodeWriter() const override { return _codeWriter; }
    void CodeWriter(std::shared_ptr<ICodeWriter> value) override { _codeWriter = std::move(value); }
    bool HasSecondaryClasses() const override { return _types && _types->size() > 1; }
    bool AlwaysUseNullableValues() const override { return _alwaysUseNullableValues; }
    void AlwaysUseNullableValues(bool value) override { _alwaysUseNullableValues = value; }
    bool UseNamespaces() const override { return _namespace.has_value(); }
    bool ExamplesInDocumentation() const override { return _examplesInDocumentation; }
    void ExamplesInDocumentation(bool value) override { _examplesInDocumentation = value; }
    const JsonType* OutputClass() const override { return _outputClass; }

private:
    // Inference steps, reached by the run and, through this friend, by the tests.
    friend struct JsonClassGeneratorAccess;

    static ClassNameRegistry& Names();

    // The JSON text of Example: an HTTP response keeps only its body.
    std::string_view SampleText() const;
    // The sample objects of that text, read into a token tree.
    std::vector<const platform::json::JsonValue*> ReadSamples(std::string_view text);
    // One output file at `path`: UTF-8 with byte-order mark, replacing any file of its name.
    void WriteClassesToFile(const std::string& path, const std::vector<JsonTypePtr>& types);
    // The types through the writer: file start, namespace blocks, classes, file end.
    void WriteClassesToFile(platform::text::TextSink& sw, const std::vector<JsonTypePtr>& types);

    // Class inference for the class `type` (its AssignedName already set) over its sample
    // objects: members, classes beneath (named and inferred depth first), Fields, and the
    // append to _types (which the run has set).
    void GenerateClass(const std::vector<const platform::json::JsonValue*>& examples, const JsonTypePtr& type);
    // The same over what one pass over the sample kept of the class's samples.
    void GenerateClass(const ClassSamples& samples, const JsonTypePtr& type);
    // Under UseNestedClasses a class's member keys are taken as class names.
    void ClaimMemberKey(std::string_view key, const std::string& memberName);
    // Sets the members of a finished class and appends it to the run's Types.
    void AppendClass(const JsonTypePtr& type, std::vector<FieldInfo> fields);
    // Claims and returns a free class name for the objects of member `name` of `className`.
    std::string CreateUniqueClassName(const std::string& className, std::string_view name);
    // The same for the items of an array member, from the singular of its title-cased name.
    std::string CreateUniqueClassNameFromPlural(const std::string& className, std::string_view plural);

    std::optional<std::string> _example;
    std::optional<std::string> _targetFolder;
    std::optional<std::string> _namespace;
    std::optional<std::string> _secondaryNamespace;
    bool _useProperties = false;
    bool _internalVisibility = false;
    bool _explicitDeserialization = false;
    bool _noHelperClass = false;
    std::optional<std::string> _mainClass;
    bool _usePascalCase = false;
    bool _useNestedClasses = false;
    bool _applyObfuscationAttributes = false;
    bool _singleFile = false;
    std::shared_ptr<ICodeWriter> _codeWriter;
    platform::text::TextSink* _outputStream = nullptr;
    bool _alwaysUseNullableValues = false;
    bool _examplesInDocumentation = false;
    platform::text::EnglishSingularizer _singularizer{"en-us"};
    bool _used = false;
    std::optional<std::vector<JsonTypePtr>> _types;
    const JsonType* _outputClass = nullptr;
    // The read sample: the examples of every FieldInfo point into it, so it lives as long as
    // the generator and its types.
    std::unique_ptr<platform::json::JsonDocument> _sample;
    // Or, where one pass over the reader's events could stand in for the tree, what it kept.
    std::unique_ptr<SampleSummary> _summary;
    // Whether a run tries the one pass first; the tests compare both ways.
    bool _onePass = true;
};

}  // namespace Quorvel::JsonClassGenerator
