/*
 * Checks the way from a JSON text to the members of an object. ParsedText::Parse either gives one
 * whole value or fills a TextError with the reason; its root then goes to an ObjectReader, which
 * is asked for members by name, type and Need. A member that breaks its Need is refused by
 * exception, worded by the format if it passes its own handler, while an oddity that is tolerated
 * goes to the warning callback. The last test covers the UTF-8 check on its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/json/ObjectReader.h"

using platform::json::MemberException;
using platform::json::MemberFault;
using platform::json::Need;
using platform::json::ObjectReader;
using platform::json::ParsedText;
using platform::json::TextError;

namespace {

// For texts that must parse: a refusal fails the test and shows the text with the reader's reason.
ParsedText Parse(std::string_view json) {
    TextError error;
    auto parsed = ParsedText::Parse(json, error);
    EXPECT_TRUE(parsed) << json << ": " << error.reason;
    return std::move(*parsed);
}

struct MemberCase {
    const char* json;
    Need need;
    std::optional<std::string> value;        // what the read gives
    // When this is set, value is not looked at, because the read gives nothing back.
    std::optional<MemberFault::Kind> fault;  // or the fault that refuses the text
    // Checked for refused reads too: a refusal must not also leave a warning.
    int warnings;
};

TEST(ObjectReader, EachNeedTreatsAbsentNullWrongAndRepeatedMembersByThePolicy) {
    using K = MemberFault::Kind;
    // Optional never refuses: absent and null read as nothing, and a wrong type is skipped with a
    // warning. In the fifth row null leaves "a" in place and 2 is skipped, so "a" remains with one
    // warning. Checked allows absence, but a member that is there must have the right type and
    // stand once, even if both values are equal. Required adds that it may not be absent.
    const MemberCase cases[] = {
        {R"({})", Need::Optional, std::nullopt, std::nullopt, 0},
        {R"({"m":null})", Need::Optional, std::nullopt, std::nullopt, 0},
        {R"({"m":1})", Need::Optional, std::nullopt, std::nullopt, 1},
        {R"({"m":"a","m":"b"})", Need::Optional, "b", std::nullopt, 0},
        {R"({"m":"a","m":null,"m":2})", Need::Optional, "a", std::nullopt, 1},
        {R"({})", Need::Checked, std::nullopt, std::nullopt, 0},
        {R"({"m":"a"})", Need::Checked, "a", std::nullopt, 0},
        {R"({"m":null})", Need::Checked, std::nullopt, K::WrongType, 0},
        {R"({"m":1})", Need::Checked, std::nullopt, K::WrongType, 0},
        {R"({"m":"a","m":"a"})", Need::Checked, std::nullopt, K::Repeated, 0},
        {R"({})", Need::Required, std::nullopt, K::Missing, 0},
        {R"({"m":"a"})", Need::Required, "a", std::nullopt, 0},
        {R"({"m":null})", Need::Required, std::nullopt, K::WrongType, 0},
        {R"({"m":[]})", Need::Required, std::nullopt, K::WrongType, 0},
        {R"({"m":"a","m":"b"})", Need::Required, std::nullopt, K::Repeated, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto parsed = Parse(c.json);
        std::vector<std::string> warnings;
        // With an empty handler as second argument the reader throws its own MemberException,
        // which is what the refused rows catch.
        ObjectReader reader(parsed.Root(), {}, [&](const std::string& w) { warnings.push_back(w); });
        if (c.fault) {
            try {
                reader.Text("m", c.need);
                ADD_FAILURE() << "read, not refused";
            } catch (const MemberException& e) {
                EXPECT_EQ(e.Fault().kind, *c.fault);
                EXPECT_EQ(e.Fault().member, "m");
            }
        } else {
            EXPECT_EQ(reader.Text("m", c.need), c.value);
        }
        EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
    }
}

TEST(ObjectReader, TheFormatWordsItsOwnRefusalAndSeesWhatItDidNotRead) {
    auto parsed = Parse(R"({"a":1,"x":true,"b":"t","y":null})");
    // The handler must throw something itself; what it throws reaches the caller in place of
    // MemberException.
    ObjectReader reader(parsed.Root(), [](const MemberFault& fault) {
        throw std::runtime_error("mine: " + fault.member + " " + fault.expected + " " + fault.found);
    });
    EXPECT_EQ(reader.Int32("a", Need::Required), 1);
    EXPECT_EQ(reader.Text("b", Need::Checked), "t");
    // Members nobody asked for, in document order. This lets a format notice names it does not
    // know; "y" is listed although its value is null.
    EXPECT_THAT(reader.Unread(), ::testing::ElementsAre("x", "y"));
    EXPECT_THROW(
        {
            try {
                reader.Text("a", Need::Required);
            } catch (const std::runtime_error& e) {
                // The message joins three parts: member "a", expected "a string", found "a
                // number".
                EXPECT_STREQ(e.what(), "mine: a a string a number");
                // Thrown again so that the EXPECT_THROW around it still sees the exception; the
                // inner catch is only there to compare the message.
                throw;
            }
        },
        std::runtime_error);
}

TEST(ObjectReader, IntegersOutOfRangeAreNamedAsSuch) {
    // 4294967296 is 2 to the power of 32: an integer, but too large for an int32. 1e30 has an
    // exponent and so is no integer at all, which is why the two warnings differ.
    auto parsed = Parse(R"({"small":4294967296,"big":1e30})");
    std::vector<std::string> warnings;
    ObjectReader reader(parsed.Root(), {}, [&](const std::string& w) { warnings.push_back(w); });
    EXPECT_FALSE(reader.Int32("small", Need::Optional));
    EXPECT_FALSE(reader.Int64("big", Need::Optional));
    EXPECT_THAT(warnings, ::testing::ElementsAre("JSON member \"small\" ignored: the integer does not fit an int32",
                                                 "JSON member \"big\" ignored: expected an int64, found a number"));
}

TEST(ParsedText, RefusesTextsThatAreNotOneValueOfUtf8) {
    struct Case {
        const char* name;
        std::string json;
        const char* reason;
    };
    // Texts with a NUL are given their full length, 5 and 10 bytes, or they would end at it. A
    // null reason means that the wording is left open, but there must still be one.
    const Case cases[] = {
        {"empty", "", "The document is empty."},
        {"cut off", "{\"a\":", nullptr},
        {"two values", "{} {}", "The document root must not be followed by other values."},
        {"NUL after the value", std::string("{}\0{}", 5), "it holds a NUL byte"},
        {"NUL in a text", std::string("{\"a\":\"x\0\"}", 10), "it holds a NUL byte"},
        {"broken UTF-8", "{\"a\":\"\xC3\x28\"}", "Invalid encoding in string."},
        {"encoded surrogate", "{\"a\":\"\xED\xA0\x80\"}", "Invalid encoding in string."},
        {"escaped lone surrogate", R"({"a":"\udc00"})", "The surrogate pair in string is invalid."},
        {"escaped lone surrogate in a name", R"({"\ud800x":1})", nullptr},
        {"deep nesting", std::string(100000, '['), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so that a reason left from the case before cannot pass for this
        // one.
        TextError error;
        EXPECT_FALSE(ParsedText::Parse(c.json, error));
        EXPECT_FALSE(error.reason.empty());
        if (c.reason) {
            EXPECT_EQ(error.reason, c.reason);
        }
    }
    // Any value may be the root; the format decides what it takes.
    TextError error;
    auto array = ParsedText::Parse(" [1, \"\\u00e9\\ud83d\\ude00\", {\"\\u0000\":null}] ", error);
    ASSERT_TRUE(array) << error.reason;
    EXPECT_TRUE(array->Root().IsArray());
    // The escaped é becomes two bytes, and the surrogate pair becomes one character of four bytes.
    EXPECT_EQ(array->Root().Element(1).AsString(), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(IsValidUtf8, TakesWellFormedSequencesOnly) {
    // The borders of what is allowed: ED 9F BF is U+D7FF, the last before the surrogates, EE 80 80
    // is U+E000, the first after them, and F4 8F BF BF is U+10FFFF, the highest there is.
    for (std::string_view good : {"", "plain", "\xC3\xA9", "\xE2\x82\xAC", "\xED\x9F\xBF", "\xEE\x80\x80",
                                  "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"})
        EXPECT_TRUE(platform::json::IsValidUtf8(good)) << good;
    // The other side of those borders: ED A0 80 to ED BF BF are the surrogates, and F4 90 80 80
    // would be U+110000. Leads C0 and C1, and E0 9F or F0 8F, spell a character in more bytes than
    // it needs. The last text ends in the middle of a sequence.
    for (std::string_view bad :
         {"\x80", "\xC0\xAF", "\xC1\xBF", "\xC3", "\xC3\x28", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
          "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "ok\xE2\x82"})
        EXPECT_FALSE(platform::json::IsValidUtf8(bad)) << bad;
}

}  // namespace
