/*
 * Covers the text helpers: sinks that take lines and composite formats, into a string or a file,
 * then Unicode classification and case-insensitive comparison, and finally the English
 * singularizer. StringTextSink is read back through Text, while FileTextSink is closed first and
 * its file then read as raw bytes. The file tests work under AOT_BINARY_DIR, and the Unicode and
 * singularizer tests touch no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/errors/Exceptions.h"
#include "platform/text/EnglishSingularizer.h"
#include "platform/text/TextSink.h"
#include "platform/text/Unicode.h"

using namespace platform::text;

namespace {

TEST(TextSink, WritesLinesAndCompositeFormats) {
    StringTextSink sink;
    sink.WriteLine("plain {0} kept");  // a line without arguments is not a template
    sink.WriteLine();
    sink.WriteLine("    {0} class {1} ", "public", std::string("Root"));
    // An empty optional prints as nothing, placeholders may repeat and come in any order, and
    // doubled braces stand for one. With {0} empty and {1} "b" the line is "bb {x}".
    sink.WriteLine("{1}{0}{1} {{x}}", std::optional<std::string>(), std::optional<std::string>("b"));
    sink.WriteLine("[{0}]", std::nullopt);
    EXPECT_EQ(sink.Text(), "plain {0} kept\n\n    public class Root \nbb {x}\n[]\n");
}

TEST(TextSink, MalformedTemplatesRaiseFormatErrors) {
    // With two arguments {2} is out of range; the others have an unclosed brace, a lone closing
    // brace or an index that is no number.
    for (const char* format : {"{2}", "{", "}", "{a}", "{0", "x}y"}) {
        EXPECT_THROW(Format(format, {"a", "b"}), platform::FormatException) << format;
    }
}

TEST(TextSink, FileStartsWithByteOrderMarkWhenAskedAndReplacesOldContent) {
    const auto path = std::filesystem::path(AOT_BINARY_DIR) / "tests" / "text_sink.cs";
    std::filesystem::create_directories(path.parent_path());
    {
        std::ofstream old(path);
        // Longer than the new line, so a sink that overwrote without replacing would leave a
        // visible tail.
        old << "old content that is longer than the new one\n";
    }
    // The second round runs over the file of the first, so a byte order mark that was kept from
    // before would show up.
    for (bool bom : {true, false}) {
        {
            FileTextSink sink(path.string(), bom);
            sink.WriteLine("a {0}", "é");
            sink.Close();
        }
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes, std::string(bom ? "\xEF\xBB\xBF" : "") + "a \xC3\xA9\n");
    }
    // A path that cannot be opened is reported by the constructor, before any line is written.
    EXPECT_THROW(FileTextSink("/nonexistent-dir/x/y.cs", true), platform::Exception);
}

// The file is a new one: another name of the old file (a link) keeps the old text.
TEST(TextSink, FileReplacesTheOldFileRatherThanWritingThroughIt) {
    namespace fs = std::filesystem;
    const auto dir = fs::path(AOT_BINARY_DIR) / "tests" / "text_sink_replace";
    // Clears what an aborted run may have left; creating a link fails when its name already
    // exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    { std::ofstream(dir / "target.cs") << "kept\n"; }
    fs::create_symlink(dir / "target.cs", dir / "link.cs");
    fs::create_hard_link(dir / "target.cs", dir / "hard.cs");
    // For both kinds of link the name must end up on a new file. Writing through either would
    // change target.cs, which is checked after the loop.
    for (const char* name : {"link.cs", "hard.cs"}) {
        FileTextSink sink((dir / name).string(), false);
        sink.WriteLine("new");
        sink.Close();
        EXPECT_FALSE(fs::is_symlink(dir / name)) << name;
        std::ifstream in(dir / name);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "new\n") << name;
    }
    std::ifstream target(dir / "target.cs");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(target)), {}), "kept\n");
    fs::remove_all(dir);
}

TEST(Unicode, LettersDigitsAndUpperCaseByCodeUnit) {
    EXPECT_TRUE(IsLetterOrDigit(u'a'));
    EXPECT_TRUE(IsLetterOrDigit(u'\u00E9'));
    EXPECT_TRUE(IsLetterOrDigit(u'\u0663'));  // Arabic-Indic three, Nd
    EXPECT_TRUE(IsLetterOrDigit(u'\u02B0'));  // Lm
    EXPECT_TRUE(IsLetterOrDigit(u'\u4E2D'));  // Lo
    EXPECT_FALSE(IsLetterOrDigit(u'_'));
    EXPECT_FALSE(IsLetterOrDigit(u'\u00B2'));                      // superscript two is No, not Nd
    EXPECT_FALSE(IsLetterOrDigit(static_cast<char16_t>(0xD83D)));  // a surrogate half
    EXPECT_EQ(ToUpper(u'\u00E9'), u'\u00C9');
    // The upper case of this letter is "SS", two units, which a function returning a single unit
    // cannot give, so the letter stays.
    EXPECT_EQ(ToUpper(u'\u00DF'), u'\u00DF');  // no one-unit upper case
    EXPECT_EQ(ToLower("ÀDDRESS"), "àddress");
}

TEST(Unicode, OrdinalIgnoreCaseComparison) {
    EXPECT_TRUE(EqualsOrdinalIgnoreCase("Address", "aDDRESS"));
    EXPECT_TRUE(EqualsOrdinalIgnoreCase("élan", "ÉLAN"));
    // In UTF-8 both texts take 7 bytes, as the sharp s needs two; the lengths that differ are
    // those in characters, 6 and 7.
    EXPECT_FALSE(EqualsOrdinalIgnoreCase("straße", "STRASSE"));  // lengths differ
    EXPECT_FALSE(EqualsOrdinalIgnoreCase("Item", "Items"));
    EXPECT_TRUE(EqualsOrdinalIgnoreCase("", ""));
}

TEST(EnglishSingularizer, RegularIrregularAndUncountableWordsKeepCase) {
    EnglishSingularizer s;
    // The table mixes regular endings with words that share an ending but not a rule: Wolves gives
    // Wolf while Drives gives Drive, and Boxes loses "es" while Sizes loses only "s". In a
    // compound only the last word changes (SalesPeople), and words that are already singular, such
    // as Address and Class, must keep their final s.
    const std::pair<const char*, const char*> cases[] = {
        {"Categories", "Category"},
        {"UserAccounts", "UserAccount"},
        {"Items", "Item"},
        {"items", "item"},
        {"ITEMS", "ITEM"},
        {"Boxes", "Box"},
        {"Matches", "Match"},
        {"Addresses", "Address"},
        {"Statuses", "Status"},
        {"People", "Person"},
        {"Children", "Child"},
        {"SalesPeople", "SalesPerson"},
        {"Data", "Data"},
        {"News", "News"},
        {"Series", "Series"},
        {"Wolves", "Wolf"},
        {"Drives", "Drive"},
        {"Heroes", "Hero"},
        {"Analyses", "Analysis"},
        {"Address", "Address"},
        {"Class", "Class"},
        {"Responses", "Response"},
        {"Houses", "House"},
        {"Indices", "Index"},
        {"Sizes", "Size"},
        {"Photos", "Photo"},
        {"Areas", "Area"},
        {"Ties", "Tie"},
        {"Item", "Item"},
        {"", ""},
        {"Men", "Man"},
        {"Geese", "Goose"},
    };
    for (auto [plural, singular] : cases) EXPECT_EQ(s.Singularize(plural), singular) << plural;
}

}  // namespace
