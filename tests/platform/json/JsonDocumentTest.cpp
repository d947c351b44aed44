/*
 * Parses short literal texts into a document and checks the tree of values that hangs from its
 * root: kinds, numbers, member order, equality and the text written back. Bad texts must end in a
 * JsonReaderException, which is judged by its line, its column and part of its message. Several
 * inputs are chosen to reach a particular path in the reader, such as the name index of large
 * objects, the short float conversion or the scan of white space in blocks. The tests share no
 * state and can run in any order.
 */
#include "platform/json/JsonDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/errors/Exceptions.h"

using platform::json::JsonDocument;
using platform::json::JsonReaderException;
using platform::json::JsonTokenType;
using platform::json::JsonValue;

namespace {

// Well formed apart from its depth: Nested(2) is "[[]]". An error can therefore only come from the
// nesting limit.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonDocument, KeepsMembersInDocumentOrderAndReadsEveryKind) {
    auto doc = JsonDocument::Parse(
        R"({"z":1,"a":-9223372036854775808,"f":2.50,"s":"x\"y","d":"2020-01-02T03:04:05Z","t":true,"n":null,)"
        R"("o":{},"arr":[1,[2]]})");
    const JsonValue& root = doc->Root();
    ASSERT_EQ(root.Type(), JsonTokenType::Object);
    std::vector<std::string> names;
    for (auto& p : root.Properties()) names.emplace_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"z", "a", "f", "s", "d", "t", "n", "o", "arr"}));
    // The lowest 64-bit integer. Its digits without the sign, 9223372036854775808, do not fit, so
    // a reader that converts first and negates afterwards would fail here.
    EXPECT_EQ(root.Property("a")->Int64(), INT64_MIN);
    EXPECT_EQ(root.Property("f")->Type(), JsonTokenType::Float);
    EXPECT_DOUBLE_EQ(root.Property("f")->FloatValue(), 2.5);
    EXPECT_EQ(root.Property("s")->Text(), "x\"y");
    // A string in the text, but typed as a date because its content has the form of one.
    EXPECT_EQ(root.Property("d")->Type(), JsonTokenType::Date);
    EXPECT_EQ(root.Property("t")->Type(), JsonTokenType::Boolean);
    EXPECT_EQ(root.Property("n")->Type(), JsonTokenType::Null);
    EXPECT_EQ(root.Property("arr")->Items().size(), 2u);
    EXPECT_EQ(root.Property("Z"), nullptr);  // names are exact
    // Writing gives back the text as read: members stay in order and the float keeps its digits,
    // 2.50 and not 2.5.
    EXPECT_EQ(root.ToJson(),
              R"({"z":1,"a":-9223372036854775808,"f":2.50,"s":"x\"y","d":"2020-01-02T03:04:05Z","t":true,"n":null,)"
              R"("o":{},"arr":[1,[2]]})");
}

TEST(JsonDocument, KeepsIntegersBeyond64BitsAsDigits) {
    // The first number is the highest that fits 64 bits, the second is one above it and the third
    // one below the lowest. The last two have whole values, but the exponent or the point alone
    // makes them floats.
    auto doc = JsonDocument::Parse("[9223372036854775807, 9223372036854775808, -9223372036854775809, 1e2, 1.0]");
    auto items = doc->Root().Items();
    EXPECT_FALSE(items[0].IsBigInteger());
    EXPECT_EQ(items[0].Int64(), INT64_MAX);
    for (int i : {1, 2}) {
        EXPECT_EQ(items[i].Type(), JsonTokenType::Integer);
        EXPECT_TRUE(items[i].IsBigInteger());
        // A number too large must be refused, not cut down to 64 bits.
        EXPECT_THROW(items[i].Int64(), platform::InvalidCastException);
    }
    EXPECT_EQ(items[1].ToJson(), "9223372036854775808");
    EXPECT_EQ(items[2].Text(), "-9223372036854775809");
    EXPECT_EQ(items[3].Type(), JsonTokenType::Float);
    EXPECT_EQ(items[4].Type(), JsonTokenType::Float);
}

TEST(JsonDocument, RepeatedNameReplacesEarlierValueInItsPlace) {
    for (int extra : {0, 30}) {  // small objects and those large enough for the name index
        std::string text = R"({"a":1,"b":2)";
        for (int i = 0; i < extra; ++i) text += ",\"k" + std::to_string(i) + "\":0";
        // Repeats "a" after all other members and with another kind of value, so that both its
        // place and its new value can be checked.
        text += R"(,"a":{"x":3}})";
        auto doc = JsonDocument::Parse(text);
        auto props = doc->Root().Properties();
        // The repeated name adds no entry: 2 members without the extra ones, 32 with them.
        ASSERT_EQ(props.size(), 2u + extra);
        EXPECT_EQ(props[0].name, "a");
        EXPECT_EQ(props[0].value.ToJson(), R"({"x":3})");
        EXPECT_EQ(props[1].name, "b");
    }
}

TEST(JsonDocument, StopsAfterTheFirstValue) {
    // The rest is not JSON at all, so this passes only if nothing after the first value is
    // examined. ParsedText::Parse is stricter and refuses a second value.
    auto doc = JsonDocument::Parse(R"({"a":1} trailing [garbage)");
    EXPECT_EQ(doc->Root().ToJson(), R"({"a":1})");
}

TEST(JsonDocument, AcceptsSixtyFourLevelsAndRefusesTheNext) {
    EXPECT_NO_THROW(JsonDocument::Parse(Nested(64)));
    try {
        JsonDocument::Parse("\n  " + Nested(65));
        FAIL() << "no error";
    } catch (const JsonReaderException& e) {
        EXPECT_NE(std::string(e.what()).find("depth of 64"), std::string::npos) << e.what();
        EXPECT_EQ(e.Line(), 2u);
        EXPECT_EQ(e.Column(), 3u + 64);  // the 65th bracket
    }
}

TEST(JsonDocument, ReaderErrorsSayWhatAndWhere) {
    struct Case {
        const char* text;
        size_t line, column;
        const char* what;
    } cases[] = {
        {"", 1, 1, "empty"},
        {"{\"a\":1,\n \"b\": tru}", 2, 10, "Invalid value"},  // where reading failed
        {"[1,2", 1, 5, "comma or ']'"},
        {"{\"é\": x}", 1, 7, "Invalid value"},  // columns count characters
        {"\"\xff\"", 1, 2, "encoding"},
        // A low surrogate alone, in a value or a name, would be a text that is not UTF-8.
        {R"({"a":"x\udc00y"})", 1, 16, "The surrogate pair in string is invalid."},
        {R"({"\udfff":1})", 1, 10, "The surrogate pair in string is invalid."},
    };
    for (const Case& c : cases) {
        try {
            JsonDocument::Parse(c.text);
            // ADD_FAILURE rather than FAIL, which would return from the test and leave the
            // remaining texts untried.
            ADD_FAILURE() << c.text;
        } catch (const JsonReaderException& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_EQ(e.Column(), c.column) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
            // The place must also stand in the message itself, for callers that log only what().
            EXPECT_NE(std::string(e.what()).find("Line " + std::to_string(c.line) + ", column"), std::string::npos);
        }
    }
}

TEST(JsonDocument, ValueEqualityByKindAndValueContainersByIdentity) {
    auto doc = JsonDocument::Parse(
        R"([1, 1, 1.0, 1.00, "1", "1", true, true, null, null, {}, {}, [], 99999999999999999999, 99999999999999999999])");
    auto v = doc->Root().Items();
    EXPECT_TRUE(v[0].Equals(v[1]));
    EXPECT_FALSE(v[0].Equals(v[2]));  // integer and float differ
    // Equal by number although the digits differ. Equal values must also hash alike, or a hash
    // container would not find one by the other.
    EXPECT_TRUE(v[2].Equals(v[3]));
    EXPECT_EQ(v[2].Hash(), v[3].Hash());
    EXPECT_FALSE(v[4].Equals(v[0]));
    EXPECT_TRUE(v[4].Equals(v[5]));
    EXPECT_EQ(v[4].Hash(), v[5].Hash());
    EXPECT_TRUE(v[6].Equals(v[7]));
    EXPECT_TRUE(v[8].Equals(v[9]));
    // Two empty objects are still two objects; a container equals only itself, as the next line
    // shows.
    EXPECT_FALSE(v[10].Equals(v[11]));
    EXPECT_TRUE(v[10].Equals(v[10]));
    // Integers beyond 64 bits compare by value like the small ones, even though Int64() cannot
    // give them.
    EXPECT_TRUE(v[13].Equals(v[14]));
    EXPECT_EQ(v[13].Hash(), v[14].Hash());
}

// Floats are converted by a short exact path where it applies and by the library elsewhere;
// both must give the correctly rounded value, so that equal numbers are equal and hash alike.
TEST(JsonDocument, FloatValuesAreCorrectlyRoundedOnEveryPath) {
    // 9007199254740993 is 2 to the power of 53 plus 1, which a double cannot hold, so it rounds to
    // the even neighbour ending in 992. 4.9e-325 is below half of the smallest double and becomes
    // zero. The checks at the end pick entries by index, so new texts belong at the end of the
    // list.
    const char* texts[] = {"0.1",
                           "1.0",
                           "1.00",
                           "-0.0",
                           "12.50",
                           "0.30000000000000004",
                           "1e2",
                           "15e-1",
                           "1.5",
                           "123456789012345.6",
                           "9007199254740993.0",
                           "0.000000000000000000000001",
                           "-2.5E+3",
                           "4.9e-325",
                           "999999999999999.9"};
    std::string json = "[";
    // A size of 1 means that only the opening bracket is there, so the first number gets no comma.
    for (const char* t : texts) json += std::string(json.size() > 1 ? "," : "") + t;
    auto doc = JsonDocument::Parse(json + "]");
    auto items = doc->Root().Items();
    ASSERT_EQ(items.size(), std::size(texts));
    for (size_t i = 0; i < items.size(); ++i) {
        const double expected = std::strtod(texts[i], nullptr);
        // Exact comparison on purpose: EXPECT_DOUBLE_EQ allows a few units in the last place and
        // would hide a wrong rounding.
        EXPECT_EQ(items[i].FloatValue(), expected) << texts[i];
        // Needed for "-0.0", since 0.0 == -0.0 is true and the line above cannot see a lost sign.
        EXPECT_EQ(std::signbit(items[i].FloatValue()), std::signbit(expected)) << texts[i];
    }
    // 1.5 by the short path, 15e-1 by the library: one number.
    EXPECT_TRUE(items[8].Equals(items[7]));
    EXPECT_EQ(items[8].Hash(), items[7].Hash());
    EXPECT_TRUE(items[1].Equals(items[2]));
    EXPECT_EQ(items[1].Hash(), items[2].Hash());
}

// Well-formed text skips the reader's own encoding check; anything else must still meet it.
TEST(JsonDocument, InvalidUtf8IsRefusedWhereverItStands) {
    // Sequences of two, three and four bytes, then U+FFFF, the last character of three bytes. The
    // final text mixes names, values and a run of plain letters.
    const char* valid[] = {"\"\xC3\xA9\"", "\"\xE2\x82\xAC\"", "\"\xF0\x9F\x98\x80\"", "\"\xEF\xBF\xBF\"",
                           "{\"\xC3\xA9t\xC3\xA9\":\"Z\xC3\xBCrich Troms\xC3\xB8 long enough to pass eight bytes\"}"};
    for (const char* text : valid) EXPECT_NO_THROW(JsonDocument::Parse(text)) << text;
    // In turn: an overlong '/', a sequence cut off by the quote, a lead byte beyond U+10FFFF and a
    // continuation byte with no lead. In the last text the bad bytes come only after a good string
    // and eight plain letters, so checking just the start of a string would miss them.
    const char* invalid[] = {"\"\xC0\xAF\"", "\"\xE2\x82\"", "\"\xF5\x80\x80\x80\"", "\"\x80\"",
                             "[\"abcdefghijklmnop\", \"abcdefgh\xE2\x28\xA1\"]"};
    for (const char* text : invalid) {
        try {
            JsonDocument::Parse(text);
            ADD_FAILURE() << text;
        } catch (const JsonReaderException& e) {
            EXPECT_NE(std::string(e.what()).find("encoding"), std::string::npos) << e.what();
        }
    }
}

TEST(JsonDocument, SkipsAByteOrderMarkAndCountsItInPlaces) {
    auto doc = JsonDocument::Parse("\xEF\xBB\xBF{\"a\":\"b\"}");
    EXPECT_EQ(doc->Root().ToJson(), R"({"a":"b"})");
    try {
        JsonDocument::Parse("\xEF\xBB\xBF[1,");
        FAIL() << "no error";
    } catch (const JsonReaderException& e) {
        EXPECT_EQ(e.Line(), 1u);
        // Mark 1, bracket 2, digit 3, comma 4, and the text ends at 5. Counting the three bytes of
        // the mark would give 7.
        EXPECT_EQ(e.Column(), 5u);  // the mark is one character
    }
}

TEST(JsonDocument, RepeatedNamesShareTheirTextButStayExact) {
    // "idx" begins with "id" and "Id" differs only in case, so a lookup by prefix or without
    // regard to case would mix them up.
    auto doc = JsonDocument::Parse(R"([{"id":1,"idx":2,"i\u0064":3},{"id":4,"idx":5},{"Id":6}])");
    auto items = doc->Root().Items();
    EXPECT_EQ(items[0].Properties().size(), 2u);  // "i\u0064" is "id" again
    // The escaped name is compared after decoding, so its value 3 replaces the earlier 1.
    EXPECT_EQ(items[0].Property("id")->Int64(), 3);
    EXPECT_EQ(items[1].Properties()[0].name, "id");
    EXPECT_EQ(items[1].Properties()[1].name, "idx");
    EXPECT_EQ(items[2].Properties()[0].name, "Id");
    EXPECT_EQ(items[2].Property("id"), nullptr);
}

TEST(JsonDocument, CompactWritingEscapesAsNewtonsoftDoes) {
    auto doc = JsonDocument::Parse(R"(["a\"b\\c\n\t\u0001\u0085\u2028\u2029é/"])");
    // Control characters and the line separators U+0085, U+2028 and U+2029 are written as escapes,
    // with the short form where JSON has one. The é and the slash are written as they are.
    EXPECT_EQ(doc->Root().ToJson(), "[\"a\\\"b\\\\c\\n\\t\\u0001\\u0085\\u2028\\u2029\xC3\xA9/\"]");
    // A surrogate pair is one character, written as its UTF-8.
    EXPECT_EQ(JsonDocument::Parse(R"(["\ud83d\ude00"])")->Root().ToJson(), "[\"\xF0\x9F\x98\x80\"]");
}

}  // namespace

namespace {

// The reader scans white space sixteen bytes at a time. A text larger than the document's
// first memory block gets a copy of its own size; texts ending anywhere in a block must be
// read without touching memory past that copy (the sanitizer build checks the reads).
TEST(JsonDocumentScan, LargeTextsEndingAnywhereInABlock) {
    std::string items;
    // Three bytes each, about 90000 in all; with the closing "2" the array has 30001 items.
    for (int i = 0; i < 30000; ++i) items += "1, ";
    for (size_t spaces = 0; spaces < 32; ++spaces) {
        // Counts from 0 to 31 move the closing bracket through two full blocks of sixteen, so each
        // offset within a block is met. The remainder by 3 also varies the space after the
        // bracket.
        const std::string text = "[" + items + "2" + std::string(spaces, ' ') + "]" + std::string(spaces % 3, ' ');
        auto doc = platform::json::JsonDocument::Parse(text);
        EXPECT_EQ(doc->Root().Items().size(), 30001u) << spaces;
    }
}

}  // namespace
