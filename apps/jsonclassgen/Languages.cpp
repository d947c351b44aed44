#include "apps/jsonclassgen/Languages.h"

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/JavaCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"

namespace jsonclassgen {

namespace writers = Quorvel::JsonClassGenerator::CodeWriters;

template <class Writer>
static WriterFactory Make() {
    return [] { return std::make_shared<Writer>(); };
}

const std::map<std::string, WriterFactory>& Languages() {
    static const std::map<std::string, WriterFactory> languages = {
        {"cs", Make<writers::CSharpCodeWriter>()},
        {"ts", Make<writers::TypeScriptCodeWriter>()},
        {"vb", Make<writers::VisualBasicCodeWriter>()},
        {"java", Make<writers::JavaCodeWriter>()},
    };
    return languages;
}

}  // namespace jsonclassgen
