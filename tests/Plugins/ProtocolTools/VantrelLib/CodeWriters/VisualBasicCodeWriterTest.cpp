// The Visual Basic writer's text for each option and its edge cases, by direct calls on
// inferred classes. No Visual Basic compiler runs on this platform, so the text is the check.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/WriterTestSupport.h"

namespace {

using namespace writertest;
using platform::text::TextSink;
using Quorvel::JsonClassGenerator::JsonTypeEnum;
using Quorvel::JsonClassGenerator::CodeWriters::VisualBasicCodeWriter;

// Inferred as Address, Tag, Root (in that order; nested class names differ).
const char* const kPerson = R"({"name":"Ann","age":null,"address":{"city":"Rome"},"tags":[{"t":"a"}]})";

// Switches for one run, all off by default, so a table entry states just what differs from the
// plain output. Run copies them to the generator; explicitReading alone is applied after
// inference.
struct Options {
    bool pascal = false, properties = false, internal = false, obfuscation = false, explicitReading = false,
         nested = false, examples = false;
    std::optional<std::string> secondary = std::nullopt;
};

// Builds an Options value inside a table initialiser. The parameter is a plain function pointer,
// so the lambdas passed here cannot capture anything.
Options With(void (*set)(Options&)) {
    Options o;
    set(o);
    return o;
}

class VisualBasicWriter : public ::testing::Test {
protected:
    // Options go in before inference because they affect its result: with nested set, the class
    // for address is Root_Address instead of Address. The returned list belongs with the current
    // gen, so use it before the next Run replaces that object.
    const std::vector<JsonTypePtr>& Run(const std::string& sample, const Options& o) {
        gen = std::make_unique<JsonClassGenerator>();
        gen->CodeWriter(writer);
        gen->UsePascalCase(o.pascal);
        gen->UseProperties(o.properties);
        gen->InternalVisibility(o.internal);
        gen->ApplyObfuscationAttributes(o.obfuscation);
        gen->UseNestedClasses(o.nested);
        gen->ExamplesInDocumentation(o.examples);
        gen->SecondaryNamespace(o.secondary);
        const auto& types = Infer(*gen, sample);
        // The run refuses explicit reading for this writer; the writer still reads the option.
        gen->ExplicitDeserialization(o.explicitReading);
        return types;
    }
    // The class at `index` of the inferred list.
    std::string Class(const std::string& sample, size_t index, const Options& o = {}) {
        // Run must come before Render, since it replaces the generator that the lambda
        // dereferences. An index beyond the inferred list throws from at() instead of rendering a
        // wrong class.
        const auto& types = Run(sample, o);
        return Render([&](TextSink& sw) { writer->WriteClass(*gen, sw, *types.at(index)); });
    }
    // The sample matters even though no class is rendered: the import of the secondary namespace
    // depends on which classes were inferred, so kPerson and {"a":1} give different headers under
    // the same options.
    std::string FileStart(const std::string& sample, const Options& o) {
        Run(sample, o);
        return Render([&](TextSink& sw) { writer->WriteFileStart(*gen, sw); });
    }

    // One writer serves all runs of a test while gen is replaced, so expected texts rely on the
    // writer carrying nothing over from one run to the next.
    std::shared_ptr<VisualBasicCodeWriter> writer = std::make_shared<VisualBasicCodeWriter>();
    // A run needs a generator object of its own.
    std::unique_ptr<JsonClassGenerator> gen = std::make_unique<JsonClassGenerator>();
};

TEST_F(VisualBasicWriter, IdentityAndFileEnd) {
    EXPECT_EQ(writer->FileExtension(), ".vb");
    EXPECT_EQ(writer->DisplayName(), "Visual Basic .NET");
    EXPECT_EQ(Render([&](TextSink& sw) { writer->WriteFileEnd(*gen, sw); }), "");
}

TEST_F(VisualBasicWriter, TypeNamesOfEveryKind) {
    // The types inferred further down are asked for their names without a writer argument, so the
    // generator itself must know the writer.
    gen->CodeWriter(writer);
    const std::pair<JsonTypeEnum, const char*> cases[] = {
        {JsonTypeEnum::Anything, "Object"},
        {JsonTypeEnum::NullableSomething, "Object"},
        {JsonTypeEnum::NonConstrained, "Object"},
        {JsonTypeEnum::String, "String"},
        {JsonTypeEnum::Boolean, "Boolean"},
        {JsonTypeEnum::Integer, "Integer"},
        {JsonTypeEnum::Long, "Long"},
        {JsonTypeEnum::Float, "Double"},
        {JsonTypeEnum::Date, "DateTime"},
        {JsonTypeEnum::NullableInteger, "Integer?"},
        {JsonTypeEnum::NullableLong, "Long?"},
        {JsonTypeEnum::NullableFloat, "Double?"},
        {JsonTypeEnum::NullableBoolean, "Boolean?"},
        {JsonTypeEnum::NullableDate, "DateTime?"},
    };
    // Object and String are reference types and take no question mark; the nullable value kinds
    // do. The kind's number is printed because several kinds share the name Object.
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(writer->GetTypeName(*JsonType::Create(*gen, kind), *gen), name) << static_cast<int>(kind);

    // The list ends with the root, so back() is the class that holds these four members. Both o
    // and os contain objects of the same shape, yet they must get two distinct class names, O and
    // Root_O.
    const auto& types = Infer(*gen, R"({"grid":[[1,2]],"o":{"x":1},"os":[{"x":1}],"cells":[[{"v":1}]]})");
    const auto& root = *types.back()->Fields();
    EXPECT_EQ(root[0].Type()->GetTypeName(), "Integer()()");
    EXPECT_EQ(root[1].Type()->GetTypeName(), "O");
    EXPECT_EQ(root[2].Type()->GetTypeName(), "Root_O()");
    // The objects inside an array of arrays get no class: the most general type holds them.
    EXPECT_EQ(root[3].Type()->GetTypeName(), "Object()()");
    // Names are worked out at the time of the call from the generator's current options, so the
    // types already inferred switch from Integer()() to IList(Of IList(Of Integer)) without a new
    // run.
    gen->ExplicitDeserialization(true);
    EXPECT_EQ(root[0].Type()->GetTypeName(), "IList(Of IList(Of Integer))");
    EXPECT_EQ(root[2].Type()->GetTypeName(), "IList(Of Root_O)");

    // The message is compared as well as the exception type, hence the try block. FAIL is reached
    // when nothing is thrown, so a silent return cannot pass.
    try {
        writer->GetTypeName(*JsonType::Create(*gen, static_cast<JsonTypeEnum>(99)), *gen);
        FAIL() << "no error";
    } catch (const platform::NotSupportedException& e) {
        EXPECT_EQ(e.Message(), "Unsupported json type");
    }
}

TEST_F(VisualBasicWriter, ImportLinesFollowTheOptions) {
    // These lines open the file under every option; the cases list just what follows them, in the
    // order written.
    const std::string head = "' Generator by Ledgerfold\n\nImports System\nImports System.Collections.Generic\n";
    struct Case {
        const char* label;
        const char* sample;
        Options options;
        std::string imports;
    } cases[] = {
        {"defaults", kPerson, {}, "Imports Newtonsoft.Json.Linq\n"},
        {"pascal case", kPerson, With([](Options& o) { o.pascal = true; }),
         "Imports Newtonsoft.Json\nImports Newtonsoft.Json.Linq\n"},
        {"obfuscation: no-rename", kPerson, With([](Options& o) { o.obfuscation = true; }),
         "Imports System.Reflection\nImports Newtonsoft.Json.Linq\n"},
        {"obfuscation with pascal case: neither attribute", kPerson,
         With([](Options& o) { o.obfuscation = o.pascal = true; }),
         "Imports Newtonsoft.Json\nImports Newtonsoft.Json.Linq\n"},
        {"obfuscation with pascal case and properties: no-prune", kPerson,
         With([](Options& o) { o.obfuscation = o.pascal = o.properties = true; }),
         "Imports System.Reflection\nImports Newtonsoft.Json\nImports Newtonsoft.Json.Linq\n"},
        {"obfuscation with explicit reading", kPerson,
         With([](Options& o) { o.obfuscation = o.properties = o.explicitReading = true; }),
         "Imports Newtonsoft.Json.Linq\n"},
        {"secondary namespace with secondary classes", kPerson, With([](Options& o) { o.secondary = "Data"; }),
         "Imports Newtonsoft.Json.Linq\nImports Data\n"},
        {"secondary namespace, one class only", R"({"a":1})", With([](Options& o) { o.secondary = "Data"; }),
         "Imports Newtonsoft.Json.Linq\n"},
        {"secondary namespace with nested classes", kPerson,
         With([](Options& o) { o.secondary = "Data", o.nested = true; }), "Imports Newtonsoft.Json.Linq\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileStart(c.sample, c.options), head + c.imports) << c.label;
}

// The secondary name is used when it is set and the class is not the root or classes are nested;
// otherwise the main one is. With Demo and Data, a flat root goes to Demo, a flat non-root class
// to Data, and a nested root to Data. The Global prefix keeps Visual Basic from placing the block
// beneath the project's root namespace.
TEST_F(VisualBasicWriter, NamespaceBlocks) {
    struct Case {
        std::optional<std::string> ns, secondary;
        bool nested, root;
        const char* name;
    } cases[] = {
        {"Demo", std::nullopt, false, true, "Demo"}, {"Demo", std::nullopt, false, false, "Demo"},
        {"Demo", "Data", false, true, "Demo"},       {"Demo", "Data", false, false, "Data"},
        {"Demo", "Data", true, true, "Data"},        {"Demo", std::nullopt, true, true, "Demo"},
    };
    // One generator serves all the cases, so all three settings are assigned every time; an empty
    // optional clears the name left by the previous case.
    for (const Case& c : cases) {
        gen->Namespace(c.ns);
        gen->SecondaryNamespace(c.secondary);
        gen->UseNestedClasses(c.nested);
        EXPECT_EQ(Render([&](TextSink& sw) { writer->WriteNamespaceStart(*gen, sw, c.root); }),
                  std::string("\nNamespace Global.") + c.name + "\n\n");
        EXPECT_EQ(Render([&](TextSink& sw) { writer->WriteNamespaceEnd(*gen, sw, c.root); }), "End Namespace\n");
    }
}

// Texts are compared exactly, including the space after the class name and the blank line before a
// member that has an attribute or a summary. In nested mode a non-root class is wrapped in its own
// Partial part of Root, which the compiler joins into one class; attributes go on the inner class
// and not on the wrapper or the nested root. Visual Basic ignores case, so a nested type Address
// would clash with the field address, while Root_Address does not.
TEST_F(VisualBasicWriter, ClassesForEachOption) {
    // Written without indentation because its depth varies: four spaces before a flat class, eight
    // before a nested one.
    const char* const rename = "<Obfuscation(Feature:=\"renaming\", Exclude:=true)>\n";
    // Comes after the renaming attribute, and just when members are properties.
    const char* const prune = "<Obfuscation(Feature:=\"trigger\", Exclude:=false)>\n";
    struct Case {
        const char* label;
        const char* sample;
        // Position in the inferred list, where the root is last: for kPerson 0 is Address, 1 is
        // Tag and 2 is Root. A sample with a single class has its root at 0.
        size_t index;
        Options options;
        std::string text;
    } cases[] = {
        {"defaults",
         kPerson,
         2,
         {},
         "    Public Class Root \n        Public name As String\n        Public age As Object\n"
         "        Public address As Address\n        Public tags As Tag()\n    End Class\n\n"},
        {"properties", kPerson, 0, With([](Options& o) { o.properties = true; }),
         "    Public Class Address \n        Public Property city As String\n    End Class\n\n"},
        {"internal visibility", kPerson, 0, With([](Options& o) { o.internal = true; }),
         "    Friend Class Address \n        Public city As String\n    End Class\n\n"},
        {"pascal case", R"({"first_name":"x","id":1})", 0, With([](Options& o) { o.pascal = true; }),
         "    Public Class Root \n\n        <JsonProperty(\"first_name\")>\n        Public FirstName As String\n\n"
         "        <JsonProperty(\"id\")>\n        Public Id As Integer\n    End Class\n\n"},
        {"examples", R"([{"n":1},{"n":null},{"n":2}])", 0, With([](Options& o) { o.examples = true; }),
         "    Public Class Root \n\n        ''' <summary>\n        ''' Examples: null, 1, 2\n"
         "        ''' </summary>\n        Public n As Integer?\n    End Class\n\n"},
        {"obfuscation", kPerson, 0, With([](Options& o) { o.obfuscation = true; }),
         std::string("    ") + rename + "    Public Class Address \n        Public city As String\n    End Class\n\n"},
        {"obfuscation with properties", kPerson, 0, With([](Options& o) { o.obfuscation = o.properties = true; }),
         std::string("    ") + rename + "    " + prune +
             "    Public Class Address \n        Public Property city As String\n    End Class\n\n"},
        {"nested class", kPerson, 0, With([](Options& o) { o.nested = true; }),
         "    Public Partial Class Root \n        Public Class Root_Address \n            Public city As String\n"
         "        End Class\n    End Class\n\n"},
        {"nested class with attributes", kPerson, 1,
         With([](Options& o) { o.nested = o.obfuscation = o.properties = o.internal = true; }),
         std::string("    Friend Partial Class Root \n        ") + rename + "        " + prune +
             "        Friend Class Tag \n            Public Property t As String\n        End Class\n    End Class\n\n"},
        {"nested root", kPerson, 2, With([](Options& o) { o.nested = o.obfuscation = true; }),
         "    Public Partial Class Root \n        Public name As String\n        Public age As Object\n"
         "        Public address As Root_Address\n        Public tags As Tag()\n    End Class\n\n"},
        {"no members", "{}", 0, {}, "    Public Class Root \n    End Class\n\n"},
        {"no members, nested", R"({"e":{}})", 0, With([](Options& o) { o.nested = true; }),
         "    Public Partial Class Root \n        Public Class Root_E \n        End Class\n    End Class\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Class(c.sample, c.index, c.options), c.text) << c.label;
}

// The JSON name in the attribute is a Visual Basic string literal of the same text.
TEST_F(VisualBasicWriter, JsonNamesAreWrittenAsStringLiterals) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("name")", R"("name")"},
        {R"("a\"b")", R"("a""b")"},
        {R"("\u201cq\u201d")", "\"\u201c\u201cq\u201d\u201d\""},
        {R"("a\nb")", R"("a" & ChrW(10) & "b")"},
        {R"("\t")", R"("" & ChrW(9) & "")"},
        {R"("x\u007fy\u0085z")", R"("x" & ChrW(127) & "y" & ChrW(133) & "z")"},
        {R"("\u2028\u2029")", R"("" & ChrW(8232) & "" & ChrW(8233) & "")"},
        {R"("caf\u00e9 \ud83d\ude00 {0}")", "\"caf\u00e9 \U0001F600 {0}\""},
    };
    for (const auto& [key, literal] : cases) {
        // Pascal case is switched on because it makes the writer emit the JsonProperty attribute.
        // The key brings its own quotes, so the sample is an object with that one member.
        const std::string text = Class(std::string("{") + key + ":1}", 0, With([](Options& o) { o.pascal = true; }));
        std::istringstream lines(text);
        std::string line, attribute;
        // Reading line by line also guards against a raw line feed in the literal: it would cut
        // the attribute in two and the comparison would fail. If no attribute is found, the string
        // stays empty and fails as well.
        while (std::getline(lines, line))
            if (line.find("<JsonProperty(") != std::string::npos) attribute = line;
        EXPECT_EQ(attribute, std::string("        <JsonProperty(") + literal + ")>") << key;
    }
}

}  // namespace
