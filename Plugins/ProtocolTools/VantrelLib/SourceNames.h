#pragma once
// Where the names of a sample meet the rules of the target languages. Class inference asks it
// for class and member names and the writers ask it how a name is spelled in source, so that
// a key that is a keyword, begins with a digit or clashes with a name of the generated code
// still gives code that compiles, and every writer follows the same rules.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/IJsonClassGeneratorConfig.h"

namespace Quorvel::JsonClassGenerator {

class FieldInfo;

enum class TargetLanguage { CSharp, VisualBasic, TypeScript, Other };

// The language of the run's writer (Other for a writer of no known language).
TargetLanguage LanguageOf(const IJsonClassGeneratorConfig& config);

bool IsCSharpKeyword(std::string_view name);
// Visual Basic's reserved words, compared without regard to case as the language does.
bool IsVisualBasicKeyword(std::string_view name);
// An ECMAScript IdentifierName: what a TypeScript member may be named without quotes.
bool IsTypeScriptIdentifierName(std::string_view name);

// A member name as written in source: a C# keyword with "@", a Visual Basic keyword in
// brackets, a TypeScript name that is no identifier as a string literal. Every other name,
// and every name of another language, is written as it is.
std::string MemberInSource(TargetLanguage language, std::string_view name);
// A class name as written in source (only Visual Basic's keywords need brackets: class names
// are title-cased, and no keyword of the other languages starts with a capital).
std::string ClassInSource(TargetLanguage language, std::string_view name);

// `name` with "_" in front when it is empty, "_" alone, or begins with a digit.
std::string WithIdentifierStart(std::string name);
// A type that the run's generated code refers to by its simple name, which a class of that
// name would hide; in TypeScript without a module (no namespace, not exported) also a generic
// type or type alias of the standard library, with which an interface cannot merge.
bool IsReservedClassName(const IJsonClassGeneratorConfig& config, std::string_view name);

// The member name of one key: the key itself, or under Pascal casing its title-cased form
// with an identifier start.
std::string MemberNameOf(std::string_view key, bool usePascalCase);

struct MemberKey {
    std::string_view key;
    bool cached = false;  // the type's MustCache: the properties form keeps it in a private field
};

// The member names of one class, in key order: MemberNameOf each key, then made free in the
// class. A C# member never takes its class's name (a trailing "_") nor a name that the
// generated class uses itself (factory members, the explicit mode's token field and cache
// fields, the classes its code calls); a name already given in the class takes 2, 3, ...,
// compared ignoring case under Pascal casing and exactly otherwise.
std::vector<std::string> MemberNames(const IJsonClassGeneratorConfig& config, std::string_view className,
                                     std::span<const MemberKey> members);

// The private cache fields of the explicit properties form, one per field ("" where its type
// is not cached): "_" and the member name with its first unit lower-cased, with 2, 3, ... where
// a member, an earlier cache field or a name of the generated class has it already.
std::vector<std::string> CacheFieldNames(std::string_view className, const std::vector<FieldInfo>& fields);

}  // namespace Quorvel::JsonClassGenerator
