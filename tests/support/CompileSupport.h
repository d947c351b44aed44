#pragma once
// Generated C# through a real compiler: run the generator into a folder, put the usual
// imports in front of files without a namespace (as a project using them would), and compile
// everything with mcs against Newtonsoft.Json, the engine stub and the reading class.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unicode/uchar.h>

#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/text/Unicode.h"
#include "tests/support/Mono.h"

namespace Quorvel::JsonClassGenerator {

struct CSharpOptions {
    bool properties = false;
    bool internal = false;
    bool explicitMode = false;
    bool pascalCase = false;
    bool nested = false;
    bool obfuscation = false;
    bool nullable = false;
    bool examples = false;
    bool singleFile = false;
    int namespaces = 0;  // 0: none, 1: Namespace, 2: Namespace and SecondaryNamespace

    std::string Describe() const {
        std::string d;
        auto add = [&](bool on, const char* name) {
            if (on) d += std::string(d.empty() ? "" : " ") + name;
        };
        add(properties, "properties");
        add(internal, "internal");
        add(explicitMode, "explicit");
        add(pascalCase, "pascal-case");
        add(nested, "nested");
        add(obfuscation, "obfuscation");
        add(nullable, "nullable");
        add(examples, "examples");
        add(singleFile, "single-file");
        add(namespaces >= 1, "namespace");
        add(namespaces >= 2, "secondary-namespace");
        return d.empty() ? "defaults" : d;
    }

    void Apply(JsonClassGenerator& g) const {
        g.UseProperties(properties);
        g.InternalVisibility(internal);
        g.ExplicitDeserialization(explicitMode);
        g.UsePascalCase(pascalCase);
        g.UseNestedClasses(nested);
        g.ApplyObfuscationAttributes(obfuscation);
        g.AlwaysUseNullableValues(nullable);
        g.ExamplesInDocumentation(examples);
        g.SingleFile(singleFile);
        if (namespaces >= 1) g.Namespace("Demo.App");
        if (namespaces >= 2) g.SecondaryNamespace("Demo.App.Secondary");
    }
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// mcs knows the letters of Unicode 6 only; a later one is no letter to it (CS1056).
inline bool KnownToMcs(char16_t c) {
    UVersionInfo age;
    u_charAge(c, age);
    return age[0] <= 6;
}

// As mcs reads it: a keyword is written with "@", so only the letters matter.
inline bool IsCSharpIdentifier(const std::string& name) {
    const std::u16string units = platform::text::ToUtf16(name);
    if (units.empty()) return false;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        const bool ok = c == u'_' || (i == 0 ? platform::text::IsLetter(c) : platform::text::IsLetterOrDigit(c));
        if (!ok || !KnownToMcs(c)) return false;
    }
    return true;
}

// The keys of every class allow the output to compile: each member name is an identifier and
// no keyword, unique within its class ignoring case, not the name of its own class, and not
// one of the names the writer gives a class itself. When the secondary namespace is imported
// beside System, a class named like a common System type is ambiguous where it is used.
inline bool MemberNamesCompile(const JsonClassGenerator& g) {
    static const std::set<std::string> reserved = {"CreateFromJSON", "SaveToString", "__jobject"};
    static const std::set<std::string> systemTypes = {
        "Object",   "String",   "Type",     "Array",    "Attribute", "Exception",  "Action",   "Random",      "Version",
        "Guid",     "Uri",      "Buffer",   "Tuple",    "Math",      "Convert",    "Console",  "Environment", "Enum",
        "Delegate", "Func",     "Nullable", "Comparer", "List",      "Dictionary", "Queue",    "Stack",       "HashSet",
        "Single",   "Double",   "Decimal",  "Char",     "Byte",      "Boolean",    "DateTime", "TimeSpan",    "Activator",
        "Lazy",     "Progress", "Index",    "Range",    "Half"};
    for (const JsonTypePtr& type : *g.Types()) {
        if (g.SecondaryNamespace() && !g.UseNestedClasses() && systemTypes.contains(type->AssignedName().value_or("")))
            return false;
        std::vector<std::string> seen;
        for (const FieldInfo& field : *type->Fields()) {
            const std::string& name = field.MemberName();
            if (!IsCSharpIdentifier(name) || reserved.contains(name)) return false;
            if (name == type->AssignedName().value_or("")) return false;
            for (const std::string& other : seen)
                if (platform::text::EqualsOrdinalIgnoreCase(other, name)) return false;
            seen.push_back(name);
        }
    }
    return true;
}

inline const char* const kUsualImports =
    "using System;\nusing System.Collections.Generic;\nusing System.Reflection;\nusing UnityEngine;\n"
    "using Newtonsoft.Json;\nusing Newtonsoft.Json.Linq;\nusing Vantrel;\n";

// Compiles the .cs files under `folder` (the reading class from the source tree when the run
// wrote none) together with the engine stub and `extra` sources.
inline testsupport::CSharpCompileResult CompileGenerated(const testsupport::MonoToolchain& mono,
                                                         const std::filesystem::path& folder, bool withNamespace,
                                                         const std::filesystem::path& buildFolder,
                                                         std::vector<testsupport::CSharpSource> extra = {},
                                                         bool exe = false) {
    testsupport::CSharpBuild build;
    build.kind = exe ? testsupport::CSharpBuild::Kind::Exe : testsupport::CSharpBuild::Kind::Library;
    build.assemblyName = "Generated";
    build.engineStub = true;
    bool helper = false;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".cs") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int n = 0;
    for (const auto& file : files) {
        if (file.filename() == "JsonClassHelper.cs") {
            helper = true;
            build.sources.push_back(testsupport::CSharpSource::File(file));
        } else if (withNamespace) {
            build.sources.push_back(testsupport::CSharpSource::File(file));
        } else {
            std::string text = ReadText(file);
            if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
            build.sources.push_back(
                testsupport::CSharpSource::Text("Imported" + std::to_string(n++) + ".cs", kUsualImports + text));
        }
    }
    if (!helper)
        build.sources.push_back(testsupport::CSharpSource::File(std::filesystem::path(AOT_SOURCE_DIR) /
                                                                "Plugins/ProtocolTools/VantrelLib/JsonClassHelper.cs"));
    for (auto& source : extra) build.sources.push_back(std::move(source));
    return mono.Compile(build, buildFolder);
}

}  // namespace Quorvel::JsonClassGenerator
