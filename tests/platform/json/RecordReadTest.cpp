/*
 * Checks how platform::json::Read turns JSON text into a record whose Fields table ties members to
 * JSON names. Empty text gives no record, text that is not one JSON object throws a
 * SerializationException, and inside an object a value of the wrong kind costs only its own
 * member, which keeps its initial value while a warning goes to the console. ExpectInitial states
 * what an untouched Sample looks like, and several tests compare against it. Where warnings
 * matter, a ConsoleCapture is set up before Read is called, so that it sees what the call logs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"
#include "platform/json/Record.h"

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

namespace {

struct Item {
    std::optional<std::string> name;
    static constexpr auto Fields = platform::json::fields(&Item::name, "name");
};

// The initial values are not what zeroing would give (7, 8, true, "initial"), so a reader that
// cleared a member instead of leaving it alone would fail ExpectInitial.
struct Sample {
    std::optional<std::string> text;
    std::string plain = "initial";
    int32_t small = 7;
    int64_t big = 8;
    bool flag = true;
    std::vector<Item> items;
    // Each member pointer is followed by the JSON name it is matched with; the warnings quote that
    // name.
    static constexpr auto Fields =
        platform::json::fields(&Sample::text, "text", &Sample::plain, "plain", &Sample::small, "small", &Sample::big,
                               "big", &Sample::flag, "flag", &Sample::items, "items");
};

void ExpectInitial(const Sample& s) {
    EXPECT_FALSE(s.text.has_value());
    EXPECT_EQ(s.plain, "initial");
    EXPECT_EQ(s.small, 7);
    EXPECT_EQ(s.big, 8);
    EXPECT_TRUE(s.flag);
    EXPECT_TRUE(s.items.empty());
}

// Empty text differs from blank text: "" gives an empty optional, while " " throws, as
// TextThatIsNotOneObjectFails shows.
TEST(RecordRead, EmptyTextGivesNoRecordWithoutError) { EXPECT_FALSE(platform::json::Read<Sample>("").has_value()); }

TEST(RecordRead, EmptyObjectKeepsInitialValues) {
    auto s = platform::json::Read<Sample>("{}");
    ASSERT_TRUE(s);
    ExpectInitial(*s);
    ExpectInitial(*platform::json::Read<Sample>(" \n\t{ }\r\n "));
}

TEST(RecordRead, SetsMatchingMembersAndIgnoresOthers) {
    ConsoleCapture console;
    // "Text" must not be taken for "text", since names match by exact case. The unknown "extra" is
    // skipped with all its nested content, and so is "other" inside a list element.
    auto s = platform::json::Read<Sample>(
        R"({"Text":"case differs","text":"汉字 \"q\" \u00e9\ud83d\ude00","extra":{"deep":[1,2,{"x":null}]},)"
        R"("plain":"","small":-5,"big":5000000000,"flag":false,"items":[{"name":"a","other":1},{}]})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->text, "汉字 \"q\" \xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(s->plain, "");
    EXPECT_EQ(s->small, -5);
    // 5000000000 lies beyond the int32 range, so this fails if the value passes through 32 bits on
    // the way.
    EXPECT_EQ(s->big, 5000000000);
    EXPECT_FALSE(s->flag);
    ASSERT_EQ(s->items.size(), 2u);
    EXPECT_EQ(s->items[0].name, "a");
    EXPECT_FALSE(s->items[1].name.has_value());
    // Unknown members are no reason for a warning; only a known name with an unusable value is.
    EXPECT_TRUE(console.Entries().empty());
}

// A null member is treated like an absent one: the initial value stays and, unlike for a wrong
// type, nothing is logged.
TEST(RecordRead, NullCountsAsNoValue) {
    ConsoleCapture console;
    auto s =
        platform::json::Read<Sample>(R"({"text":null,"plain":null,"small":null,"big":null,"flag":null,"items":null})");
    ASSERT_TRUE(s);
    ExpectInitial(*s);
    EXPECT_TRUE(console.Entries().empty());
}

TEST(RecordRead, MismatchedMemberIsIgnoredWithWarning) {
    struct Case {
        const char* json;
        const char* warning;
    };
    // Integers fail in two ways. 2147483648 and 9223372036854775808 are one above the int32 and
    // int64 maximum and are reported as not fitting. 1.5, 1e2 (although its value is 100) and a
    // number too long even for an unsigned 64-bit integer are reported as a number where an
    // integer was expected.
    const Case cases[] = {
        {R"({"text":12})", R"(JSON member "text" ignored: expected a string, found a number)"},
        {R"({"plain":false})", R"(JSON member "plain" ignored: expected a string, found a boolean)"},
        {R"({"small":"12"})", R"(JSON member "small" ignored: expected an int32, found a string)"},
        {R"({"small":1.5})", R"(JSON member "small" ignored: expected an int32, found a number)"},
        {R"({"small":1e2})", R"(JSON member "small" ignored: expected an int32, found a number)"},
        {R"({"small":2147483648})", R"(JSON member "small" ignored: the integer does not fit an int32)"},
        {R"({"big":9223372036854775808})", R"(JSON member "big" ignored: the integer does not fit an int64)"},
        {R"({"big":123456789012345678901234})", R"(JSON member "big" ignored: expected an int64, found a number)"},
        {R"({"flag":1})", R"(JSON member "flag" ignored: expected a boolean, found a number)"},
        {R"({"flag":"true"})", R"(JSON member "flag" ignored: expected a boolean, found a string)"},
        {R"({"text":["a"]})", R"(JSON member "text" ignored: expected a string, found an array)"},
        {R"({"items":{}})", R"(JSON member "items" ignored: expected an array, found an object)"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count at exactly one warning; a shared one would
        // add up over the loop.
        ConsoleCapture console;
        auto s = platform::json::Read<Sample>(c.json);
        ASSERT_TRUE(s) << c.json;
        ExpectInitial(*s);
        ASSERT_EQ(console.Entries().size(), 1u) << c.json;
        EXPECT_EQ(console.Entries()[0].level, LogLevel::Warning);
        EXPECT_EQ(console.Entries()[0].message, c.warning);
    }
}

// Skipped elements leave no gap: of four elements, 3 and null are dropped and "b" moves from index
// 3 to index 1. A null element does get a warning, unlike a null member.
TEST(RecordRead, ListElementThatIsNoObjectIsSkippedWithWarning) {
    ConsoleCapture console;
    auto s = platform::json::Read<Sample>(R"({"items":[{"name":"a"},3,null,{"name":"b"}]})");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->items.size(), 2u);
    EXPECT_EQ(s->items[1].name, "b");
    EXPECT_EQ(console.Messages(LogLevel::Warning).size(), 2u);
}

TEST(RecordRead, TextThatIsNotOneObjectFails) {
    struct Case {
        // A std::string rather than a const char*, because two of the cases hold a NUL byte and
        // are built with an explicit length; a C string would end at that byte.
        std::string json;
        std::string message;
    };
    // Offsets count bytes from 0, so in {"a":} the invalid value is the brace at 5. A lone high
    // surrogate is reported at its escape (6), a lone low surrogate just past the closing quote of
    // its string (13 and 9).
    const Case cases[] = {
        {"[]", "JSON text is not an object: it holds an array"},
        {R"("text")", "JSON text is not an object: it holds a string"},
        {"42", "JSON text is not an object: it holds a number"},
        {"null", "JSON text is not an object: it holds null"},
        {"true", "JSON text is not an object: it holds a boolean"},
        {" ", "JSON text is not valid: The document is empty. (at offset 1)"},
        {"{", "JSON text is not valid: Missing a name for object member. (at offset 1)"},
        {R"({"a":})", "JSON text is not valid: Invalid value. (at offset 5)"},
        {"{} {}", "JSON text is not valid: The document root must not be followed by other values. (at offset 3)"},
        {R"({"a":1,})", "JSON text is not valid: Missing a name for object member. (at offset 7)"},
        {"{'a':1}", "JSON text is not valid: Missing a name for object member. (at offset 1)"},
        {R"({"a":NaN})", "JSON text is not valid: Invalid value. (at offset 5)"},
        {"{\"a\":\"\xff\"}", "JSON text is not valid: Invalid encoding in string. (at offset 6)"},
        {std::string("{}\0{\"a\":1}", 10), "JSON text is not valid: it holds a NUL byte (at offset 2)"},
        {std::string("{\"text\":\"a\0b\"}", 14), "JSON text is not valid: it holds a NUL byte (at offset 10)"},
        {R"({"a":"\ud800"})", "JSON text is not valid: The surrogate pair in string is invalid. (at offset 6)"},
        // A low surrogate alone would reach the record as bytes that are not UTF-8.
        {R"({"a":"\udc00"})", "JSON text is not valid: The surrogate pair in string is invalid. (at offset 13)"},
        {R"({"\udfff":1})", "JSON text is not valid: The surrogate pair in string is invalid. (at offset 9)"},
    };
    for (const auto& c : cases) {
        try {
            platform::json::Read<Sample>(c.json);
            // Reached only when Read returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const platform::SerializationException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
    }
}

TEST(RecordRead, DeepNestingFailsOrPassesWithoutCrashing) {
    // Deep input must neither exhaust the stack while parsing nor while being freed.
    std::string deep = R"({"extra":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The 200000 nested arrays belong to an unknown member, so they are parsed and dropped, and
    // the record comes back with its initial values.
    auto s = platform::json::Read<Sample>(deep);
    ASSERT_TRUE(s);
    ExpectInitial(*s);
    // The same depth without closing brackets is malformed, and must end in the ordinary exception
    // although parsing stops at the deepest level.
    std::string open = R"({"items":)" + std::string(200000, '[');
    EXPECT_THROW(platform::json::Read<Sample>(open), platform::SerializationException);
}

TEST(RecordRead, RoundTripKeepsEveryValue) {
    Sample s;
    s.text = "a\"b\\c\n汉";
    s.plain = "";
    s.small = -1;
    s.big = -5000000000;
    s.flag = false;
    s.items = {Item{"x"}};
    auto back = platform::json::Read<Sample>(platform::json::Write(s));
    ASSERT_TRUE(back);
    // Sample has no operator==, so the two records are compared through their written texts.
    EXPECT_EQ(platform::json::Write(*back), platform::json::Write(s));
}

}  // namespace
