#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/SourceText.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "Plugins/ProtocolTools/VantrelLib/SourceNames.h"
#include "platform/errors/Exceptions.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

using K = JsonTypeEnum;

bool VisualBasicCodeWriter::ShouldApplyNoRenamingAttribute(const IJsonClassGeneratorConfig& config) {
    return config.ApplyObfuscationAttributes() && !config.ExplicitDeserialization() && !config.UsePascalCase();
}

bool VisualBasicCodeWriter::ShouldApplyNoPruneAttribute(const IJsonClassGeneratorConfig& config) {
    return config.ApplyObfuscationAttributes() && !config.ExplicitDeserialization() && config.UseProperties();
}

std::string VisualBasicCodeWriter::GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig& config) const {
    const auto elementName = [&]() {
        if (!type.InternalType()) throw platform::InvalidOperationException("The type has no element type.");
        return GetTypeName(*type.InternalType(), config);
    };
    switch (type.Type()) {
        case K::Anything:
        case K::NullableSomething:
        case K::NonConstrained: return "Object";
        case K::String: return "String";
        case K::Boolean: return "Boolean";
        case K::Integer: return "Integer";
        case K::Long: return "Long";
        case K::Float: return "Double";
        case K::Date: return "DateTime";
        case K::NullableInteger: return "Integer?";
        case K::NullableLong: return "Long?";
        case K::NullableFloat: return "Double?";
        case K::NullableBoolean: return "Boolean?";
        case K::NullableDate: return "DateTime?";
        // Objects inside arrays of arrays get no class; the most general type holds them.
        case K::Object:
            return type.AssignedName() ? ClassInSource(TargetLanguage::VisualBasic, *type.AssignedName()) : "Object";
        case K::Array:
            if (config.ExplicitDeserialization()) return "IList(Of " + elementName() + ")";
            return elementName() + "()";
        case K::Dictionary: return "Dictionary(Of String, " + elementName() + ")";
    }
    throw platform::NotSupportedException("Unsupported json type");
}

void VisualBasicCodeWriter::WriteFileStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const {
    WriteFileHeader(sw, "' ");
    sw.WriteLine();
    sw.WriteLine("Imports System");
    sw.WriteLine("Imports System.Collections.Generic");
    if (ShouldApplyNoRenamingAttribute(config) || ShouldApplyNoPruneAttribute(config))
        sw.WriteLine("Imports System.Reflection");
    if (config.UsePascalCase()) sw.WriteLine("Imports Newtonsoft.Json");
    sw.WriteLine("Imports Newtonsoft.Json.Linq");
    if (config.SecondaryNamespace() && config.HasSecondaryClasses() && !config.UseNestedClasses())
        sw.WriteLine("Imports {0}", config.SecondaryNamespace());
}

void VisualBasicCodeWriter::WriteFileEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink&) const {}

void VisualBasicCodeWriter::WriteNamespaceStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                                                bool root) const {
    sw.WriteLine();
    const std::optional<std::string>& ns = root && !config.UseNestedClasses() ? config.Namespace()
                                           : config.SecondaryNamespace()      ? config.SecondaryNamespace()
                                                                              : config.Namespace();
    sw.WriteLine("Namespace Global.{0}", ns);
    sw.WriteLine();
}

void VisualBasicCodeWriter::WriteNamespaceEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink& sw,
                                              bool) const {
    sw.WriteLine("End Namespace");
}

void VisualBasicCodeWriter::WriteClassMembers(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                                              const JsonType& type, const std::string& prefix) const {
    if (!type.Fields()) return;
    for (const FieldInfo& field : *type.Fields()) {
        if (config.UsePascalCase() || config.ExamplesInDocumentation()) sw.WriteLine();
        if (config.ExamplesInDocumentation()) {
            sw.WriteLine(std::string_view(prefix + "''' <summary>"));
            sw.WriteLine(std::string_view(prefix + "''' Examples: " + field.GetExamplesText()));
            sw.WriteLine(std::string_view(prefix + "''' </summary>"));
        }
        // The JSON name lands inside a string literal, so it is written as one.
        if (config.UsePascalCase())
            sw.WriteLine(prefix + "<JsonProperty(\"{0}\")>", EscapeVisualBasicStringLiteral(field.JsonMemberName()));
        const std::string typeName = field.Type()->GetTypeName();
        // Keys that are keywords are written as escaped identifiers ("[Dim]").
        const std::string member = MemberInSource(TargetLanguage::VisualBasic, field.MemberName());
        if (config.UseProperties())
            sw.WriteLine(prefix + "Public Property {1} As {0}", typeName, member);
        else
            sw.WriteLine(prefix + "Public {1} As {0}", typeName, member);
    }
}

void VisualBasicCodeWriter::WriteClass(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                                       const JsonType& type) const {
    const char* visibility = config.InternalVisibility() ? "Friend" : "Public";
    const std::string name = ClassInSource(TargetLanguage::VisualBasic, type.AssignedName().value_or(std::string()));
    const std::string mainClass = ClassInSource(TargetLanguage::VisualBasic, config.MainClass().value_or(std::string()));
    if (!config.UseNestedClasses()) {
        if (ShouldApplyNoRenamingAttribute(config))
            sw.WriteLine(std::string_view(std::string("    ") + NoRenameAttribute));
        if (ShouldApplyNoPruneAttribute(config)) sw.WriteLine(std::string_view(std::string("    ") + NoPruneAttribute));
        sw.WriteLine("    {0} Class {1} ", visibility, name);
        WriteClassMembers(config, sw, type, "        ");
    } else {
        sw.WriteLine("    {0} Partial Class {1} ", visibility, mainClass);
        if (!type.IsRoot()) {
            if (ShouldApplyNoRenamingAttribute(config))
                sw.WriteLine(std::string_view(std::string("        ") + NoRenameAttribute));
            if (ShouldApplyNoPruneAttribute(config))
                sw.WriteLine(std::string_view(std::string("        ") + NoPruneAttribute));
            sw.WriteLine("        {0} Class {1} ", visibility, name);
        }
        WriteClassMembers(config, sw, type, type.IsRoot() ? "        " : "            ");
        if (!type.IsRoot()) sw.WriteLine("        End Class");
    }
    sw.WriteLine("    End Class");
    sw.WriteLine();
}

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
