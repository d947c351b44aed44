#include "Plugins/ProtocolTools/VantrelLib/SourceNames.h"

#include <algorithm>
#include <iterator>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/text/Unicode.h"

namespace Quorvel::JsonClassGenerator {

namespace {

// clang-format off
constexpr std::string_view kCSharpKeywords[] = {
    "abstract", "as",       "base",     "bool",      "break",     "byte",     "case",       "catch",    "char",
    "checked",  "class",    "const",    "continue",  "decimal",   "default",  "delegate",   "do",       "double",
    "else",     "enum",     "event",    "explicit",  "extern",    "false",    "finally",    "fixed",    "float",
    "for",      "foreach",  "goto",     "if",        "implicit",  "in",       "int",        "interface", "internal",
    "is",       "lock",     "long",     "namespace", "new",       "null",     "object",     "operator", "out",
    "override", "params",   "private",  "protected", "public",    "readonly", "ref",        "return",   "sbyte",
    "sealed",   "short",    "sizeof",   "stackalloc", "static",   "string",   "struct",     "switch",   "this",
    "throw",    "true",     "try",      "typeof",    "uint",      "ulong",    "unchecked",  "unsafe",   "ushort",
    "using",    "virtual",  "void",     "volatile",  "while"};

constexpr std::string_view kVisualBasicKeywords[] = {
    "AddHandler", "AddressOf", "Alias",     "And",          "AndAlso",     "As",          "Boolean",
    "ByRef",      "Byte",      "ByVal",     "Call",         "Case",        "Catch",       "CBool",
    "CByte",      "CChar",     "CDate",     "CDbl",         "CDec",        "Char",        "CInt",
    "Class",      "CLng",      "CObj",      "Const",        "Continue",    "CSByte",      "CShort",
    "CSng",       "CStr",      "CType",     "CUInt",        "CULng",       "CUShort",     "Date",
    "Decimal",    "Declare",   "Default",   "Delegate",     "Dim",         "DirectCast",  "Do",
    "Double",     "Each",      "Else",      "ElseIf",       "End",         "EndIf",       "Enum",
    "Erase",      "Error",     "Event",     "Exit",         "False",       "Finally",     "For",
    "Friend",     "Function",  "Get",       "GetType",      "GetXMLNamespace", "Global",  "GoSub",
    "GoTo",       "Handles",   "If",        "Implements",   "Imports",     "In",          "Inherits",
    "Integer",    "Interface", "Is",        "IsNot",        "Let",         "Lib",         "Like",
    "Long",       "Loop",      "Me",        "Mod",          "Module",      "MustInherit", "MustOverride",
    "MyBase",     "MyClass",   "Namespace", "Narrowing",    "New",         "Next",        "Not",
    "Nothing",    "NotInheritable", "NotOverridable", "Object", "Of",      "On",          "Operator",
    "Option",     "Optional",  "Or",        "OrElse",       "Overloads",   "Overridable", "Overrides",
    "ParamArray", "Partial",   "Private",   "Property",     "Protected",   "Public",      "RaiseEvent",
    "ReadOnly",   "ReDim",     "REM",       "RemoveHandler", "Resume",     "Return",      "SByte",
    "Select",     "Set",       "Shadows",   "Shared",       "Short",       "Single",      "Static",
    "Step",       "Stop",      "String",    "Structure",    "Sub",         "SyncLock",    "Then",
    "Throw",      "To",        "True",      "Try",          "TryCast",     "TypeOf",      "UInteger",
    "ULong",      "UShort",    "Using",     "Variant",      "Wend",        "When",        "While",
    "Widening",   "With",      "WithEvents", "WriteOnly",   "Xor"};
// clang-format on

// Types that the C# output names by their simple name: DateTime members, the token classes and
// reading class of explicit mode, the engine's serializer of the factory members, the attributes
// (a class of an attribute's name that is no attribute hides it), and the namespaces of the using
// lines and qualified names (a class beside a namespace of its name does not compile).
constexpr std::string_view kCSharpTypesUsed[] = {
    "DateTime",     "JObject",      "JValue",  "JToken",      "JArray", "JsonClassHelper", "JsonUtility",
    "Serializable", "JsonProperty", "Vantrel", "UnityEngine", "System", "Newtonsoft"};

// The generic types and type aliases of TypeScript's standard library up to ES2017.
constexpr std::string_view kTypeScriptGlobalTypes[] = {"Array",
                                                       "ArrayBufferLike",
                                                       "ArrayBufferView",
                                                       "ArrayIterator",
                                                       "ArrayLike",
                                                       "Awaited",
                                                       "BuiltinIteratorReturn",
                                                       "Capitalize",
                                                       "ClassAccessorDecoratorContext",
                                                       "ClassAccessorDecoratorResult",
                                                       "ClassAccessorDecoratorTarget",
                                                       "ClassDecorator",
                                                       "ClassDecoratorContext",
                                                       "ClassFieldDecoratorContext",
                                                       "ClassGetterDecoratorContext",
                                                       "ClassMemberDecoratorContext",
                                                       "ClassMethodDecoratorContext",
                                                       "ClassSetterDecoratorContext",
                                                       "ConcatArray",
                                                       "ConstructorParameters",
                                                       "DataView",
                                                       "DecoratorContext",
                                                       "DecoratorMetadata",
                                                       "DecoratorMetadataObject",
                                                       "Exclude",
                                                       "Extract",
                                                       "Float32Array",
                                                       "Float64Array",
                                                       "Generator",
                                                       "InstanceType",
                                                       "Int16Array",
                                                       "Int32Array",
                                                       "Int8Array",
                                                       "Iterable",
                                                       "IterableIterator",
                                                       "Iterator",
                                                       "IteratorObject",
                                                       "IteratorResult",
                                                       "IteratorReturnResult",
                                                       "IteratorYieldResult",
                                                       "Lowercase",
                                                       "Map",
                                                       "MapIterator",
                                                       "MethodDecorator",
                                                       "NoInfer",
                                                       "NonNullable",
                                                       "Omit",
                                                       "OmitThisParameter",
                                                       "ParameterDecorator",
                                                       "Parameters",
                                                       "Partial",
                                                       "Pick",
                                                       "Promise",
                                                       "PromiseConstructorLike",
                                                       "PromiseLike",
                                                       "PropertyDecorator",
                                                       "PropertyKey",
                                                       "ProxyHandler",
                                                       "Readonly",
                                                       "ReadonlyArray",
                                                       "ReadonlyMap",
                                                       "ReadonlySet",
                                                       "Record",
                                                       "Required",
                                                       "ReturnType",
                                                       "Set",
                                                       "SetIterator",
                                                       "StringIterator",
                                                       "ThisParameterType",
                                                       "ThisType",
                                                       "TypedPropertyDescriptor",
                                                       "Uint16Array",
                                                       "Uint32Array",
                                                       "Uint8Array",
                                                       "Uint8ClampedArray",
                                                       "Uncapitalize",
                                                       "Uppercase",
                                                       "WeakKey",
                                                       "WeakMap",
                                                       "WeakSet"};

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The names one C# class uses itself, which no member of it may take.
std::vector<std::string_view> CSharpNamesOfTheClass(const IJsonClassGeneratorConfig& config, std::string_view className) {
    std::vector<std::string_view> names = {"CreateFromJSON", "SaveToString", "JsonUtility"};
    if (config.ExplicitDeserialization()) {
        names.push_back("JsonClassHelper");
        // The root's text constructor calls JObject.Parse in its initializer.
        if (config.MainClass() && *config.MainClass() == className) names.push_back("JObject");
        if (config.UseProperties()) {
            names.push_back("__jobject");
            // The cache fields' attribute names System.Diagnostics from inside the class.
            names.push_back("System");
        }
    }
    return names;
}

std::string CacheFieldBase(std::string_view memberName) {
    std::u16string name = platform::text::ToUtf16(memberName);
    if (!name.empty()) name[0] = platform::text::ToLower(name[0]);
    return "_" + platform::text::ToUtf8(name);
}

}  // namespace

TargetLanguage LanguageOf(const IJsonClassGeneratorConfig& config) {
    const ICodeWriter* writer = config.CodeWriter().get();
    // No writer yet: the run will take the C# one.
    if (!writer || dynamic_cast<const CodeWriters::CSharpCodeWriter*>(writer)) return TargetLanguage::CSharp;
    if (dynamic_cast<const CodeWriters::VisualBasicCodeWriter*>(writer)) return TargetLanguage::VisualBasic;
    if (dynamic_cast<const CodeWriters::TypeScriptCodeWriter*>(writer)) return TargetLanguage::TypeScript;
    return TargetLanguage::Other;
}

bool IsCSharpKeyword(std::string_view name) {
    return std::find(std::begin(kCSharpKeywords), std::end(kCSharpKeywords), name) != std::end(kCSharpKeywords);
}

bool IsVisualBasicKeyword(std::string_view name) {
    return std::any_of(std::begin(kVisualBasicKeywords), std::end(kVisualBasicKeywords),
                       [&](std::string_view keyword) { return EqualsIgnoringAsciiCase(keyword, name); });
}

bool IsTypeScriptIdentifierName(std::string_view name) {
    const std::u16string units = platform::text::ToUtf16(name);
    if (units.empty()) return false;
    bool first = true;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        const bool ok =
            c == U'$' || c == U'_' ||
            (first ? platform::text::IsIdStart(c) : platform::text::IsIdContinue(c) || c == 0x200C || c == 0x200D);
        if (!ok) return false;
        first = false;
    }
    return true;
}

std::string MemberInSource(TargetLanguage language, std::string_view name) {
    switch (language) {
        case TargetLanguage::CSharp:
            if (IsCSharpKeyword(name)) return "@" + std::string(name);
            break;
        case TargetLanguage::VisualBasic:
            if (IsVisualBasicKeyword(name)) return "[" + std::string(name) + "]";
            break;
        case TargetLanguage::TypeScript:
            // A TypeScript string literal takes the same escapes as a C# one.
            if (!IsTypeScriptIdentifierName(name)) return "\"" + EscapeCSharpStringLiteral(name) + "\"";
            break;
        case TargetLanguage::Other: break;
    }
    return std::string(name);
}

std::string ClassInSource(TargetLanguage language, std::string_view name) {
    if (language == TargetLanguage::VisualBasic && IsVisualBasicKeyword(name)) return "[" + std::string(name) + "]";
    return std::string(name);
}

std::string WithIdentifierStart(std::string name) {
    const bool digit = !name.empty() && platform::text::IsDigit(platform::text::ToUtf16(name).front());
    if (name.empty() || name == "_" || digit) name.insert(0, "_");
    return name;
}

bool IsReservedClassName(const IJsonClassGeneratorConfig& config, std::string_view name) {
    switch (LanguageOf(config)) {
        case TargetLanguage::CSharp:
            return std::find(std::begin(kCSharpTypesUsed), std::end(kCSharpTypesUsed), name) !=
                   std::end(kCSharpTypesUsed);
        case TargetLanguage::VisualBasic: return EqualsIgnoringAsciiCase(name, "DateTime");
        case TargetLanguage::TypeScript: {
            if (name == "Date") return true;
            const bool globalScope = !config.Namespace() && config.InternalVisibility() && !config.SecondaryNamespace();
            return globalScope && std::find(std::begin(kTypeScriptGlobalTypes), std::end(kTypeScriptGlobalTypes), name) !=
                                      std::end(kTypeScriptGlobalTypes);
        }
        case TargetLanguage::Other: return false;
    }
    return false;
}

std::string MemberNameOf(std::string_view key, bool usePascalCase) {
    return usePascalCase ? WithIdentifierStart(JsonClassGenerator::ToTitleCase(key)) : std::string(key);
}

std::vector<std::string> MemberNames(const IJsonClassGeneratorConfig& config, std::string_view className,
                                     std::span<const MemberKey> members) {
    const TargetLanguage language = LanguageOf(config);
    const bool csharp = language == TargetLanguage::CSharp;
    const bool ignoreCase = config.UsePascalCase();
    const bool cacheFields = csharp && config.ExplicitDeserialization() && config.UseProperties();
    const std::vector<std::string_view> classNames =
        csharp ? CSharpNamesOfTheClass(config, className) : std::vector<std::string_view>{};

    std::vector<std::string> given;  // member names and, in the properties form, cache fields
    const auto taken = [&](const std::string& name) {
        if (csharp && name == className) return true;
        if (std::find(classNames.begin(), classNames.end(), name) != classNames.end()) return true;
        return std::any_of(given.begin(), given.end(), [&](const std::string& other) {
            return ignoreCase ? platform::text::EqualsOrdinalIgnoreCase(other, name) : other == name;
        });
    };

    std::vector<std::string> names;
    names.reserve(members.size());
    for (const MemberKey& member : members) {
        std::string base = MemberNameOf(member.key, config.UsePascalCase());
        if (csharp && base == className) base += "_";
        std::string name = base;
        for (int n = 2; taken(name); ++n) name = base + std::to_string(n);
        given.push_back(name);
        if (cacheFields && member.cached) given.push_back(CacheFieldBase(name));
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> CacheFieldNames(std::string_view className, const std::vector<FieldInfo>& fields) {
    std::vector<std::string> used = {std::string(className), "CreateFromJSON", "SaveToString", "JsonUtility",
                                     "JsonClassHelper",      "JObject",        "__jobject"};
    for (const FieldInfo& field : fields) used.push_back(field.MemberName());
    std::vector<std::string> names;
    names.reserve(fields.size());
    for (const FieldInfo& field : fields) {
        if (!field.Type()->MustCache()) {
            names.emplace_back();
            continue;
        }
        const std::string base = CacheFieldBase(field.MemberName());
        std::string name = base;
        for (int n = 2; std::find(used.begin(), used.end(), name) != used.end(); ++n) name = base + std::to_string(n);
        used.push_back(name);
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace Quorvel::JsonClassGenerator
