#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"

#include <gtest/gtest.h>

#include "tests/support/GeneratorFixture.h"

namespace Quorvel::JsonClassGenerator {
namespace {

using platform::json::JsonDocument;
constexpr int err = -1;

// Row: the earlier type's kind; column: the later one's.
constexpr int kKindTable[17][17] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
    {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 2},
    {0, 0, 0, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 3},
    {0, 0, 0, 4, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 4},
    {0, 0, 0, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 5},
    {0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 11, 6},
    {0, 0, 0, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7},
    {0, 0, 0, 8, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8},
    {0, 0, 0, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9},
    {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10},
    {0, 0, 0, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 11, 11},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, err, 12, 12},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 0, 13, 13},
    {err, err, err, err, err, err, err, err, err, err, err, err, err, err, err, err, 14},
    {0, 1, 10, 7, 8, 9, 11, 0, 0, 0, 0, 0, 12, 13, 0, 15, 15},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
};

class JsonTypeTest : public testing::Test {
protected:
    void SetUp() override { g = NewGenerator(); }

    JsonTypePtr TypeOf(const char* json) {
        docs.push_back(JsonDocument::Parse(json));
        return JsonType::Create(*g, docs.back()->Root());
    }
    JsonTypeEnum ElementKind(const char* json) { return TypeOf(json)->InternalType()->Type(); }

    std::unique_ptr<JsonClassGenerator> g;
    std::vector<std::unique_ptr<JsonDocument>> docs;
};

TEST_F(JsonTypeTest, KindTableOverAllCellsForKindsAndTypeObjects) {
    for (int row = 0; row < 17; ++row) {
        for (int column = 0; column < 17; ++column) {
            const auto a = static_cast<JsonTypeEnum>(row), b = static_cast<JsonTypeEnum>(column);
            const int expected = kKindTable[row][column];
            // Arrays need an element type to merge as type objects.
            auto make = [&](JsonTypeEnum k) {
                return k == JsonTypeEnum::Array ? TypeOf("[1]") : JsonType::Create(*g, k);
            };
            if (expected == err) {
                EXPECT_THROW(JsonType::GetCommonTypeEnum(a, b), platform::ArgumentException) << row << "," << column;
                EXPECT_THROW(make(a)->GetCommonType(make(b)), platform::ArgumentException) << row << "," << column;
            } else {
                EXPECT_EQ(static_cast<int>(JsonType::GetCommonTypeEnum(a, b)), expected) << row << "," << column;
                EXPECT_EQ(static_cast<int>(make(a)->GetCommonType(make(b))->Type()), expected) << row << "," << column;
            }
        }
    }
}

TEST_F(JsonTypeTest, KindOfOneValue) {
    const std::pair<const char*, JsonTypeEnum> cases[] = {
        {"2147483646", JsonTypeEnum::Integer},
        {"-5", JsonTypeEnum::Integer},
        {"2147483647", JsonTypeEnum::Long},
        {"2147483648", JsonTypeEnum::Long},
        {"-2147483648", JsonTypeEnum::Integer},
        {"-2147483649", JsonTypeEnum::Long},
        {"-9223372036854775808", JsonTypeEnum::Long},
        {"1.5", JsonTypeEnum::Float},
        {"\"x\"", JsonTypeEnum::String},
        {"\"2020-01-01T00:00:00\"", JsonTypeEnum::Date},
        {"false", JsonTypeEnum::Boolean},
        {"null", JsonTypeEnum::NullableSomething},
        {"{}", JsonTypeEnum::Object},
        {"[]", JsonTypeEnum::Array},
    };
    for (auto [json, kind] : cases) EXPECT_EQ(TypeOf(json)->Type(), kind) << json;
    EXPECT_THROW(TypeOf("9223372036854775808"), platform::InvalidCastException);
    EXPECT_THROW(TypeOf("[1, 99999999999999999999]"), platform::InvalidCastException);
}

TEST_F(JsonTypeTest, ElementTypesOfArrays) {
    const std::pair<const char*, JsonTypeEnum> cases[] = {
        {"[]", JsonTypeEnum::NonConstrained},
        {"[1, 2.5]", JsonTypeEnum::Float},
        {"[2.5, 1]", JsonTypeEnum::Float},
        {"[1, 2147483648]", JsonTypeEnum::Long},
        {"[2147483648, 1]", JsonTypeEnum::Long},
        {"[2147483647, 2147483648]", JsonTypeEnum::Long},
        {"[1, \"a\"]", JsonTypeEnum::Anything},
        {"[\"a\", null]", JsonTypeEnum::String},
        {"[null, 1]", JsonTypeEnum::NullableInteger},
        {"[1, null]", JsonTypeEnum::NullableInteger},
        {"[true, null]", JsonTypeEnum::NullableBoolean},
        {"[null]", JsonTypeEnum::NullableSomething},
        {"[{}, 1]", JsonTypeEnum::Anything},
        {"[{}, null]", JsonTypeEnum::Object},
        {"[null, []]", JsonTypeEnum::Array},
    };
    for (auto [json, kind] : cases) EXPECT_EQ(ElementKind(json), kind) << json;
}

TEST_F(JsonTypeTest, AlwaysNullableValues) {
    g->AlwaysUseNullableValues(true);
    EXPECT_EQ(ElementKind("[1, 2]"), JsonTypeEnum::NullableInteger);
    EXPECT_EQ(ElementKind("[\"a\"]"), JsonTypeEnum::String);
    EXPECT_EQ(ElementKind("[]"), JsonTypeEnum::NonConstrained);
    auto object = JsonType::Create(*g, JsonTypeEnum::Object);
    EXPECT_EQ(object->MaybeMakeNullable(*g), object);
    // Nullable forms: a new type for the five value kinds, the same object otherwise.
    const std::pair<JsonTypeEnum, JsonTypeEnum> forms[] = {
        {JsonTypeEnum::Boolean, JsonTypeEnum::NullableBoolean},
        {JsonTypeEnum::Integer, JsonTypeEnum::NullableInteger},
        {JsonTypeEnum::Long, JsonTypeEnum::NullableLong},
        {JsonTypeEnum::Float, JsonTypeEnum::NullableFloat},
        {JsonTypeEnum::Date, JsonTypeEnum::NullableDate},
        {JsonTypeEnum::NonConstrained, JsonTypeEnum::NullableSomething},
    };
    for (auto [kind, nullable] : forms) {
        auto t = JsonType::Create(*g, kind);
        auto n = t->MaybeMakeNullable(*g);
        EXPECT_NE(n, t);
        EXPECT_EQ(n->Type(), nullable);
    }
    for (JsonTypeEnum same : {JsonTypeEnum::String, JsonTypeEnum::NullableInteger, JsonTypeEnum::NullableSomething,
                              JsonTypeEnum::Anything, JsonTypeEnum::Object}) {
        auto t = JsonType::Create(*g, same);
        EXPECT_EQ(t->MaybeMakeNullable(*g), t);
    }
    EXPECT_THROW(JsonType::Create(*g, JsonTypeEnum::Dictionary)->MaybeMakeNullable(*g), platform::ArgumentException);
    g->AlwaysUseNullableValues(false);
    auto plain = JsonType::Create(*g, JsonTypeEnum::Integer);
    EXPECT_EQ(plain->MaybeMakeNullable(*g), plain);
}

TEST_F(JsonTypeTest, MergeIdentityRules) {
    auto a = JsonType::Create(*g, JsonTypeEnum::Object), b = JsonType::Create(*g, JsonTypeEnum::Object);
    EXPECT_EQ(a->GetCommonType(b), a);
    EXPECT_EQ(a->GetCommonType(JsonType::GetNull(*g)), a);
    auto fromNull = JsonType::GetNull(*g)->GetCommonType(a);
    EXPECT_NE(fromNull, a);
    EXPECT_EQ(fromNull->Type(), JsonTypeEnum::Object);
    EXPECT_FALSE(fromNull->AssignedName());

    auto grid = TypeOf("[[1]]"), empty = TypeOf("[]");
    EXPECT_EQ(grid->GetCommonType(empty), grid);
    auto merged = empty->GetCommonType(grid);
    EXPECT_NE(merged, grid);
    EXPECT_EQ(merged->InternalType(), grid->InternalType());
    auto one = TypeOf("[1]");
    EXPECT_EQ(one->GetCommonType(TypeOf("[]")), one);
    auto widened = TypeOf("[]")->GetCommonType(one);
    EXPECT_NE(widened, one);
    EXPECT_EQ(widened->InternalType()->Type(), JsonTypeEnum::Integer);
    EXPECT_EQ(one->GetCommonType(JsonType::GetNull(*g)), one);
    EXPECT_EQ(one->GetCommonType(TypeOf("[2]")), one);  // the element merge kept its own element

    // The value-level merge of inference follows the same rules.
    auto doc = JsonDocument::Parse("[null, 5, [3], 2.5]");
    auto v = doc->Root().Items();
    EXPECT_EQ(one->GetCommonType(v[0]), one);
    EXPECT_EQ(one->GetCommonType(v[2]), one);
    auto integer = JsonType::Create(*g, JsonTypeEnum::Integer);
    EXPECT_EQ(integer->GetCommonType(v[1]), integer);
    EXPECT_EQ(integer->GetCommonType(v[3])->Type(), JsonTypeEnum::Float);
    auto nothing = JsonType::GetNull(*g);
    auto array = nothing->GetCommonType(v[2]);
    EXPECT_EQ(array->Type(), JsonTypeEnum::Array);

    // Nullable kinds never merge in the column.
    g->AlwaysUseNullableValues(true);
    auto n1 = TypeOf("[1]"), n2 = TypeOf("[2]");
    EXPECT_EQ(n1->GetCommonType(n2)->InternalType()->Type(), JsonTypeEnum::Anything);
    EXPECT_EQ(JsonType::GetNull(*g)->GetCommonType(JsonType::Create(*g, JsonTypeEnum::NullableLong))->Type(),
              JsonTypeEnum::Anything);
    EXPECT_EQ(JsonType::Create(*g, JsonTypeEnum::NullableLong)->GetCommonType(JsonType::GetNull(*g))->Type(),
              JsonTypeEnum::NullableLong);
}

TEST_F(JsonTypeTest, NamesForGeneratedCode) {
    auto nd = JsonType::Create(*g, JsonTypeEnum::NullableDate);
    EXPECT_EQ(nd->GetReaderName(), "ReadNullableDate");
    EXPECT_EQ(JsonType::Create(*g, JsonTypeEnum::NonConstrained)->GetReaderName(), "ReadObject");
    auto object = JsonType::Create(*g, JsonTypeEnum::Object);
    object->AssignName("Address");
    EXPECT_EQ(object->GetReaderName(), "ReadStronglyTypedObject<Address>");
    EXPECT_EQ(TypeOf("[\"a\"]")->GetReaderName(), "ReadArray<string>");
    EXPECT_EQ(JsonType::Create(*g, JsonTypeEnum::Dictionary)->GetReaderName(), "ReadDictionary");
    EXPECT_EQ(JsonType::Create(*g, JsonTypeEnum::Dictionary)->GetJTokenType(), "JObject");
    EXPECT_EQ(JsonType::GetNull(*g)->GetJTokenType(), "JToken");
    EXPECT_EQ(TypeOf("[]")->GetJTokenType(), "JArray");
    EXPECT_EQ(nd->GetJTokenType(), "JValue");
    for (int k = 0; k < 17; ++k) {
        const auto kind = static_cast<JsonTypeEnum>(k);
        const bool cached = kind == JsonTypeEnum::Anything || kind == JsonTypeEnum::Object ||
                            kind == JsonTypeEnum::Array || kind == JsonTypeEnum::Dictionary ||
                            kind == JsonTypeEnum::NonConstrained;
        EXPECT_EQ(JsonType::Create(*g, kind)->MustCache(), cached) << k;
    }
    auto grid = TypeOf("[[1]]");
    EXPECT_EQ(grid->GetInnermostType()->Type(), JsonTypeEnum::Integer);
    EXPECT_EQ(grid->GetTypeName(), "List<List<int>>");
    EXPECT_THROW(JsonType::Create(*g, JsonTypeEnum::Integer)->GetInnermostType(), platform::InvalidOperationException);
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
