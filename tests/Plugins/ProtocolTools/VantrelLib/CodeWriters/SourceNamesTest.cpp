// Names from a sample that no compiler would take are mended the same way for every writer:
// keywords escaped, identifier starts, members and classes free of the names the generated
// code uses itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "Plugins/ProtocolTools/VantrelLib/SourceNames.h"
#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator {
namespace {

enum class Lang { CSharp, VisualBasic, TypeScript };

struct Options {
    bool pascal = false;
    bool explicitMode = false;
    bool properties = false;
    bool internal = false;
};

std::string Generate(Lang lang, const std::string& sample, Options o) {
    JsonClassGenerator::Init();
    JsonClassGenerator g;
    g.Example(sample);
    g.MainClass("Root");
    if (lang == Lang::VisualBasic) g.CodeWriter(std::make_shared<CodeWriters::VisualBasicCodeWriter>());
    if (lang == Lang::TypeScript) g.CodeWriter(std::make_shared<CodeWriters::TypeScriptCodeWriter>());
    g.UsePascalCase(o.pascal);
    g.ExplicitDeserialization(o.explicitMode);
    g.UseProperties(o.properties);
    g.InternalVisibility(o.internal);
    g.SingleFile(true);
    platform::text::StringTextSink sink;
    g.OutputStream(&sink);
    g.GenerateClasses();
    return sink.Text();
}

struct Case {
    const char* what;
    Lang lang;
    const char* sample;
    Options options;
    std::vector<std::string> lines;  // each appears as a whole line of the output
};

TEST(SourceNames, MendedWhereTheOutputWouldNotCompile) {
    const Case cases[] = {
        {"C# keyword with @, the key stays in the reading expression",
         Lang::CSharp,
         R"({"private":"x","class":1})",
         {.explicitMode = true},
         {"            this.@private = JsonClassHelper.ReadString(JsonClassHelper.GetJToken<JValue>(obj, \"private\"));",
          "        public readonly string @private;", "        public readonly int @class;"}},
        {"C# keyword in the normal mode", Lang::CSharp, R"({"private":"x"})", {}, {"        public string @private;"}},
        {"a Pascal-cased keyword is none",
         Lang::CSharp,
         R"({"private":"x"})",
         {.pascal = true},
         {"        [JsonProperty(\"private\")]", "        public string Private;"}},
        {"Pascal case: digit start and empty names take _",
         Lang::CSharp,
         R"({"2nd":1,"":2,"__":3})",
         {.pascal = true},
         {"        [JsonProperty(\"2nd\")]", "        public int _2nd;", "        public int _;",
          "        public int _2;"}},
        {"Pascal case: the class's own name takes _",
         Lang::CSharp,
         R"({"root":1})",
         {.pascal = true},
         {"        [JsonProperty(\"root\")]", "        public int Root_;"}},
        {"the class's own name takes _ without Pascal case too",
         Lang::CSharp,
         R"({"Root":1,"root":2})",
         {},
         {"        public int Root_;", "        public int root;"}},
        {"Pascal case: equal names, ignoring case, take 2, 3 in order",
         Lang::CSharp,
         R"({"first name":1,"firstName":2,"first_name":3,"FIRSTNAME":4})",
         {.pascal = true},
         {"        public int FirstName;", "        public int FirstName2;", "        public int FirstName3;",
          "        public int FIRSTNAME4;"}},
        {"factory member names",
         Lang::CSharp,
         R"({"CreateFromJSON":1,"SaveToString":2,"JsonUtility":3})",
         {},
         {"        public int CreateFromJSON2;", "        public int SaveToString2;",
          "        public int JsonUtility2;"}},
        {"the token field and a cache field of the properties form",
         Lang::CSharp,
         R"({"__jobject":1,"items":{"a":1},"_items":2})",
         {.explicitMode = true, .properties = true},
         {"        private JObject __jobject;", "        public int __jobject2", "        private Items _items;",
          "        public int _items2"}},
        {"a cache field dodges a member met before it",
         Lang::CSharp,
         R"({"_items":1,"items":{"a":1},"Items":{"b":1}})",
         {.explicitMode = true, .properties = true},
         {"        public int _items", "        private Items _items2;", "        public Items items",
          "        private Root_Items _items3;", "        public Root_Items Items"}},
        {"the reading class in explicit mode",
         Lang::CSharp,
         R"({"JsonClassHelper":1,"JObject":2})",
         {.explicitMode = true},
         {"        public readonly int JsonClassHelper2;", "        public readonly int JObject2;"}},
        {"class names: digit start, types the code uses",
         Lang::CSharp,
         R"({"4217":{"a":1},"dateTime":{"a":1},"jObject":{"a":1},"jsonClassHelper":{"a":1}})",
         {},
         {"    public class _4217 ", "        public _4217 4217;", "    public class Root_DateTime ",
          "    public class Root_JObject ", "    public class Root_JsonClassHelper "}},
        {"a negative integer below the 32-bit range is a long",
         Lang::CSharp,
         R"({"low":-3000000000,"min":-2147483648})",
         {},
         {"        public long low;", "        public int min;"}},
        {"TypeScript: a key that is no identifier is quoted",
         Lang::TypeScript,
         R"({"content-type":"x","2nd":1,"maybe":null,"$ok_1":1,"élan":1,"class":1})",
         {},
         {"    \"content-type\": string;", "    \"2nd\": number;", "    maybe?: any;", "    $ok_1: number;",
          "    élan: number;", "    class: number;"}},
        {"TypeScript: a quote in a key is escaped", Lang::TypeScript, R"({"a\"b":1})", {}, {"    \"a\\\"b\": number;"}},
        {"TypeScript: an interface beside the library's own types",
         Lang::TypeScript,
         R"({"map":{"a":1},"date":{"b":1}})",
         {.internal = true},
         {"interface Root_Map {", "interface Root_Date {", "    map: Root_Map;"}},
        {"Visual Basic: a keyword is bracketed, in any case",
         Lang::VisualBasic,
         R"({"Dim":1,"date":{"a":1},"end":2})",
         {},
         {"    Public Class [Date] ", "        Public [Dim] As Integer", "        Public [date] As [Date]",
          "        Public [end] As Integer"}},
        {"Visual Basic: Pascal case",
         Lang::VisualBasic,
         R"({"dim":1,"2nd":2})",
         {.pascal = true},
         {"        <JsonProperty(\"dim\")>", "        Public [Dim] As Integer", "        Public _2nd As Integer"}},
    };
    for (const Case& c : cases) {
        const std::string text = Generate(c.lang, c.sample, c.options);
        for (const std::string& line : c.lines)
            EXPECT_NE(("\n" + text).find("\n" + line + "\n"), std::string::npos) << c.what << ": " << line << "\n"
                                                                                 << text;
    }
}

TEST(SourceNames, NamingRules) {
    const std::pair<std::string, std::string> starts[] = {
        {"", "_"}, {"_", "__"}, {"4217", "_4217"}, {"\xD9\xA3x", "_\xD9\xA3x"}, {"Item", "Item"}, {"_a", "_a"}};
    for (const auto& [in, out] : starts) EXPECT_EQ(WithIdentifierStart(in), out) << in;

    const std::pair<std::string, bool> identifiers[] = {
        {"a", true}, {"_", true},   {"$", true},    {"a1", true},   {"élan", true}, {"\xF0\x9D\x90\x80", true},
        {"", false}, {"1a", false}, {"a-b", false}, {"a b", false}, {"a.b", false}};
    for (const auto& [name, ok] : identifiers) EXPECT_EQ(IsTypeScriptIdentifierName(name), ok) << name;

    EXPECT_TRUE(IsVisualBasicKeyword("dim"));
    EXPECT_TRUE(IsVisualBasicKeyword("DIM"));
    EXPECT_FALSE(IsVisualBasicKeyword("Dime"));
    EXPECT_TRUE(IsCSharpKeyword("object"));
    EXPECT_FALSE(IsCSharpKeyword("Object"));
    EXPECT_FALSE(IsCSharpKeyword("var"));  // contextual: a name like any other
    EXPECT_EQ(MemberInSource(TargetLanguage::CSharp, "event"), "@event");
    EXPECT_EQ(MemberInSource(TargetLanguage::VisualBasic, "Error"), "[Error]");
    EXPECT_EQ(MemberInSource(TargetLanguage::TypeScript, "a b"), "\"a b\"");
    EXPECT_EQ(MemberInSource(TargetLanguage::Other, "event"), "event");
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
