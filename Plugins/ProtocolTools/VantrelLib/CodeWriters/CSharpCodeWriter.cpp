#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"

#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "Plugins/ProtocolTools/VantrelLib/SourceNames.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/Unicode.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

using platform::text::TextSink;

namespace {

const char* Visibility(const IJsonClassGeneratorConfig& config) {
    return config.InternalVisibility() ? "internal" : "public";
}

// A "///" comment ends at any C# line terminator; JSON text may carry U+0085, U+2028 and
// U+2029 raw, so they are written as JSON escapes, which keeps the example valid JSON.
std::string CommentSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0; };
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == 0xC2 && next(1) == 0x85) {
            out += "\\u0085";
            i += 1;
        } else if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
            out += next(2) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Keys that are keywords are written as verbatim identifiers ("@private").
std::string Member(const FieldInfo& field) { return MemberInSource(TargetLanguage::CSharp, field.MemberName()); }

}  // namespace

std::string CSharpCodeWriter::GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig& config) const {
    switch (type.Type()) {
        case JsonTypeEnum::Anything:
        case JsonTypeEnum::NullableSomething:
        case JsonTypeEnum::NonConstrained: return "object";
        case JsonTypeEnum::String: return "string";
        case JsonTypeEnum::Boolean: return "bool";
        case JsonTypeEnum::Integer: return "int";
        case JsonTypeEnum::Long: return "long";
        // The reading class reads floating-point numbers as double, which does not convert
        // to float implicitly: explicit-mode members are double.
        case JsonTypeEnum::Float: return config.ExplicitDeserialization() ? "double" : "float";
        case JsonTypeEnum::Date: return "DateTime";
        case JsonTypeEnum::NullableInteger: return "int?";
        case JsonTypeEnum::NullableLong: return "long?";
        case JsonTypeEnum::NullableFloat: return "double?";
        case JsonTypeEnum::NullableBoolean: return "bool?";
        case JsonTypeEnum::NullableDate: return "DateTime?";
        // Objects inside arrays of arrays get no class; the most general type holds them.
        case JsonTypeEnum::Object: return type.AssignedName().value_or("object");
        case JsonTypeEnum::Array: {
            const std::string element = GetTypeName(*type.InternalType(), config);
            return config.ExplicitDeserialization() ? element + "[]" : "List<" + element + ">";
        }
        case JsonTypeEnum::Dictionary: return "Dictionary<string, " + GetTypeName(*type.InternalType(), config) + ">";
    }
    throw platform::NotSupportedException("Unsupported json type");
}

bool CSharpCodeWriter::ShouldApplyNoRenamingAttribute(const IJsonClassGeneratorConfig& config) {
    return config.ApplyObfuscationAttributes() && !config.ExplicitDeserialization() && !config.UsePascalCase();
}

bool CSharpCodeWriter::ShouldApplyNoPruneAttribute(const IJsonClassGeneratorConfig& config) {
    return config.ApplyObfuscationAttributes() && !config.ExplicitDeserialization() && config.UseProperties();
}

bool CSharpCodeWriter::WrapperInsideNamespace(const IJsonClassGeneratorConfig& config) {
    return config.UseNestedClasses() && config.UseNamespaces();
}

void CSharpCodeWriter::WriteSerializable(TextSink& sw) { sw.WriteLine("    [Serializable]"); }

void CSharpCodeWriter::WriteFunc(TextSink& sw, const std::string& className) {
    sw.WriteLine("        public static " + className +
                 " CreateFromJSON(string jsonString) { return JsonUtility.FromJson<" + className + ">(jsonString); }");
    sw.WriteLine("        public string SaveToString() { return JsonUtility.ToJson(this); }");
    sw.WriteLine();
}

void CSharpCodeWriter::WriteFileStart(const IJsonClassGeneratorConfig& config, TextSink& sw) const {
    if (config.UseNamespaces()) {
        for (const std::string& line : JsonClassGenerator::FileHeader()) sw.WriteLine("// " + line);
        sw.WriteLine();
        sw.WriteLine("using System;");
        sw.WriteLine("using System.Collections.Generic;");
        sw.WriteLine("using UnityEngine;");
        if (ShouldApplyNoPruneAttribute(config) || ShouldApplyNoRenamingAttribute(config))
            sw.WriteLine("using System.Reflection;");
        if (config.UsePascalCase() && !config.ExplicitDeserialization()) sw.WriteLine("using Newtonsoft.Json;");
        if (config.ExplicitDeserialization()) {
            sw.WriteLine("using Vantrel;");
            // The members name JObject, JValue, JArray and JToken.
            sw.WriteLine("using Newtonsoft.Json.Linq;");
        }
        if (config.SecondaryNamespace() && config.HasSecondaryClasses() && !config.UseNestedClasses())
            sw.WriteLine("using {0};", config.SecondaryNamespace());
    }
    if (config.UseNestedClasses() && !WrapperInsideNamespace(config)) {
        // With a file per class every file declares the wrapper, so each declares a part of it.
        const JsonType* fileClass = config.OutputClass();
        const bool holdsRoot = !fileClass || fileClass->IsRoot();
        if (holdsRoot) WriteSerializable(sw);
        sw.WriteLine(fileClass ? "    {0} partial class {1} " : "    {0} class {1} ", Visibility(config),
                     config.MainClass());
        sw.WriteLine("    {");
        if (holdsRoot) WriteFunc(sw, config.MainClass().value_or(std::string()));
    }
}

void CSharpCodeWriter::WriteFileEnd(const IJsonClassGeneratorConfig& config, TextSink& sw) const {
    if (config.UseNestedClasses() && !WrapperInsideNamespace(config)) sw.WriteLine("    }");
}

void CSharpCodeWriter::WriteNamespaceStart(const IJsonClassGeneratorConfig& config, TextSink& sw, bool root) const {
    sw.WriteLine();
    const std::optional<std::string>& name = root && !config.UseNestedClasses() ? config.Namespace()
                                             : config.SecondaryNamespace()      ? config.SecondaryNamespace()
                                                                                : config.Namespace();
    sw.WriteLine("namespace {0}", name);
    sw.WriteLine("{");
    sw.WriteLine();
    if (WrapperInsideNamespace(config)) {
        // The block that holds the root: the root's own block when the root has a block of its
        // own, else the one block of an output that holds the root.
        const JsonType* fileClass = config.OutputClass();
        const bool holdsRoot = config.SecondaryNamespace() ? root : !fileClass || fileClass->IsRoot();
        if (holdsRoot) WriteSerializable(sw);
        sw.WriteLine("    {0} partial class {1} ", Visibility(config), config.MainClass());
        sw.WriteLine("    {");
        if (holdsRoot) WriteFunc(sw, config.MainClass().value_or(std::string()));
    }
}

void CSharpCodeWriter::WriteNamespaceEnd(const IJsonClassGeneratorConfig& config, TextSink& sw, bool) const {
    if (WrapperInsideNamespace(config)) sw.WriteLine("    }");
    sw.WriteLine("}");
}

void CSharpCodeWriter::WriteClass(const IJsonClassGeneratorConfig& config, TextSink& sw, const JsonType& type) const {
    const std::string name = type.AssignedName().value_or(std::string());
    const bool nested = config.UseNestedClasses();
    if (!nested) {
        if (ShouldApplyNoRenamingAttribute(config)) sw.WriteLine("    " + std::string(NoRenameAttribute));
        if (ShouldApplyNoPruneAttribute(config)) sw.WriteLine("    " + std::string(NoPruneAttribute));
        WriteSerializable(sw);
        sw.WriteLine("    {0} class {1} ", Visibility(config), name);
        sw.WriteLine("    {");
        WriteFunc(sw, name);
    } else if (!type.IsRoot()) {
        if (ShouldApplyNoRenamingAttribute(config)) sw.WriteLine("        " + std::string(NoRenameAttribute));
        if (ShouldApplyNoPruneAttribute(config)) sw.WriteLine("        " + std::string(NoPruneAttribute));
        WriteSerializable(sw);
        sw.WriteLine("        {0} class {1} ", Visibility(config), name);
        sw.WriteLine("        {");
        WriteFunc(sw, name);
    }

    const std::string prefix = nested && !type.IsRoot() ? "            " : "        ";

    const bool pragma = config.InternalVisibility() && !config.UseProperties() && !config.ExplicitDeserialization();
    if (pragma) {
        sw.WriteLine("#pragma warning disable 0649");
        if (!config.UsePascalCase()) sw.WriteLine();
    }

    if (type.IsRoot() && config.ExplicitDeserialization())
        WriteStringConstructorExplicitDeserialization(config, sw, type, prefix);

    if (!config.ExplicitDeserialization())
        WriteClassMembers(config, sw, type, prefix);
    else if (config.UseProperties())
        WriteClassWithPropertiesExplicitDeserialization(sw, type, prefix);
    else
        WriteClassWithFieldsExplicitDeserialization(sw, type, prefix);

    if (pragma) {
        sw.WriteLine();
        sw.WriteLine("#pragma warning restore 0649");
        sw.WriteLine();
    }

    if (nested && !type.IsRoot())
        sw.WriteLine("        }");
    else if (!nested)
        sw.WriteLine("    }");
    sw.WriteLine();
}

void CSharpCodeWriter::WriteClassMembers(const IJsonClassGeneratorConfig& config, TextSink& sw, const JsonType& type,
                                         const std::string& prefix) const {
    if (!type.Fields()) return;
    for (const FieldInfo& field : *type.Fields()) {
        if (config.UsePascalCase() || config.ExamplesInDocumentation()) sw.WriteLine();
        if (config.ExamplesInDocumentation()) {
            sw.WriteLine(prefix + "/// <summary>");
            sw.WriteLine(prefix + "/// Examples: " + CommentSafe(field.GetExamplesText()));
            sw.WriteLine(prefix + "/// </summary>");
        }
        // The JSON name is written as a C# string literal, as in the reading expressions.
        if (config.UsePascalCase())
            sw.WriteLine(prefix + "[JsonProperty(\"{0}\")]", EscapeCSharpStringLiteral(field.JsonMemberName()));
        sw.WriteLine(prefix + "public {0} {1};", field.Type()->GetTypeName(), Member(field));
    }
}

void CSharpCodeWriter::WriteStringConstructorExplicitDeserialization(const IJsonClassGeneratorConfig& config,
                                                                     TextSink& sw, const JsonType& type,
                                                                     const std::string& prefix) const {
    sw.WriteLine();
    // Always "public", whatever the visibility of the class.
    sw.WriteLine(prefix + "public {1}(string json)", Visibility(config), type.AssignedName());
    sw.WriteLine(prefix + "    : this(JObject.Parse(json))");
    sw.WriteLine(prefix + "{");
    sw.WriteLine(prefix + "}");
    sw.WriteLine();
}

void CSharpCodeWriter::WriteClassWithPropertiesExplicitDeserialization(TextSink& sw, const JsonType& type,
                                                                       const std::string& prefix) const {
    sw.WriteLine(prefix + "private JObject __jobject;");
    sw.WriteLine(prefix + "public {0}(JObject obj)", type.AssignedName());
    sw.WriteLine(prefix + "{");
    sw.WriteLine(prefix + "    this.__jobject = obj;");
    sw.WriteLine(prefix + "}");
    sw.WriteLine();
    if (!type.Fields()) return;
    const std::vector<std::string> caches = CacheFieldNames(type.AssignedName().value_or(""), *type.Fields());
    for (size_t i = 0; i < type.Fields()->size(); ++i) {
        const FieldInfo& field = (*type.Fields())[i];
        const std::string typeName = field.Type()->GetTypeName();
        const std::string reader = field.GetGenerationCode("__jobject");
        if (field.Type()->MustCache()) {
            const std::string& cache = caches[i];
            sw.WriteLine(prefix +
                         "[System.Diagnostics.DebuggerBrowsable(System.Diagnostics.DebuggerBrowsableState.Never)]");
            sw.WriteLine(prefix + "private {0} {1};", typeName, cache);
            sw.WriteLine(prefix + "public {0} {1}", typeName, Member(field));
            sw.WriteLine(prefix + "{");
            sw.WriteLine(prefix + "    get");
            sw.WriteLine(prefix + "    {");
            sw.WriteLine(prefix + "        if ({0} == null)", cache);
            sw.WriteLine(prefix + "            {0} = {1};", cache, reader);
            sw.WriteLine(prefix + "        return {0};", cache);
        } else {
            sw.WriteLine(prefix + "public {0} {1}", typeName, Member(field));
            sw.WriteLine(prefix + "{");
            sw.WriteLine(prefix + "    get");
            sw.WriteLine(prefix + "    {");
            sw.WriteLine(prefix + "        return {0};", reader);
        }
        sw.WriteLine(prefix + "    }");
        sw.WriteLine(prefix + "}");
        sw.WriteLine();
    }
}

void CSharpCodeWriter::WriteClassWithFieldsExplicitDeserialization(TextSink& sw, const JsonType& type,
                                                                   const std::string& prefix) const {
    sw.WriteLine(prefix + "public {0}(JObject obj)", type.AssignedName());
    sw.WriteLine(prefix + "{");
    if (type.Fields())
        for (const FieldInfo& field : *type.Fields())
            sw.WriteLine(prefix + "    this.{0} = {1};", Member(field), field.GetGenerationCode("obj"));
    sw.WriteLine(prefix + "}");
    sw.WriteLine();
    if (type.Fields())
        for (const FieldInfo& field : *type.Fields())
            sw.WriteLine(prefix + "public readonly {0} {1};", field.Type()->GetTypeName(), Member(field));
}

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
