#pragma once
// The options of one generator run. Every part of the generator reads them through this
// interface while the run goes on; the generator object itself implements it, so nothing
// copies them. A text option without value is std::nullopt.
#include <memory>
#include <optional>
#include <string>

namespace Quorvel::JsonClassGenerator {

class ICodeWriter;
class JsonType;

class IJsonClassGeneratorConfig {
public:
    virtual ~IJsonClassGeneratorConfig() = default;

    virtual const std::optional<std::string>& Namespace() const = 0;
    virtual void Namespace(std::optional<std::string> value) = 0;
    virtual const std::optional<std::string>& SecondaryNamespace() const = 0;
    virtual void SecondaryNamespace(std::optional<std::string> value) = 0;
    virtual bool UseProperties() const = 0;
    virtual void UseProperties(bool value) = 0;
    virtual bool InternalVisibility() const = 0;
    virtual void InternalVisibility(bool value) = 0;
    virtual bool ExplicitDeserialization() const = 0;
    virtual void ExplicitDeserialization(bool value) = 0;
    virtual bool NoHelperClass() const = 0;
    virtual void NoHelperClass(bool value) = 0;
    virtual const std::optional<std::string>& MainClass() const = 0;
    virtual void MainClass(std::optional<std::string> value) = 0;
    virtual bool UsePascalCase() const = 0;
    virtual void UsePascalCase(bool value) = 0;
    virtual bool UseNestedClasses() const = 0;
    virtual void UseNestedClasses(bool value) = 0;
    virtual bool ApplyObfuscationAttributes() const = 0;
    virtual void ApplyObfuscationAttributes(bool value) = 0;
    virtual bool SingleFile() const = 0;
    virtual void SingleFile(bool value) = 0;
    // None (nullptr) until set; a run that starts with none stores a C# writer here.
    virtual const std::shared_ptr<ICodeWriter>& CodeWriter() const = 0;
    virtual void CodeWriter(std::shared_ptr<ICodeWriter> value) = 0;
    // The run's list of types holds more than one type; defined once a run has set it.
    virtual bool HasSecondaryClasses() const = 0;
    virtual bool AlwaysUseNullableValues() const = 0;
    virtual void AlwaysUseNullableValues(bool value) = 0;
    // Namespace is set; an empty text counts as set.
    virtual bool UseNamespaces() const = 0;
    virtual bool ExamplesInDocumentation() const = 0;
    virtual void ExamplesInDocumentation(bool value) = 0;

    // Not an option: what the output being written holds. The class of the file while each
    // class gets a file of its own; nullptr while one output holds every class (a single
    // file, or the caller's text sink). Writers decide from it what a text must declare.
    virtual const JsonType* OutputClass() const = 0;
};

}  // namespace Quorvel::JsonClassGenerator
