#include <gtest/gtest.h>

#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "tests/support/GeneratorFixture.h"

namespace Quorvel::JsonClassGenerator {
namespace {

using A = JsonClassGeneratorAccess;

class InferenceTest : public testing::Test {
protected:
    void SetUp() override { g = NewGenerator(); }

    const JsonType& Root() { return *g->Types()->back(); }
    const FieldInfo& Member(const JsonType& t, const std::string& key) {
        for (const FieldInfo& f : *t.Fields())
            if (f.JsonMemberName() == key) return f;
        throw std::runtime_error("no member " + key);
    }
    JsonTypeEnum KindOf(const std::string& key) { return Member(Root(), key).Type()->Type(); }
    std::vector<std::string> Keys(const JsonType& t) {
        std::vector<std::string> keys;
        for (const FieldInfo& f : *t.Fields()) keys.push_back(f.JsonMemberName());
        return keys;
    }
    std::vector<std::string> TypeNames() {
        std::vector<std::string> names;
        for (const auto& t : *g->Types()) names.push_back(t->AssignedName().value_or("?"));
        return names;
    }

    std::unique_ptr<JsonClassGenerator> g;
};

TEST(ClassNames, TitleCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"first_name", "FirstName"},
        {"user-id", "UserId"},
        {"XMLReader", "XMLReader"},
        {"aBC", "ABC"},
        {"__proto__", "Proto"},
        {"3d model", "3dModel"},
        {"data.items[0]", "DataItems0"},
        {"élan", "Élan"},
        {"", ""},
        {"--", ""},
        {"a\xF0\x9F\x98\x80"
         "b",
         "AB"},  // outside the Basic Multilingual Plane: dropped, next raised
        {"2nd-place", "2ndPlace"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(JsonClassGenerator::ToTitleCase(in), out) << in;
}

TEST(ClassNames, UniqueNamesAndFallbacks) {
    auto g = NewGenerator();
    A::Names().Add("Root");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "item"), "Item");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Item", "ITEM"), "Item_ITEM");  // nothing lowered
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "Item"), "Root_Item");
    // Both candidates taken: the fallback numbered from 2, free ignoring case.
    A::Names().Add("ROOT_ITEM2");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "item"), "Root_Item3");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "root"), "Root_Root");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "first name"), "FirstName");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "firstName"), "Root_FirstName");
    // A name no identifier can start: empty, or a digit first.
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "!!"), "_");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "??"), "Root_");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "4217"), "_4217");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root", "4217"), "Root_4217");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "", "?"), "__");
    A::Names().Add("City");
    EXPECT_EQ(A::CreateUniqueClassName(*g, "Root_Address", "city"), "Root_Address_City");
    EXPECT_EQ(A::CreateUniqueClassNameFromPlural(*g, "Root", "categories"), "Category");
    EXPECT_EQ(A::CreateUniqueClassNameFromPlural(*g, "Root", "user_accounts"), "UserAccount");
    EXPECT_TRUE(A::Names().Contains("UserAccount"));
    JsonClassGenerator::Init();
    EXPECT_EQ(A::Names().Count(), 0u);
}

TEST_F(InferenceTest, NamesOfNestedClassesAndRepeatedRuns) {
    const std::string sample = R"({"address": {"city": "x"}, "item": {"ITEM": {}}, "Item": {}})";
    A::Infer(*g, sample);
    EXPECT_EQ(TypeNames(), (std::vector<std::string>{"Address", "Item_ITEM", "Item", "Root_Item", "Root"}));
    // Without Init the names of the first run stay taken.
    auto second = std::make_unique<JsonClassGenerator>();
    second->MainClass("Root");
    A::Infer(*second, sample);
    EXPECT_EQ(second->Types()->front()->AssignedName(), "Root_Address");
    // With nested classes the lower-cased member keys are claimed first.
    auto nested = NewGenerator();
    nested->UseNestedClasses(true);
    A::Infer(*nested, R"({"address": {"city": "x"}})");
    EXPECT_EQ(nested->Types()->front()->AssignedName(), "Root_Address");
    EXPECT_TRUE(A::Names().Contains("address"));
}

TEST_F(InferenceTest, MembersOverSamplesAndNullableForms) {
    A::Infer(*g, R"([{"a": 1, "b": 2}, {"a": 3}])");
    EXPECT_EQ(KindOf("b"), JsonTypeEnum::Integer);

    g = NewGenerator();
    A::Infer(*g, R"([{"a": 1}, {"a": 3, "b": 2, "s": "x", "o": {"y": 1}}])");
    EXPECT_EQ(KindOf("b"), JsonTypeEnum::NullableInteger);
    EXPECT_EQ(KindOf("s"), JsonTypeEnum::String);
    EXPECT_EQ(KindOf("o"), JsonTypeEnum::Object);
    EXPECT_EQ(Member(Root(), "o").Type()->AssignedName(), "O");

    g = NewGenerator();
    A::Infer(*g, R"([{"a": 1}, {"a": null}])");
    EXPECT_EQ(KindOf("a"), JsonTypeEnum::NullableInteger);
    EXPECT_EQ(Member(Root(), "a").GetExamplesText(), "null, 1");

    g = NewGenerator();
    A::Infer(*g, R"([{"a": null}, {"a": 1}])");
    EXPECT_EQ(KindOf("a"), JsonTypeEnum::NullableInteger);

    g = NewGenerator();
    A::Infer(*g, R"({"a": null})");
    EXPECT_EQ(KindOf("a"), JsonTypeEnum::NullableSomething);
    EXPECT_EQ(Member(Root(), "a").GetExamplesText(), "null");

    g = NewGenerator();
    g->AlwaysUseNullableValues(true);
    A::Infer(*g, R"({"a": 1, "s": "x"})");
    EXPECT_EQ(KindOf("a"), JsonTypeEnum::NullableInteger);
    EXPECT_EQ(KindOf("s"), JsonTypeEnum::String);
}

TEST_F(InferenceTest, ExamplesAreDistinctInOrderWithNullFirst) {
    A::Infer(*g, R"([{"a": 1}, {"a": 2}, {"a": 1}, {"a": null}, {"a": 2}, {"a": 1.0}, {"o": {}}, {"o": {}}])");
    EXPECT_EQ(Member(Root(), "a").GetExamplesText(), "null, 1, 2, 1.0");
    EXPECT_EQ(Member(Root(), "o").Examples().size(), 2u);  // equal objects are two examples

    // Many distinct values (past the scan limit) and repeats of each.
    g = NewGenerator();
    std::string text = "[";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 100; ++i) text += R"({"s": "v)" + std::to_string(i) + "\"},";
    text += R"({"s": null}])";
    A::Infer(*g, text);
    const auto& examples = Member(Root(), "s").Examples();
    ASSERT_EQ(examples.size(), 101u);
    EXPECT_EQ(examples[0], nullptr);
    EXPECT_EQ(examples[100]->Text(), "v99");
    EXPECT_EQ(Member(Root(), "s").GetExamplesText(), R"(null, "v0", "v1", "v2", "v3")");
}

// Objects among many scalars: every object kept in its place, scalar repeats dropped.
TEST_F(InferenceTest, ExamplesMixingObjectsAndManyScalarsKeepFirstSeenOrder) {
    // Each of the first twelve rounds brings a new scalar and its object; later rounds repeat
    // a scalar and bring only their object.
    std::string text = "[";
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        text += R"({"m": )" + std::to_string(i % 12) + R"(}, {"m": {"x": )" + std::to_string(i) + "}},";
        if (i < 12) expected.push_back(std::to_string(i));
        expected.push_back(R"({"x":)" + std::to_string(i) + "}");
    }
    text += R"({"m": null}])";
    A::Infer(*g, text);
    const auto& examples = Member(Root(), "m").Examples();
    ASSERT_EQ(examples.size(), expected.size() + 1);
    EXPECT_EQ(examples[0], nullptr);
    std::vector<std::string> got;
    for (size_t i = 1; i < examples.size(); ++i) got.push_back(examples[i]->ToJson());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(KindOf("m"), JsonTypeEnum::Anything);
}

TEST_F(InferenceTest, MemberOrderAndCaseSensitiveKeys) {
    A::Infer(*g, R"([{"b": 1, "a": 1}, {"c": 1, "a": 2}, {"Name": 1, "name": 2}])");
    EXPECT_EQ(Keys(Root()), (std::vector<std::string>{"b", "a", "c", "Name", "name"}));
}

TEST_F(InferenceTest, ClassesBeneathInPostOrder) {
    A::Infer(*g, R"({"p": {"x": 1}, "q": [{"y": 1}, {"z": 2}]})");
    EXPECT_EQ(TypeNames(), (std::vector<std::string>{"P", "Q", "Root"}));
    const JsonType& item = *g->Types()->at(1);
    EXPECT_EQ(Keys(item), (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(Member(item, "y").Type()->Type(), JsonTypeEnum::Integer);
    EXPECT_EQ(Member(item, "z").Type()->Type(), JsonTypeEnum::NullableInteger);
    EXPECT_TRUE(g->Types()->back()->IsRoot());

    g = NewGenerator();
    A::Infer(*g, R"({"a": {"b": {"c": {}}, "d": {}}, "e": {}})");
    EXPECT_EQ(TypeNames(), (std::vector<std::string>{"C", "B", "D", "A", "E", "Root"}));
}

TEST_F(InferenceTest, ArraysOfObjects) {
    EXPECT_THROW(
        {
            try {
                A::Infer(*g, R"({"q": [{"y": 1}, null]})");
            } catch (const platform::NotSupportedException& e) {
                EXPECT_STREQ(e.what(), "Arrays of non-objects are not supported yet.");
                throw;
            }
        },
        platform::NotSupportedException);

    g = NewGenerator();
    A::Infer(*g, R"({"q": [1, {"y": 1}]})");
    EXPECT_EQ(KindOf("q"), JsonTypeEnum::Array);
    EXPECT_EQ(Member(Root(), "q").Type()->InternalType()->Type(), JsonTypeEnum::Anything);
    EXPECT_EQ(g->Types()->size(), 1u);

    g = NewGenerator();
    A::Infer(*g, R"({"q": [[{"y": 1}]]})");
    EXPECT_EQ(g->Types()->size(), 1u);
    EXPECT_FALSE(Member(Root(), "q").Type()->GetInnermostType()->AssignedName());

    g = NewGenerator();
    A::Infer(*g, R"([{"q": []}, {"q": [{"y": 1}]}, {"q": 5}])");
    ASSERT_EQ(g->Types()->size(), 1u);  // [] then [{}] then 5 gives Anything: no class
    g = NewGenerator();
    A::Infer(*g, R"([{"q": []}, {"q": [{"y": 1}]}])");
    ASSERT_EQ(g->Types()->size(), 2u);
    EXPECT_EQ(Keys(*g->Types()->front()), std::vector<std::string>{"y"});

    g = NewGenerator();
    A::Infer(*g, R"([{"o": {"x": 1}}, {"o": null}, {"o": {"x": 2, "w": 1}}])");
    const JsonType& o = *g->Types()->front();
    EXPECT_EQ(Keys(o), (std::vector<std::string>{"x", "w"}));
    EXPECT_EQ(Member(o, "x").GetExamplesText(), "1, 2");
}

TEST_F(InferenceTest, BigIntegerEndsTheRunWithInvalidCast) {
    EXPECT_THROW(A::Infer(*g, R"([{"a": 1}, {"a": 18446744073709551616}])"), platform::InvalidCastException);
    // Also inside a later array whose other items leave the member's type as it is.
    const char* inArrays[] = {R"([{"a": [1]}, {"a": [2, 18446744073709551616]}])",
                              R"([{"a": [[1]]}, {"a": [[2, 18446744073709551616]]}])",
                              R"([{"a": {"b": [1]}}, {"a": {"b": [18446744073709551616]}}])"};
    for (const char* text : inArrays) {
        g = NewGenerator();
        EXPECT_THROW(A::Infer(*g, text), platform::InvalidCastException) << text;
    }
}

// Arrays of later samples merge into the member's array type: the element kinds change as the
// merge table says, and arrays of objects keep the one element type that gets the class.
TEST_F(InferenceTest, ArrayMembersMergeTheirItemsOverSamples) {
    const struct {
        const char* text;
        JsonTypeEnum element;
    } cases[] = {
        {R"([{"a": [1, 2]}, {"a": [3]}, {"a": []}])", JsonTypeEnum::Integer},
        {R"([{"a": [1]}, {"a": [2.5]}])", JsonTypeEnum::Float},
        {R"([{"a": [1]}, {"a": [null]}])", JsonTypeEnum::NullableInteger},
        {R"([{"a": []}, {"a": ["x"]}])", JsonTypeEnum::String},
        {R"([{"a": ["x"]}, {"a": [1]}])", JsonTypeEnum::Anything},
        {R"([{"a": [1]}, {"a": [[1]]}])", JsonTypeEnum::Anything},
        {R"([{"a": [{"y": 1}]}, {"a": null}, {"a": [{"z": 2}]}])", JsonTypeEnum::Object},
    };
    for (const auto& c : cases) {
        g = NewGenerator();
        A::Infer(*g, c.text);
        const JsonTypePtr& t = Member(Root(), "a").Type();
        ASSERT_EQ(t->Type(), JsonTypeEnum::Array) << c.text;
        EXPECT_EQ(t->InternalType()->Type(), c.element) << c.text;
    }
    g = NewGenerator();
    A::Infer(*g, R"([{"a": [{"y": 1}]}, {"a": [{"z": 2}]}, {"a": [{"y": 3}]}])");
    const JsonType& item = *g->Types()->front();
    EXPECT_EQ(Member(Root(), "a").Type()->InternalType().get(), &item);
    EXPECT_EQ(Keys(item), (std::vector<std::string>{"y", "z"}));
}

TEST_F(InferenceTest, FieldsCarryTheOptionsPascalCase) {
    g->UsePascalCase(true);
    A::Infer(*g, R"({"first_name": "x", "__": 1, "": 2})");
    EXPECT_EQ(Root().Fields()->at(0).MemberName(), "FirstName");
    EXPECT_EQ(Root().Fields()->at(0).JsonMemberName(), "first_name");
    EXPECT_EQ(Root().Fields()->at(1).MemberName(), "_");
    EXPECT_EQ(Root().Fields()->at(2).MemberName(), "_2");
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
