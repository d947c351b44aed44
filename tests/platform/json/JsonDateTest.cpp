// The date grammar against the JSON library that generated C# reads with: both must take the
// same strings for dates.
#include "platform/json/JsonDate.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonToken.h"
#include "tests/support/Mono.h"
#include "tests/support/TempDir.h"
#include "tests/support/Toolchain.h"

namespace {

// Library result per case: 'D' date, 'S' string, 'E' the library fails on it.
struct Case {
    // The bare text, without JSON quotes; the tests add those through
    // JsonValue::String(...).ToJson().
    const char* text;
    // For the project's own grammar 'S' and 'E' come to the same thing: not a date. Only the run
    // under mono tells them apart.
    char library;
};

// Some rows follow no simple rule and must not be tidied into one: seven and nine fraction digits
// make a date but eight do not, and an offset of +99:99 passes. 253402300799999 is the last
// millisecond of year 9999 and the next one is an 'E', yet 9223372036854775807 is a 'D'.
const Case kCases[] = {
    {"2020-01-01T00:00:00", 'D'},
    {"2020-01-01T00:00:00Z", 'D'},
    {"2020-01-01T00:00:00z", 'D'},
    {"2020-01-01T00:00:00.1", 'D'},
    {"2020-01-01T00:00:00.1234567", 'D'},
    {"2020-01-01T00:00:00.12345678", 'S'},
    {"2020-01-01T00:00:00.123456789", 'D'},
    {"2020-01-01T00:00:00.", 'S'},
    {"2020-01-01T00:00:00+01:00", 'D'},
    {"2020-01-01T00:00:00-01:00", 'D'},
    {"2020-01-01T00:00:00+0100", 'D'},
    {"2020-01-01T00:00:00+01", 'D'},
    {"2020-01-01T00:00:00+1", 'S'},
    {"2020-01-01T00:00:00+99:99", 'D'},
    {"2020-01-01T00:00:00+01:", 'D'},
    {"2020-01-01T00:00:00+01:0", 'S'},
    {"2020-01-01T24:00:00", 'S'},
    {"2020-01-01T23:59:60", 'S'},
    {"2020-02-29T00:00:00", 'D'},
    {"2019-02-29T00:00:00", 'S'},
    {"1900-02-29T00:00:00", 'S'},
    {"2000-02-29T00:00:00", 'D'},
    {"2020-04-31T00:00:00", 'S'},
    {"2020-13-01T00:00:00", 'S'},
    {"0000-01-01T00:00:00", 'S'},
    {"2020-01-01 00:00:00", 'S'},
    {"2020-01-01T00:00", 'S'},
    {"2020-01-01", 'S'},
    {"2020-01-01T00:00:00 ", 'S'},
    {" 2020-01-01T00:00:00", 'S'},
    {"2020-01-01T00:00:00.5+02:00", 'D'},
    {"2020-01-01T00:00:00:00", 'D'},
    {"2020-01-01T00:00:0001", 'D'},
    {"2020-01-01T00:00:00010", 'S'},
    {"2020-01-01T00:00:00ZZ", 'S'},
    {"2020-01-01t00:00:00", 'S'},
    {"2020-1-01T00:00:00", 'S'},
    {"9999-12-31T23:59:59.9999999-01:00", 'D'},
    {"2020-01-01T00:00:00é", 'S'},
    {"/Date(0)/", 'D'},
    {"/Date(1234567890123)/", 'D'},
    {"/Date(-1234)/", 'D'},
    {"/Date(1234+0100)/", 'D'},
    {"/Date(1234-0130)/", 'D'},
    {"/Date(1234+01)/", 'D'},
    {"/Date(+1234)/", 'D'},
    {"/Date( 1234 )/", 'D'},
    {"/Date(1234+01é)/", 'D'},
    {"/Date(abc)/", 'S'},
    {"/Date(12 34)/", 'S'},
    {"/Date(99999999999999999999)/", 'S'},
    {"/Date(1234)/x", 'S'},
    {"/date(1234)/", 'S'},
    {"/Date(1-+00)/", 'S'},
    {"/Date(9223372036854775807)/", 'D'},
    {"/Date(253402300799999)/", 'D'},
    {"/Date(-62135596800000)/", 'D'},
    {"/Date(1234+01:00)/", 'E'},
    {"/Date()/", 'E'},
    {"/Date(1234+1)/", 'E'},
    {"/Date(253402300800000)/", 'E'},
    {"/Date(1234+)/", 'E'},
    {"abc", 'S'},
};

// The number counts milliseconds from 1970 in UTC. -1234 is 1.234 seconds before midnight, hence
// 58.766 seconds of the last minute of 1969. Zeros at the end of the fraction are dropped, so 500
// gives .5 and 0 gives no fraction. An offset such as +0500 does not move the instant, and a text
// already in ISO form keeps its own offset.
TEST(JsonDate, MicrosoftFormsAreWrittenAsTheirInstantInUtc) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Date(1335205543511)/", "2012-04-23T18:25:43.511Z"},
        {"/Date(1335205543500)/", "2012-04-23T18:25:43.5Z"},
        {"/Date(0)/", "1970-01-01T00:00:00Z"},
        {"/Date(-1234)/", "1969-12-31T23:59:58.766Z"},
        {"/Date(1335205543511+0500)/", "2012-04-23T18:25:43.511Z"},
        {"/Date(951782400000)/", "2000-02-29T00:00:00Z"},
        {"/Date(-62135596800000)/", "0001-01-01T00:00:00Z"},
        {"/Date(253402300799999)/", "9999-12-31T23:59:59.999Z"},
        {"2012-04-23T18:25:43.511+02:00", "2012-04-23T18:25:43.511+02:00"},
    };
    for (const auto& [text, iso] : cases) {
        EXPECT_EQ(platform::json::IsoDateText(text), iso) << text;
        // The same conversion by the longer way: the text is quoted as JSON, parsed into a date
        // and written again. It must agree with the direct call above.
        EXPECT_EQ(platform::json::JsonDocument::Parse(platform::json::JsonValue::String(text).ToJson())->Root().ToJson(),
                  std::string("\"") + iso + "\"")
            << text;
    }
}

TEST(JsonDate, GrammarTable) {
    for (const Case& c : kCases) {
        EXPECT_EQ(platform::json::IsDateText(c.text), c.library == 'D') << c.text;
        auto doc = platform::json::JsonDocument::Parse(platform::json::JsonValue::String(c.text).ToJson());
        // The document has to type a string as a date exactly where IsDateText accepts it, or the
        // two would disagree about the same text.
        EXPECT_EQ(doc->Root().Type() == platform::json::JsonTokenType::Date, c.library == 'D') << c.text;
        if (c.library == 'D') {
            EXPECT_EQ(doc->Root().Text(), c.text);  // the text kept as read
            // Written as ISO 8601: an ISO form as it is, the Microsoft form as its instant.
            const std::string written = doc->Root().ToJson();
            if (c.text[0] != '/')
                EXPECT_EQ(written, platform::json::JsonValue::String(c.text).ToJson());
            else
                EXPECT_TRUE(platform::json::IsDateText(written.substr(1, written.size() - 2))) << written;
        }
    }
}

// The table's library column is checked against the library itself under mono.
TEST(JsonDate, TableAgreesWithNewtonsoftUnderMono) {
    auto mono = testsupport::MonoToolchain::Find();
    if (!mono) AOT_TOOLCHAIN_MISSING(testsupport::MonoToolchain::MissingReason());

    testsupport::TempDir dir("json-date-probe");
    std::string cases;
    // One quoted text per line, in table order. The probe answers line by line, so its position is
    // all that ties an answer to its row.
    for (const Case& c : kCases) cases += platform::json::JsonValue::String(c.text).ToJson() + "\n";
    testsupport::WriteFile(dir / "cases.txt", cases);

    testsupport::CSharpBuild build;
    build.assemblyName = "probe";
    // The probe prints one letter per line, and for a Microsoft form the instant in UTC after it.
    // The F digits in its format drop zeros at the end, as IsoDateText does. Catching inside the
    // loop turns a failing text into "E" and lets the remaining lines still be answered.
    build.sources.push_back(
        testsupport::CSharpSource::Text("probe.cs", R"(using System; using System.IO; using Newtonsoft.Json;
class Probe { static void Main(string[] a) {
  foreach (var line in File.ReadAllLines(a[0])) {
    try {
      var r = new JsonTextReader(new StringReader(line));
      r.DateParseHandling = DateParseHandling.DateTime;
      r.Read();
      string instant = r.TokenType == JsonToken.Date && line.StartsWith("\"/")
          ? " " + ((DateTime)r.Value).ToUniversalTime().ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFF'Z'") : "";
      Console.WriteLine((r.TokenType == JsonToken.Date ? "D" : r.TokenType == JsonToken.String ? "S" : "?") + instant);
    } catch (Exception) { Console.WriteLine("E"); }
  }
}})"));
    auto compiled = mono->Compile(build, dir.Path());
    ASSERT_TRUE(compiled.ok) << compiled.Messages();
    auto run = mono->Run(compiled.assembly, {(dir / "cases.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Output();

    std::istringstream result(run.out);
    std::string line;
    // Declared outside the loop because the count is checked after it.
    size_t i = 0;
    for (; std::getline(result, line) && i < std::size(kCases); ++i) {
        // For "/Date(0)/" this becomes "D 1970-01-01T00:00:00Z"; an ISO date is expected as a lone
        // "D", since the probe prints no instant for it.
        std::string expected(1, kCases[i].library);
        // The library's instant of a Microsoft form is the one it is written as.
        if (kCases[i].library == 'D' && kCases[i].text[0] == '/')
            expected += " " + platform::json::IsoDateText(kCases[i].text);
        EXPECT_EQ(line, expected) << kCases[i].text;
    }
    // Catches a probe that printed fewer lines than there are rows; without it the missing rows
    // would pass unseen.
    EXPECT_EQ(i, std::size(kCases));
}

}  // namespace
