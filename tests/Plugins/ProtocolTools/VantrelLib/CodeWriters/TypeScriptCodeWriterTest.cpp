// The TypeScript writer's text for each option and its edge cases, by direct calls on
// inferred classes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/WriterTestSupport.h"

namespace {

using namespace writertest;
using platform::text::TextSink;
using Quorvel::JsonClassGenerator::JsonTypeEnum;
using Quorvel::JsonClassGenerator::CodeWriters::TypeScriptCodeWriter;

const char* const kPerson = R"({"name":"Ann","age":null,"address":{"city":"Rome"},"tags":[{"t":"a"}]})";

struct Options {
    std::optional<std::string> ns;
    std::optional<std::string> secondary;
    bool internal = false;
    bool examples = false;
    bool pascal = false;
};

class TypeScriptWriter : public ::testing::Test {
protected:
    void Apply(const Options& o) {
        gen = std::make_unique<JsonClassGenerator>();
        gen->CodeWriter(writer);
        gen->Namespace(o.ns);
        gen->SecondaryNamespace(o.secondary);
        gen->InternalVisibility(o.internal);
        gen->ExamplesInDocumentation(o.examples);
        gen->UsePascalCase(o.pascal);
    }
    std::string Class(const std::string& sample, const std::string& name, const Options& o = {}) {
        Apply(o);
        const auto& types = Infer(*gen, sample);
        return Render([&](TextSink& sw) { writer->WriteClass(*gen, sw, TypeNamed(types, name)); });
    }

    std::shared_ptr<TypeScriptCodeWriter> writer = std::make_shared<TypeScriptCodeWriter>();
    // A run needs a generator object of its own.
    std::unique_ptr<JsonClassGenerator> gen = std::make_unique<JsonClassGenerator>();
};

TEST_F(TypeScriptWriter, IdentityFileStartAndEnd) {
    EXPECT_EQ(writer->FileExtension(), ".ts");
    EXPECT_EQ(writer->DisplayName(), "TypeScript");
    EXPECT_EQ(Render([&](TextSink& sw) { writer->WriteFileStart(*gen, sw); }), "// Generator by Ledgerfold\n\n");
    EXPECT_EQ(Render([&](TextSink& sw) { writer->WriteFileEnd(*gen, sw); }), "");
}

TEST_F(TypeScriptWriter, TypeNamesOfEveryKind) {
    gen->CodeWriter(writer);
    const std::pair<JsonTypeEnum, const char*> cases[] = {
        {JsonTypeEnum::Anything, "any"},        {JsonTypeEnum::NullableSomething, "any"},
        {JsonTypeEnum::NonConstrained, "any"},  {JsonTypeEnum::String, "string"},
        {JsonTypeEnum::Boolean, "boolean"},     {JsonTypeEnum::NullableBoolean, "boolean"},
        {JsonTypeEnum::Integer, "number"},      {JsonTypeEnum::Long, "number"},
        {JsonTypeEnum::Float, "number"},        {JsonTypeEnum::NullableInteger, "number"},
        {JsonTypeEnum::NullableLong, "number"}, {JsonTypeEnum::NullableFloat, "number"},
        {JsonTypeEnum::Date, "Date"},           {JsonTypeEnum::NullableDate, "Date"},
    };
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(writer->GetTypeName(*JsonType::Create(*gen, kind), *gen), name) << static_cast<int>(kind);

    const auto& types = Infer(*gen, R"({"grid":[[1,2]],"days":["2020-01-02T03:04:05Z"],"free":[],"o":{"x":1}})");
    const auto& root = *types.back()->Fields();
    EXPECT_EQ(root[0].Type()->GetTypeName(), "number[][]");
    EXPECT_EQ(root[1].Type()->GetTypeName(), "Date[]");
    EXPECT_EQ(root[2].Type()->GetTypeName(), "any[]");
    EXPECT_EQ(root[3].Type()->GetTypeName(), "O");
}

TEST_F(TypeScriptWriter, KindOutsideTheEnumerationIsNotSupported) {
    const auto odd = JsonType::Create(*gen, static_cast<JsonTypeEnum>(99));
    try {
        writer->GetTypeName(*odd, *gen);
        FAIL() << "no error";
    } catch (const platform::NotSupportedException& e) {
        EXPECT_EQ(e.Message(), "Unsupported type");
    }
}

TEST_F(TypeScriptWriter, ModuleBlocksFollowTheRootFlag) {
    struct Case {
        std::optional<std::string> ns, secondary;
        bool root;
        const char* start;
        const char* end;
    } cases[] = {
        {std::nullopt, std::nullopt, true, "", ""},
        {std::nullopt, "Sec", false, "module Sec {\n\n", "}\n\n"},  // the driver never asks without Namespace
        {std::nullopt, "Sec", true, "", ""},
        {"Demo", std::nullopt, true, "module Demo {\n\n", "}\n\n"},
        {"Demo", std::nullopt, false, "module Demo {\n\n", "}\n\n"},
        {"Demo", "Demo.Data", true, "module Demo {\n\n", "}\n\n"},
        {"Demo", "Demo.Data", false, "module Demo.Data {\n\n", "}\n\n"},
    };
    for (const Case& c : cases) {
        gen->Namespace(c.ns);
        gen->SecondaryNamespace(c.secondary);
        EXPECT_EQ(Render([&](TextSink& sw) { writer->WriteNamespaceStart(*gen, sw, c.root); }), c.start)
            << c.ns.value_or("-") << " " << c.secondary.value_or("-") << " " << c.root;
        EXPECT_EQ(Render([&](TextSink& sw) { writer->WriteNamespaceEnd(*gen, sw, c.root); }), c.end);
    }
}

TEST_F(TypeScriptWriter, InterfacesForEachNamespaceAndVisibilityOption) {
    struct Case {
        const char* label;
        Options options;
        const char* root;
        const char* address;
    } cases[] = {
        {"plain",
         {},
         "export interface Root {\n    name: string;\n    age?: any;\n    address: Address;\n    tags: Tag[];\n}\n\n",
         "export interface Address {\n    city: string;\n}\n\n"},
        {"namespace",
         {"Demo", std::nullopt},
         "    export interface Root {\n        name: string;\n        age?: any;\n        address: Address;\n"
         "        tags: Tag[];\n    }\n\n",
         "    export interface Address {\n        city: string;\n    }\n\n"},
        {"both namespaces",
         {"Demo", "Demo.Data"},
         "    export interface Root {\n        name: string;\n        age?: any;\n        address: Demo.Data.Address;\n"
         "        tags: Demo.Data.Tag[];\n    }\n\n",
         "    export interface Address {\n        city: string;\n    }\n\n"},
        {"secondary only",
         {std::nullopt, "Data"},
         "export interface Root {\n    name: string;\n    age?: any;\n    address: Address;\n    tags: Tag[];\n}\n\n",
         "    export interface Address {\n        city: string;\n    }\n\n"},
        {"internal",
         {std::nullopt, std::nullopt, true},
         "interface Root {\n    name: string;\n    age?: any;\n    address: Address;\n    tags: Tag[];\n}\n\n",
         "interface Address {\n    city: string;\n}\n\n"},
        {"internal in a namespace",
         {"Demo", std::nullopt, true},
         "    interface Root {\n        name: string;\n        age?: any;\n        address: Address;\n"
         "        tags: Tag[];\n    }\n\n",
         "    interface Address {\n        city: string;\n    }\n\n"},
        {"internal with secondary",
         {"Demo", "Data", true},
         "    export interface Root {\n        name: string;\n        age?: any;\n        address: Data.Address;\n"
         "        tags: Data.Tag[];\n    }\n\n",
         "    export interface Address {\n        city: string;\n    }\n\n"},
        {"pascal case changes nothing",
         {std::nullopt, std::nullopt, false, false, true},
         "export interface Root {\n    name: string;\n    age?: any;\n    address: Address;\n    tags: Tag[];\n}\n\n",
         "export interface Address {\n    city: string;\n}\n\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Class(kPerson, "Root", c.options), c.root) << c.label;
        EXPECT_EQ(Class(kPerson, "Address", c.options), c.address) << c.label;
    }
}

TEST_F(TypeScriptWriter, ExamplesPrecedeEveryMemberAndNeverEndTheCommentEarly) {
    EXPECT_EQ(Class(R"([{"n":1,"s":"a*/b","o":{"k*/":"/**/"}},{"n":null,"s":"x"}])", "Root",
                    {std::nullopt, std::nullopt, false, true}),
              "export interface Root {\n"
              "\n"
              "    /**\n"
              "      * Examples: null, 1\n"
              "      */\n"
              "    n?: number;\n"
              "\n"
              "    /**\n"
              "      * Examples: \"a*\\/b\", \"x\"\n"
              "      */\n"
              "    s: string;\n"
              "\n"
              "    /**\n"
              "      * Examples: {\"k*\\/\":\"/**\\/\"}\n"
              "      */\n"
              "    o: O;\n"
              "}\n\n");
}

TEST_F(TypeScriptWriter, EdgeCasesOfMembers) {
    struct Case {
        const char* label;
        const char* sample;
        Options options;
        const char* text;
    } cases[] = {
        {"no members", "{}", {}, "export interface Root {\n}\n\n"},
        {"seen only as null", R"({"a":null})", {}, "export interface Root {\n    a?: any;\n}\n\n"},
        {"nullable kinds are optional, with their base names",
         R"([{"i":1,"l":3000000000,"f":1.5,"b":true,"d":"2020-01-02T03:04:05Z","s":"x"},{"i":null,"l":null,"f":null,"b":null,"d":null,"s":null}])",
         {},
         "export interface Root {\n    i?: number;\n    l?: number;\n    f?: number;\n    b?: boolean;\n    d?: Date;\n"
         "    s: string;\n}\n\n"},
        {"array of arrays of integers", R"({"g":[[1]]})", {}, "export interface Root {\n    g: number[][];\n}\n\n"},
        {"names as in the JSON, quoted where no identifier",
         R"({"first name":1,"2nd":2,"first_name":3})",
         {std::nullopt, std::nullopt, false, false, true},
         "export interface Root {\n    \"first name\": number;\n    \"2nd\": number;\n    first_name: number;\n}\n\n"},
        // One level only: the objects inside an array of arrays get no class, so the most general type.
        {"array of arrays of objects is not qualified",
         R"({"q":[[{"y":1}]]})",
         {"Demo", "Data"},
         "    export interface Root {\n        q: any[][];\n    }\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Class(c.sample, "Root", c.options), c.text) << c.label;
}

TEST_F(TypeScriptWriter, MembersOfOtherClassesAreNeverQualified) {
    EXPECT_EQ(Class(R"({"a":{"b":{"c":1},"items":[{"d":1}]}})", "A", {"Demo", "Data"}),
              "    export interface A {\n        b: B;\n        items: Item[];\n    }\n\n");
}

}  // namespace
