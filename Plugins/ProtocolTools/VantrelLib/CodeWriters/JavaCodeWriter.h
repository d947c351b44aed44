#pragma once
// The Java entry among the writers: only its identity and the file header exist. Every other
// operation raises NotImplementedException (no message of its own) before writing anything, so
// a run with this writer stops right after the header.
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

class JavaCodeWriter : public ICodeWriter {
public:
    std::string FileExtension() const override { return ".java"; }
    std::string DisplayName() const override { return "Java"; }
    std::string GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig& config) const override;
    void WriteClass(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                    const JsonType& type) const override;
    // The header comment lines and nothing else.
    void WriteFileStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const override;
    void WriteFileEnd(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const override;
    void WriteNamespaceStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                             bool root) const override;
    void WriteNamespaceEnd(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                           bool root) const override;
};

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
