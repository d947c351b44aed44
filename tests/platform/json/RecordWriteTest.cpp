/*
 * Pins down the exact text that platform::json::Write produces for a record: which members appear
 * and in what order, how integers and strings are spelled, and how nested records are laid out.
 * Members come from the Fields table of each type, and nothing is left out, not even empty or zero
 * values. Strings are compared byte for byte, including the repair of ill-formed UTF-8, so a
 * change in spacing or escape style shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/text/Unicode.h"

namespace {

// Small enough for the text tests to spell out its whole JSON: only the name varies, and count
// stays 0.
struct Item {
    std::optional<std::string> name;
    int32_t count = 0;
    static constexpr auto Fields = platform::json::fields(&Item::name, "name", &Item::count, "count");
};

// Declared out of alphabetical order on purpose: members follow the declaration.
struct Sample {
    bool zeta = false;
    std::optional<std::string> text;
    std::string plain;
    int32_t small = 0;
    int64_t big = 0;
    std::vector<Item> items;
    static constexpr auto Fields =
        platform::json::fields(&Sample::zeta, "zeta", &Sample::text, "text", &Sample::plain, "plain", &Sample::small,
                               "small", &Sample::big, "big", &Sample::items, "items");
};

TEST(RecordWrite, NewRecordWritesEveryMemberInDeclarationOrder) {
    EXPECT_EQ(platform::json::Write(Sample{}), R"({"zeta":false,"text":"","plain":"","small":0,"big":0,"items":[]})");
}

// An absent text and an empty one both become "", so the difference cannot be recovered from the
// written JSON.
TEST(RecordWrite, NoValueAndEmptyTextAreWrittenAlike) {
    Sample withEmpty;
    withEmpty.text = "";
    EXPECT_EQ(platform::json::Write(withEmpty), platform::json::Write(Sample{}));
}

TEST(RecordWrite, IntegersKeepAllDigitsAndSign) {
    Sample s;
    // The extremes of both types: the int32 minimum has no positive counterpart in 32 bits, and
    // the int64 maximum has more digits than a double can hold exactly.
    s.small = std::numeric_limits<int32_t>::min();
    s.big = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(platform::json::Write(s),
              R"({"zeta":false,"text":"","plain":"","small":-2147483648,"big":9223372036854775807,"items":[]})");
}

TEST(RecordWrite, TextsUseStandardEscapesAndLiteralUtf8) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"line\nfeed\ttab\r", R"("line\nfeed\ttab\r")"},
        {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
        {"\x01\x1f", R"("\u0001\u001F")"},
        {"a/b", R"("a/b")"},
        {"下载补丁结束！", R"("下载补丁结束！")"},
        {"emoji \xF0\x9F\x98\x80", "\"emoji \xF0\x9F\x98\x80\""},
    };
    for (const auto& c : cases) {
        Item item;
        item.name = c.text;
        EXPECT_EQ(platform::json::Write(item), R"({"name":)" + c.json + R"(,"count":0})") << c.json;
    }
}

// The host reads each line as UTF-8 JSON: an ill-formed part of a text (a cut sequence, a
// stray continuation byte, an overlong form, an encoded surrogate, a byte that UTF-8 never
// uses) is written as U+FFFD, one for each maximal ill-formed part, and the rest is kept.
TEST(RecordWrite, IllFormedUtf8IsWrittenAsReplacementCharacters) {
    // U+FFFD encoded as UTF-8.
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string written;
    };
    // A maximal part is as long as the bytes could still begin a valid character. E4 B8 is a good
    // start that was cut, so it gives one replacement. C0 can start nothing, so C0 AF gives two.
    // ED may not be followed by A0, so ED A0 80 gives three.
    const Case cases[] = {
        {"cut \xE4\xB8", "cut " + r},
        {"stray \x80 byte", "stray " + r + " byte"},
        {"overlong \xC0\xAF", "overlong " + r + r},
        {"surrogate \xED\xA0\x80", "surrogate " + r + r + r},
        {"never \xFF\xFE", "never " + r + r},
        {"\xE4\xB8\x8B\xE4\xB8", "\xE4\xB8\x8B" + r},
        {"\xF0\x9F\x98 then ok \xF0\x9F\x98\x80", r + " then ok \xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        Item item;
        item.name = c.text;
        const auto json = platform::json::Write(item);
        EXPECT_EQ(json, R"({"name":")" + c.written + R"(","count":0})") << c.written;
        // Looks at the whole output, not only at the replaced part.
        EXPECT_TRUE(platform::text::IsValidUtf8(json)) << json;
    }
}

TEST(RecordWrite, NestedRecordsInAList) {
    Sample s;
    s.zeta = true;
    // The second element has no name and is still written with "name":"", by the same rule as at
    // the top level.
    s.items = {Item{"a", 1}, Item{std::nullopt, 2}};
    EXPECT_EQ(platform::json::Write(s),
              R"({"zeta":true,"text":"","plain":"","small":0,"big":0,"items":[{"name":"a","count":1},)"
              R"({"name":"","count":2}]})");
}

}  // namespace
