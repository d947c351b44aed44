#pragma once
// The generator's writer and flags from two input bytes, read alike by the generator's fuzz
// targets, so that an input means the same options to both.
#include <memory>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/JavaCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"

namespace fuzz {

inline std::shared_ptr<Quorvel::JsonClassGenerator::ICodeWriter> Writer(unsigned choice) {
    namespace writers = Quorvel::JsonClassGenerator::CodeWriters;
    switch (choice & 3) {
        case 0: return std::make_shared<writers::CSharpCodeWriter>();
        case 1: return std::make_shared<writers::VisualBasicCodeWriter>();
        case 2: return std::make_shared<writers::TypeScriptCodeWriter>();
        default: return std::make_shared<writers::JavaCodeWriter>();
    }
}

// Bits 2-7 of `a` and bits 0 and 2 of `b`; the targets read the other bits their own way.
inline void ApplyFlags(Quorvel::JsonClassGenerator::JsonClassGenerator& g, unsigned a, unsigned b) {
    g.CodeWriter(Writer(a));
    g.UsePascalCase(a & 4);
    g.UseNestedClasses(a & 8);
    g.AlwaysUseNullableValues(a & 16);
    g.ExplicitDeserialization(a & 32);
    g.ExamplesInDocumentation(a & 64);
    g.UseProperties(a & 128);
    g.InternalVisibility(b & 1);
    g.ApplyObfuscationAttributes(b & 4);
}

}  // namespace fuzz
