#pragma once
// Writes the inferred classes as Visual Basic .NET source: import lines, "Namespace Global."
// blocks, one class per type (or one partial block of the main class per type with nested
// classes), members as public fields or properties, and optional JSON-name attributes,
// obfuscation attributes and documentation comments.
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

class VisualBasicCodeWriter : public ICodeWriter {
public:
    std::string FileExtension() const override { return ".vb"; }
    std::string DisplayName() const override { return "Visual Basic .NET"; }
    // NotSupportedException "Unsupported json type" for a kind outside the enumeration.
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
    static constexpr const char* NoRenameAttribute = "<Obfuscation(Feature:=\"renaming\", Exclude:=true)>";
    static constexpr const char* NoPruneAttribute = "<Obfuscation(Feature:=\"trigger\", Exclude:=false)>";

    static bool ShouldApplyNoRenamingAttribute(const IJsonClassGeneratorConfig& config);
    static bool ShouldApplyNoPruneAttribute(const IJsonClassGeneratorConfig& config);
    void WriteClassMembers(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw, const JsonType& type,
                           const std::string& prefix) const;
};

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
