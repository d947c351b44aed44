#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/JavaCodeWriter.h"

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/SourceText.h"
#include "platform/errors/Exceptions.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

std::string JavaCodeWriter::GetTypeName(const JsonType&, const IJsonClassGeneratorConfig&) const {
    throw platform::NotImplementedException();
}

void JavaCodeWriter::WriteClass(const IJsonClassGeneratorConfig&, platform::text::TextSink&, const JsonType&) const {
    throw platform::NotImplementedException();
}

void JavaCodeWriter::WriteFileStart(const IJsonClassGeneratorConfig&, platform::text::TextSink& sw) const {
    WriteFileHeader(sw, "// ");
}

void JavaCodeWriter::WriteFileEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink&) const {
    throw platform::NotImplementedException();
}

void JavaCodeWriter::WriteNamespaceStart(const IJsonClassGeneratorConfig&, platform::text::TextSink&, bool) const {
    throw platform::NotImplementedException();
}

void JavaCodeWriter::WriteNamespaceEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink&, bool) const {
    throw platform::NotImplementedException();
}

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
