// Lines of the C# writer that depend on the options: imports, attributes, pragmas, nesting,
// the explicit-deserialisation forms, type names and the escaping of sample texts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/Generate.h"

namespace Quorvel::JsonClassGenerator {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : Lines(text))
        if (l == line) return true;
    return false;
}

using Configure = std::function<void(JsonClassGenerator&)>;

TEST(CSharpOptionLines, FileStartImports) {
    const char* nestedSample = R"({"a":{"b":1}})";
    struct Case {
        const char* name;
        const char* sample;
        Configure configure;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"no namespace: no header and no imports, whatever else is set",
         nestedSample,
         [](JsonClassGenerator& g) {
             g.ExplicitDeserialization(true);
             g.UsePascalCase(true);
             g.ApplyObfuscationAttributes(true);
             g.SecondaryNamespace("S");
         },
         {},
         {"// Generator by Ledgerfold", "using System;", "using Vantrel;", "using S;", "using Newtonsoft.Json.Linq;"}},
        {"explicit mode imports the reading class and the token classes",
         nestedSample,
         [](JsonClassGenerator& g) {
             g.Namespace("N");
             g.ExplicitDeserialization(true);
             g.UsePascalCase(true);
         },
         {"using Vantrel;", "using Newtonsoft.Json.Linq;"},
         {"using Newtonsoft.Json;"}},
        {"Pascal case imports the attribute's library",
         nestedSample,
         [](JsonClassGenerator& g) {
             g.Namespace("N");
             g.UsePascalCase(true);
         },
         {"using Newtonsoft.Json;"},
         {"using Vantrel;", "using System.Reflection;"}},
        {"secondary namespace with secondary classes",
         nestedSample,
         [](JsonClassGenerator& g) {
             g.Namespace("N");
             g.SecondaryNamespace("N.Data");
         },
         {"using N.Data;", "namespace N.Data", "namespace N"},
         {}},
        {"secondary namespace with the root alone",
         R"({"a":1})",
         [](JsonClassGenerator& g) {
             g.Namespace("N");
             g.SecondaryNamespace("N.Data");
         },
         {"namespace N"},
         {"using N.Data;", "namespace N.Data"}},
        {"secondary namespace with nested classes",
         nestedSample,
         [](JsonClassGenerator& g) {
             g.Namespace("N");
             g.SecondaryNamespace("N.Data");
             g.UseNestedClasses(true);
         },
         {"namespace N.Data"},
         {"using N.Data;", "namespace N"}},
        {"obfuscation brings System.Reflection and the no-rename attribute",
         R"({"a":1})",
         [](JsonClassGenerator& g) {
             g.Namespace("N");
             g.ApplyObfuscationAttributes(true);
         },
         {"using System.Reflection;", "    [Obfuscation(Feature = \"renaming\", Exclude = true)]"},
         {"    [Obfuscation(Feature = \"trigger\", Exclude = false)]"}},
        {"obfuscation with properties adds the no-prune attribute",
         R"({"a":1})",
         [](JsonClassGenerator& g) {
             g.Namespace("N");
             g.ApplyObfuscationAttributes(true);
             g.UseProperties(true);
         },
         {"    [Obfuscation(Feature = \"renaming\", Exclude = true)]",
          "    [Obfuscation(Feature = \"trigger\", Exclude = false)]"},
         {}},
        {"obfuscation in explicit mode: nothing",
         R"({"a":1})",
         [](JsonClassGenerator& g) {
             g.Namespace("N");
             g.ApplyObfuscationAttributes(true);
             g.ExplicitDeserialization(true);
             g.UseProperties(true);
         },
         {},
         {"using System.Reflection;", "    [Obfuscation(Feature = \"renaming\", Exclude = true)]",
          "    [Obfuscation(Feature = \"trigger\", Exclude = false)]"}},
        {"obfuscation with Pascal case and without properties: nothing",
         R"({"a":1})",
         [](JsonClassGenerator& g) {
             g.Namespace("N");
             g.ApplyObfuscationAttributes(true);
             g.UsePascalCase(true);
         },
         {},
         {"using System.Reflection;", "    [Obfuscation(Feature = \"renaming\", Exclude = true)]",
          "    [Obfuscation(Feature = \"trigger\", Exclude = false)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Generate(c.sample, c.configure);
        for (const std::string& line : c.present) EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
        for (const std::string& line : c.absent) EXPECT_FALSE(HasLine(text, line)) << line << "\n" << text;
    }
    // One header line, and "using Vantrel;" directly before the token classes.
    const auto lines = Lines(Generate(nestedSample, [](JsonClassGenerator& g) {
        g.Namespace("N");
        g.ExplicitDeserialization(true);
    }));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.begin() + 8),
        (std::vector<std::string>{"// Generator by Ledgerfold", "", "using System;", "using System.Collections.Generic;",
                                  "using UnityEngine;", "using Vantrel;", "using Newtonsoft.Json.Linq;", ""}));
}

TEST(CSharpOptionLines, NestedClassesWithoutNamespace) {
    const std::string text = Generate(R"({"n":1,"address":{"city":"c"}})", [](JsonClassGenerator& g) {
        g.UseNestedClasses(true);
        g.ApplyObfuscationAttributes(true);
    });
    EXPECT_EQ(text, R"(    [Serializable]
    public class Root 
    {
        public static Root CreateFromJSON(string jsonString) { return JsonUtility.FromJson<Root>(jsonString); }
        public string SaveToString() { return JsonUtility.ToJson(this); }

        [Obfuscation(Feature = "renaming", Exclude = true)]
    [Serializable]
        public class Root_Address 
        {
        public static Root_Address CreateFromJSON(string jsonString) { return JsonUtility.FromJson<Root_Address>(jsonString); }
        public string SaveToString() { return JsonUtility.ToJson(this); }

            public string city;
        }

        public int n;
        public Root_Address address;

    }
)");
}

TEST(CSharpOptionLines, NestedClassesInsideNamespaceBlocksArePartialWrappers) {
    const char* sample = R"({"address":{"city":"c"}})";
    // One block: the wrapper with its attribute and factory lines inside it.
    const std::string one = Generate(sample, [](JsonClassGenerator& g) {
        g.Namespace("N");
        g.UseNestedClasses(true);
        g.SingleFile(true);
    });
    EXPECT_NE(
        one.find(
            "namespace N\n{\n\n    [Serializable]\n    public partial class Root \n    {\n        public static Root "
            "CreateFromJSON"),
        std::string::npos)
        << one;
    EXPECT_NE(one.find("    }\n}\n"), std::string::npos);
    // Two blocks: only the root's carries the attribute and the factory lines.
    const std::string two = Generate(sample, [](JsonClassGenerator& g) {
        g.Namespace("N");
        g.SecondaryNamespace("N.Data");
        g.UseNestedClasses(true);
        g.SingleFile(true);
    });
    EXPECT_NE(
        two.find("namespace N.Data\n{\n\n    public partial class Root \n    {\n    [Serializable]\n        public class "
                 "Root_Address "),
        std::string::npos)
        << two;
    EXPECT_NE(
        two.find(
            "namespace N.Data\n{\n\n    [Serializable]\n    public partial class Root \n    {\n        public static"),
        std::string::npos)
        << two;
}

TEST(CSharpOptionLines, PragmaAndVisibility) {
    const char* sample = R"({"a":1})";
    const std::string internalFields = Generate(sample, [](JsonClassGenerator& g) { g.InternalVisibility(true); });
    EXPECT_TRUE(HasLine(internalFields, "#pragma warning disable 0649"));
    EXPECT_NE(internalFields.find(
                  "#pragma warning disable 0649\n\n        public int a;\n\n#pragma warning restore 0649\n\n    }\n"),
              std::string::npos);

    // Properties without explicit mode: the same member line, no pragma.
    const std::string internalProperties = Generate(sample, [](JsonClassGenerator& g) {
        g.InternalVisibility(true);
        g.UseProperties(true);
    });
    EXPECT_FALSE(HasLine(internalProperties, "#pragma warning disable 0649"));
    EXPECT_TRUE(HasLine(internalProperties, "        public int a;"));

    const std::string explicitInternal = Generate(sample, [](JsonClassGenerator& g) {
        g.InternalVisibility(true);
        g.ExplicitDeserialization(true);
    });
    EXPECT_TRUE(HasLine(explicitInternal, "    internal class Root "));
    EXPECT_TRUE(HasLine(explicitInternal, "        public Root(string json)"));
    EXPECT_FALSE(HasLine(explicitInternal, "#pragma warning disable 0649"));
}

TEST(CSharpOptionLines, PropertiesFormCachesOnlyReferenceKinds) {
    const std::string text = Generate(R"({"name":"n","Address":{"c":1},"tags":["x"]})", [](JsonClassGenerator& g) {
        g.ExplicitDeserialization(true);
        g.UseProperties(true);
    });
    EXPECT_TRUE(HasLine(text, "        private Address _address;"));
    EXPECT_TRUE(HasLine(text, "        private string[] _tags;"));
    EXPECT_FALSE(HasLine(text, "        private string _name;"));
    EXPECT_NE(
        text.find("        public string name\n        {\n            get\n            {\n                return "
                  "JsonClassHelper.ReadString(JsonClassHelper.GetJToken<JValue>(__jobject, \"name\"));\n            }\n"
                  "        }\n"),
        std::string::npos);
    EXPECT_NE(
        text.find("                if (_tags == null)\n                    _tags = "
                  "(string[])JsonClassHelper.ReadArray<string>(JsonClassHelper.GetJToken<JArray>(__jobject, \"tags\"), "
                  "JsonClassHelper.ReadString, typeof(string[]));\n                return _tags;\n"),
        std::string::npos);
}

TEST(CSharpOptionLines, FieldsFormOfAClassWithoutMembers) {
    const std::string text = Generate(R"({"e":{}})", [](JsonClassGenerator& g) { g.ExplicitDeserialization(true); });
    EXPECT_NE(text.find("        public E(JObject obj)\n        {\n        }\n\n    }\n"), std::string::npos) << text;
}

TEST(CSharpOptionLines, TypeNames) {
    struct Case {
        const char* sample;
        bool explicitMode;
        const char* line;
    };
    const Case cases[] = {
        {R"([{"a":1.5,"b":1.5},{"a":null,"b":2}])", false, "        public double? a;"},
        {R"([{"a":1.5,"b":1.5},{"a":null,"b":2}])", false, "        public float b;"},
        {R"([{"a":1},{"a":null}])", false, "        public int? a;"},
        {R"({"a":3000000000})", false, "        public long a;"},
        {R"([{"a":3000000000},{"a":null}])", false, "        public long? a;"},
        {R"([{"a":true},{"a":null}])", false, "        public bool? a;"},
        {R"({"a":"2020-01-02T03:04:05Z"})", false, "        public DateTime a;"},
        {R"([{"a":"2020-01-02T03:04:05Z"},{"a":null}])", false, "        public DateTime? a;"},
        {R"({"a":null})", false, "        public object a;"},
        {R"({"a":[]})", false, "        public List<object> a;"},
        {R"({"a":[1,"x"]})", false, "        public List<object> a;"},
        {R"({"a":[[1]]})", false, "        public List<List<int>> a;"},
        {R"({"a":[[1]]})", true, "        public readonly int[][] a;"},
        // The reading class gives double; explicit-mode members take it as it is.
        {R"({"a":1.5})", true, "        public readonly double a;"},
        {R"({"a":[1.5]})", true, "        public readonly double[] a;"},
        // Objects inside arrays of arrays get no class of their own.
        {R"({"a":[[{"x":1}]]})", false, "        public List<List<object>> a;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        const std::string text =
            Generate(c.sample, [&](JsonClassGenerator& g) { g.ExplicitDeserialization(c.explicitMode); });
        EXPECT_TRUE(HasLine(text, c.line)) << text;
    }

    JsonClassGenerator g;
    CodeWriters::CSharpCodeWriter writer;
    try {
        writer.GetTypeName(*JsonType::Create(g, static_cast<JsonTypeEnum>(99)), g);
        FAIL();
    } catch (const platform::NotSupportedException& e) {
        EXPECT_EQ(e.Message(), "Unsupported json type");
    }
}

TEST(CSharpOptionLines, SampleTextsNeverBreakOutOfLiteralsOrComments) {
    // The JSON name in the attribute is a C# string literal.
    const std::string attribute =
        Generate(R"({"a\"b\\c\u2028d":1})", [](JsonClassGenerator& g) { g.UsePascalCase(true); });
    EXPECT_TRUE(HasLine(attribute, "        [JsonProperty(\"a\\\"b\\\\c\\u2028d\")]")) << attribute;
    EXPECT_TRUE(HasLine(attribute, "        public int ABCD;"));

    // Examples in a "///" comment: line separators written as JSON escapes.
    const std::string examples =
        Generate(R"({"s":"x\u2028y\u2029z\u0085w\nv"})", [](JsonClassGenerator& g) { g.ExamplesInDocumentation(true); });
    EXPECT_TRUE(HasLine(examples, R"(        /// Examples: "x\u2028y\u2029z\u0085w\nv")")) << examples;
    for (const char* raw : {"\u2028", "\u2029", "\u0085"}) EXPECT_EQ(examples.find(raw), std::string::npos);
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
