#include "apps/jsonclassgen/OptionChecks.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "Plugins/ProtocolTools/VantrelLib/SourceNames.h"
#include "platform/cli/CommandLine.h"
#include "platform/text/Unicode.h"

namespace jsonclassgen {

using platform::cli::UsageError;

bool IsIdentifier(const std::string& name) {
    const std::u16string units = platform::text::ToUtf16(name);
    if (units.empty()) return false;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool ok = unit == u'_' || platform::text::IsLetter(unit) || (i > 0 && platform::text::IsDigit(unit));
        if (!ok) return false;
    }
    return true;
}

namespace {

// Words that TypeScript refuses as the name of an interface: ECMAScript's reserved words and
// TypeScript's predefined type names.
constexpr std::string_view kTypeScriptReserved[] = {
    "any",     "boolean",  "break",  "case",      "catch",   "class",      "const",   "continue", "debugger",
    "default", "delete",   "do",     "else",      "enum",    "export",     "extends", "false",    "finally",
    "for",     "function", "if",     "import",    "in",      "instanceof", "never",   "new",      "null",
    "number",  "object",   "return", "string",    "super",   "switch",     "symbol",  "this",     "throw",
    "true",    "try",      "typeof", "undefined", "unknown", "var",        "void",    "while",    "with"};

bool IsKeywordOf(const std::string& lang, const std::string& name) {
    namespace gen = Quorvel::JsonClassGenerator;
    if (lang == "cs") return gen::IsCSharpKeyword(name);
    if (lang == "ts")
        return std::find(std::begin(kTypeScriptReserved), std::end(kTypeScriptReserved), name) !=
               std::end(kTypeScriptReserved);
    // Visual Basic writes a keyword in brackets; Java writes only the header.
    return false;
}

// Namespaces are identifiers joined by dots.
bool IsDottedIdentifier(const std::string& name) {
    size_t start = 0;
    for (;;) {
        const size_t dot = name.find('.', start);
        if (!IsIdentifier(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start))) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

void CheckNamespace(const char* option, const std::optional<std::string>& ns) {
    if (ns && !IsDottedIdentifier(*ns))
        throw UsageError(
            std::string(option) + " \"" + *ns +
            "\" is no namespace: identifiers joined by dots (letters, digits and \"_\", not led by a digit)");
}

}  // namespace

void CheckOptions(const OptionSet& options) {
    // The root class's name is written unchanged into the code and names its file.
    if (options.mainClass.empty()) throw UsageError("--main-class is empty: the root class needs a name");
    if (!IsIdentifier(options.mainClass))
        throw UsageError("--main-class \"" + options.mainClass +
                         "\" is no class name: a letter or \"_\", then letters, digits and \"_\"");
    if (IsKeywordOf(options.lang, options.mainClass))
        throw UsageError("--main-class \"" + options.mainClass + "\" is a keyword of --lang " + options.lang +
                         ": the root class needs another name");
    if (options.explicitMode && options.lang != "cs")
        throw UsageError(
            "--explicit works only with --lang cs: Explicit deserialization is obsolete and is only "
            "supported by the C# provider.");
    CheckNamespace("--namespace", options.ns);
    CheckNamespace("--secondary-namespace", options.secondaryNs);
}

}  // namespace jsonclassgen
