#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/SourceText.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "Plugins/ProtocolTools/VantrelLib/SourceNames.h"
#include "platform/errors/Exceptions.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

using K = JsonTypeEnum;

bool TypeScriptCodeWriter::IsNullable(JsonTypeEnum type) {
    return type == K::NullableInteger || type == K::NullableLong || type == K::NullableFloat ||
           type == K::NullableBoolean || type == K::NullableDate || type == K::NullableSomething;
}

const std::optional<std::string>& TypeScriptCodeWriter::GetNamespace(const IJsonClassGeneratorConfig& config,
                                                                      bool root) {
    if (root) return config.Namespace();
    return config.SecondaryNamespace() ? config.SecondaryNamespace() : config.Namespace();
}

std::string TypeScriptCodeWriter::GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig& config) const {
    const auto elementName = [&]() {
        if (!type.InternalType()) throw platform::InvalidOperationException("The type has no element type.");
        return GetTypeName(*type.InternalType(), config);
    };
    switch (type.Type()) {
        case K::Anything:
        case K::NullableSomething:
        case K::NonConstrained: return "any";
        case K::String: return "string";
        case K::Boolean:
        case K::NullableBoolean: return "boolean";
        case K::Integer:
        case K::Long:
        case K::Float:
        case K::NullableInteger:
        case K::NullableLong:
        case K::NullableFloat: return "number";
        case K::Date:
        case K::NullableDate: return "Date";
        case K::Object: return type.AssignedName().value_or(std::string());
        case K::Array: return elementName() + "[]";
        case K::Dictionary: return "{ [key: string]: " + elementName() + "; }";
    }
    throw platform::NotSupportedException("Unsupported type");
}

void TypeScriptCodeWriter::WriteFileStart(const IJsonClassGeneratorConfig&, platform::text::TextSink& sw) const {
    WriteFileHeader(sw, "// ");
    sw.WriteLine();
}

void TypeScriptCodeWriter::WriteFileEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink&) const {}

void TypeScriptCodeWriter::WriteNamespaceStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                                               bool root) const {
    const std::optional<std::string>& ns = GetNamespace(config, root);
    if (!ns) return;
    sw.WriteLine(std::string_view("module " + *ns + " {"));
    sw.WriteLine();
}

void TypeScriptCodeWriter::WriteNamespaceEnd(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                                             bool root) const {
    if (!GetNamespace(config, root)) return;
    sw.WriteLine("}");
    sw.WriteLine();
}

void TypeScriptCodeWriter::WriteClass(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                                      const JsonType& type) const {
    const std::string indent = GetNamespace(config, type.IsRoot()) ? "    " : "";
    const bool exported = !config.InternalVisibility() || config.SecondaryNamespace();
    const std::string name = type.AssignedName().value_or(std::string());

    sw.WriteLine(std::string_view(indent + (exported ? "export " : "") + "interface " + name + " {"));
    if (type.Fields()) {
        for (const FieldInfo& field : *type.Fields()) {
            const JsonType& fieldType = *field.Type();
            const bool qualified =
                type.IsRoot() && config.SecondaryNamespace() && config.Namespace() &&
                (fieldType.Type() == K::Object ||
                 (fieldType.InternalType() && fieldType.InternalType()->Type() == K::Object));
            if (config.ExamplesInDocumentation()) {
                sw.WriteLine();
                sw.WriteLine(std::string_view(indent + "    /**"));
                // A "*/" in a sample value would end the comment early.
                sw.WriteLine(std::string_view(indent + "      * Examples: " +
                                              EscapeBlockCommentText(field.GetExamplesText())));
                sw.WriteLine(std::string_view(indent + "      */"));
            }
            // The member is named by its key; a key that is no identifier is quoted.
            std::string line = indent + "    " + MemberInSource(TargetLanguage::TypeScript, field.JsonMemberName());
            if (IsNullable(fieldType.Type())) line += "?";
            line += ": ";
            if (qualified) line += *config.SecondaryNamespace() + ".";
            line += GetTypeName(fieldType, config);
            line += ";";
            sw.WriteLine(std::string_view(line));
        }
    }
    sw.WriteLine(std::string_view(indent + "}"));
    sw.WriteLine();
}

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
