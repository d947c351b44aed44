#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"

#include <gtest/gtest.h>

#include "tests/support/GeneratorFixture.h"

namespace Quorvel::JsonClassGenerator {
namespace {

using platform::json::JsonDocument;

class FieldInfoTest : public testing::Test {
protected:
    void SetUp() override {
        g = NewGenerator();
        g->ExplicitDeserialization(true);
    }
    JsonTypePtr TypeOf(const char* json) {
        docs.push_back(JsonDocument::Parse(json));
        return JsonType::Create(*g, docs.back()->Root());
    }
    FieldInfo Field(const std::string& key, JsonTypePtr type, bool pascal = false) {
        return FieldInfo(*g, key, std::move(type), pascal, nullptr);
    }

    std::unique_ptr<JsonClassGenerator> g;
    std::vector<std::unique_ptr<JsonDocument>> docs;
};

TEST_F(FieldInfoTest, ReadingExpressionsByKind) {
    EXPECT_EQ(Field("name", TypeOf("\"x\"")).GetGenerationCode("obj"),
              "JsonClassHelper.ReadString(JsonClassHelper.GetJToken<JValue>(obj, \"name\"))");
    EXPECT_EQ(Field("count", JsonType::Create(*g, JsonTypeEnum::NullableInteger)).GetGenerationCode("obj"),
              "JsonClassHelper.ReadNullableInteger(JsonClassHelper.GetJToken<JValue>(obj, \"count\"))");
    auto address = JsonType::Create(*g, JsonTypeEnum::Object);
    address->AssignName("Address");
    EXPECT_EQ(Field("address", address).GetGenerationCode("obj"),
              "JsonClassHelper.ReadStronglyTypedObject<Address>(JsonClassHelper.GetJToken<JObject>(obj, \"address\"))");
    EXPECT_EQ(Field("extra", TypeOf("[1, \"a\"]")->InternalType()).GetGenerationCode("obj"),
              "JsonClassHelper.ReadObject(JsonClassHelper.GetJToken<JToken>(obj, \"extra\"))");
    EXPECT_EQ(Field("tags", TypeOf("[\"a\"]")).GetGenerationCode("obj"),
              "(string[])JsonClassHelper.ReadArray<string>(JsonClassHelper.GetJToken<JArray>(obj, \"tags\"), "
              "JsonClassHelper.ReadString, typeof(string[]))");
    EXPECT_EQ(Field("grid", TypeOf("[[1]]")).GetGenerationCode("obj"),
              "(int[][])JsonClassHelper.ReadArray<int>(JsonClassHelper.GetJToken<JArray>(obj, \"grid\"), "
              "JsonClassHelper.ReadInteger, typeof(int[][]))");
    EXPECT_EQ(Field("none", TypeOf("[]")).GetGenerationCode("__jobject"),
              "(object[])JsonClassHelper.ReadArray<object>(JsonClassHelper.GetJToken<JArray>(__jobject, \"none\"), "
              "JsonClassHelper.ReadObject, typeof(object[]))");
}

TEST_F(FieldInfoTest, DictionaryMemberReadsWithTheDictionaryTemplate) {
    auto dictionary = JsonType::Create(*g, JsonTypeEnum::Dictionary, JsonType::Create(*g, JsonTypeEnum::Integer));
    EXPECT_EQ(Field("map", dictionary).GetGenerationCode("obj"),
              "(Dictionary<string, int>)JsonClassHelper.ReadDictionary<int>(JsonClassHelper.GetJToken<JObject>(obj, "
              "\"map\"))");
    EXPECT_THROW(Field("map", JsonType::Create(*g, JsonTypeEnum::Dictionary)).GetGenerationCode("obj"),
                 platform::InvalidOperationException);
}

TEST_F(FieldInfoTest, JsonNameIsEscapedAsACSharpLiteral) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"a\"b", "a\\\"b"},
        {"back\\slash", "back\\\\slash"},
        {"line\nbreak\r\t", "line\\u000Abreak\\u000D\\u0009"},
        {"next\xC2\x85line\xE2\x80\xA8sep\xE2\x80\xA9", "next\\u0085line\\u2028sep\\u2029"},
        {"\"); System.Exit(1); (\"", "\\\"); System.Exit(1); (\\\""},
        {"élan", "élan"},
        {"smile \xF0\x9F\x98\x80!", "smile \xF0\x9F\x98\x80!"},  // beyond the basic plane: kept whole
    };
    for (auto [key, literal] : cases) {
        EXPECT_EQ(Field(key, JsonType::Create(*g, JsonTypeEnum::String)).GetGenerationCode("o"),
                  std::string("JsonClassHelper.ReadString(JsonClassHelper.GetJToken<JValue>(o, \"") + literal + "\"))")
            << key;
    }
}

TEST_F(FieldInfoTest, MemberNames) {
    auto t = JsonType::Create(*g, JsonTypeEnum::String);
    EXPECT_EQ(Field("first name", t).MemberName(), "first name");
    EXPECT_EQ(Field("2nd", t).MemberName(), "2nd");
    EXPECT_EQ(Field("first_name", t, true).MemberName(), "FirstName");
    EXPECT_EQ(Field("URL", t, true).MemberName(), "URL");
    // A Pascal-cased name that would start with a digit, or be empty, starts with "_".
    EXPECT_EQ(Field("2nd-place", t, true).MemberName(), "_2ndPlace");
    EXPECT_EQ(Field("__", t, true).MemberName(), "_");
}

TEST_F(FieldInfoTest, ExamplesText) {
    auto doc = JsonDocument::Parse(
        R"(["abc", 42, 1, 2, 3, 4, 5, {"k": [1, "x\"y"]}, "2020-01-01T00:00:00Z", true, 2.50, "/Date(1335205543511)/", ["/Date(0)/"]])");
    auto v = doc->Root().Items();
    auto make = [&](std::vector<const platform::json::JsonValue*> list) {
        return FieldInfo(*g, "k", JsonType::Create(*g, JsonTypeEnum::Anything), false,
                         std::make_shared<const FieldInfo::ExampleList>(std::move(list)));
    };
    EXPECT_EQ(make({nullptr, &v[0], &v[1]}).GetExamplesText(), "null, \"abc\", 42");
    EXPECT_EQ(make({&v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]}).GetExamplesText(), "42, 1, 2, 3, 4");
    EXPECT_EQ(make({&v[7], &v[8], &v[9], &v[10]}).GetExamplesText(),
              R"({"k":[1,"x\"y"]}, "2020-01-01T00:00:00Z", true, 2.50)");
    EXPECT_EQ(make({}).GetExamplesText(), "");
    // A date is its ISO 8601 text, also inside an array.
    EXPECT_EQ(make({&v[11], &v[12]}).GetExamplesText(), R"("2012-04-23T18:25:43.511Z", ["1970-01-01T00:00:00Z"])");
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
