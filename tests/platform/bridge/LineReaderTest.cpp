#include "platform/bridge/LineReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::bridge::LineReader;

// What a reader made of a stream: the lines, and "<overlong>" where a line was dropped.
std::vector<std::string> Split(const std::vector<std::string>& chunks, std::size_t max) {
    std::vector<std::string> out;
    LineReader reader(
        max, [&](std::string_view line) { out.emplace_back(line); },
        [&](std::size_t) { out.emplace_back("<overlong>"); });
    for (const auto& chunk : chunks) reader.Feed(chunk);
    reader.Finish();
    return out;
}

struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::size_t max;
    std::vector<std::string> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LineReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(LineReaderCases, SplitsAsExpected) {
    const auto& c = GetParam();
    EXPECT_EQ(Split(c.chunks, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LineReaderCases,
    ::testing::Values(Case{"whole_lines", {"a\nbc\n"}, 8, {"a", "bc"}},
                      Case{"line_across_reads", {"ab", "c", "d\ne", "f\n"}, 8, {"abcd", "ef"}},
                      Case{"crlf_ending", {"ab\r\ncd\r", "\n"}, 8, {"ab", "cd"}},
                      Case{"inner_cr_kept", {"a\rb\n"}, 8, {"a\rb"}}, Case{"empty_lines", {"\n\r\n\n"}, 8, {"", "", ""}},
                      Case{"last_line_without_ending", {"a\nlast"}, 8, {"a", "last"}},
                      Case{"exactly_the_bound", {"12345678\n"}, 8, {"12345678"}},
                      Case{"exactly_the_bound_with_crlf", {"12345678\r\n"}, 8, {"12345678"}},
                      Case{"one_past_the_bound", {"123456789\n", "ok\n"}, 8, {"<overlong>", "ok"}},
                      Case{"cr_past_the_bound_is_not_an_ending", {"12345678\rx\n"}, 8, {"<overlong>"}},
                      Case{"overlong_across_reads_reported_once",
                           {"1234", "5678", "9abc", "defg", "h\nnext\n"},
                           8,
                           {"<overlong>", "next"}},
                      Case{"overlong_without_end", {"1234567890"}, 8, {"<overlong>"}},
                      Case{"overlong_then_last_line", {"1234567890\nend"}, 8, {"<overlong>", "end"}},
                      Case{"nul_bytes_kept", {std::string("a\0b\n", 4)}, 8, {std::string("a\0b", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// However the stream is cut into reads, the lines are the same.
TEST(LineReader, SameLinesForEveryCutOfTheStream) {
    const std::string stream = "first\r\n\n0123456789abcdef\nsecond\r\nthird";
    const std::vector<std::string> expected = {"first", "", "<overlong>", "second", "third"};
    for (std::size_t step = 1; step <= stream.size(); ++step) {
        std::vector<std::string> chunks;
        for (std::size_t at = 0; at < stream.size(); at += step) chunks.push_back(stream.substr(at, step));
        EXPECT_EQ(Split(chunks, 10), expected) << "reads of " << step << " bytes";
    }
}

TEST(LineReader, DefaultBoundIsOneMebibyte) {
    EXPECT_EQ(LineReader::kDefaultMaxLineBytes, 1024u * 1024u);
    std::string atBound(LineReader::kDefaultMaxLineBytes, 'x');
    auto lines = Split({atBound + "\n" + atBound + "y\n" + "after\n"}, LineReader::kDefaultMaxLineBytes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], atBound);
    EXPECT_EQ(lines[1], "<overlong>");
    EXPECT_EQ(lines[2], "after");
}

}  // namespace
