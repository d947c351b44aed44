#include "apps/jsonclassgen/Languages.h"

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"

namespace jsonclassgen {

namespace writers = Quorvel::JsonClassGenerator::CodeWriters;

template <class Writer>
static WriterFactory Make() {
    return [] { return std::make_shared<Writer>(); };
}

const std::map<std::string, WriterFactory>& Languages() {
    static const std::map<std::string, WriterFactory> languages = {
        {"cs", Make<writers::CSharpCodeWriter>()},
    };
    return languages;
}

}  // namespace jsonclassgen
