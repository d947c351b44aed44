#pragma once
// Writes the inferred classes as TypeScript interfaces: one interface per class, members
// named by their JSON names, nullable kinds marked optional, "module" blocks for namespaces.
// One file per class compiles as a set: without a namespace an exporting file imports the
// classes it names from their files; inside a namespace every file exports its interface.
#include <optional>
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonTypeEnum.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

class TypeScriptCodeWriter : public ICodeWriter {
public:
    std::string FileExtension() const override { return ".ts"; }
    std::string DisplayName() const override { return "TypeScript"; }
    // NotSupportedException "Unsupported type" for a kind outside the enumeration.
    std::string GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig& config) const override;
    void WriteClass(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                    const JsonType& type) const override;
    void WriteFileStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const override;
    void WriteFileEnd(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const override;
    void WriteNamespaceStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                             bool root) const override;
    void WriteNamespaceEnd(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                           bool root) const override;

private:
    static bool IsNullable(JsonTypeEnum type);
    // Whether the interfaces carry "export".
    static bool IsExported(const IJsonClassGeneratorConfig& config);
    // The module of the root class is Namespace; the others go to SecondaryNamespace when set.
    static const std::optional<std::string>& GetNamespace(const IJsonClassGeneratorConfig& config, bool root);
};

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
