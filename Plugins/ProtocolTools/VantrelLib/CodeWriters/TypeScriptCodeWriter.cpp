#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"

#include <algorithm>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/SourceText.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "Plugins/ProtocolTools/VantrelLib/OutputLayout.h"
#include "Plugins/ProtocolTools/VantrelLib/SourceNames.h"
#include "platform/errors/Exceptions.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

using K = JsonTypeEnum;

bool TypeScriptCodeWriter::IsNullable(JsonTypeEnum type) {
    return type == K::NullableInteger || type == K::NullableLong || type == K::NullableFloat ||
           type == K::NullableBoolean || type == K::NullableDate || type == K::NullableSomething;
}

const std::optional<std::string>& TypeScriptCodeWriter::GetNamespace(const IJsonClassGeneratorConfig& config, bool root) {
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
        // Objects inside arrays of arrays get no class; the most general type holds them.
        case K::Object: return type.AssignedName().value_or("any");
        case K::Array: return elementName() + "[]";
        case K::Dictionary: return "{ [key: string]: " + elementName() + "; }";
    }
    throw platform::NotSupportedException("Unsupported type");
}

namespace {

// The classes that the members of `type` name, each once, in member order.
void CollectClasses(const JsonType& type, std::vector<const JsonType*>& out) {
    if (type.Type() == K::Object && type.AssignedName()) {
        if (std::find(out.begin(), out.end(), &type) == out.end()) out.push_back(&type);
        return;
    }
    if (type.InternalType()) CollectClasses(*type.InternalType(), out);
}

}  // namespace

bool TypeScriptCodeWriter::IsExported(const IJsonClassGeneratorConfig& config) {
    // One file per class inside a namespace: the files meet in the merged namespace, which
    // shows another file only what its block exports.
    if (config.OutputClass() && config.Namespace()) return true;
    return !config.InternalVisibility() || config.SecondaryNamespace();
}

void TypeScriptCodeWriter::WriteFileStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const {
    WriteFileHeader(sw, "// ");
    sw.WriteLine();
    // One file per class without a namespace: an exporting file is a module, which sees the
    // classes of the other files only through imports.
    const JsonType* fileClass = config.OutputClass();
    if (!fileClass || config.Namespace() || !IsExported(config) || !fileClass->Fields()) return;
    std::vector<const JsonType*> named;
    for (const FieldInfo& field : *fileClass->Fields()) CollectClasses(*field.Type(), named);
    for (const JsonType* other : named)
        if (other != fileClass)
            sw.WriteLine(std::string_view("import { " + *other->AssignedName() + " } from \"" +
                                          RelativeClassFile(config, *fileClass, *other) + "\";"));
    if (!named.empty()) sw.WriteLine();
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
    const bool exported = IsExported(config);
    const std::string name = type.AssignedName().value_or(std::string());

    sw.WriteLine(std::string_view(indent + (exported ? "export " : "") + "interface " + name + " {"));
    if (type.Fields()) {
        for (const FieldInfo& field : *type.Fields()) {
            const JsonType& fieldType = *field.Type();
            const bool qualified = type.IsRoot() && config.SecondaryNamespace() && config.Namespace() &&
                                   (fieldType.Type() == K::Object ||
                                    (fieldType.InternalType() && fieldType.InternalType()->Type() == K::Object));
            if (config.ExamplesInDocumentation()) {
                sw.WriteLine();
                sw.WriteLine(std::string_view(indent + "    /**"));
                // A "*/" in a sample value would end the comment early.
                sw.WriteLine(
                    std::string_view(indent + "      * Examples: " + EscapeBlockCommentText(field.GetExamplesText())));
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
