#pragma once
// Which strings are dates. Generated C# reads its input with Newtonsoft.Json, which turns
// some strings into DateTime values while reading; a member's inferred kind must agree with
// what that reader gives, so this follows its grammar, quirks included:
//   ISO form: yyyy-MM-ddTHH:mm:ss, valid calendar date and time (hour below 24), an optional
//     fraction of 1 to 7 digits, then optionally "Z"/"z", or a sign with two digits of hours
//     followed by ":"? and two digits of minutes (each part optional as that reader allows).
//   Microsoft form: "/Date(" milliseconds [sign offset] ")/".
// A string that makes that reader fail outright (for instance "/Date()/") counts as a string.
#include <string>
#include <string_view>

namespace platform::json {

bool IsDateText(std::string_view text);

// The ISO 8601 date-time text of a date text: a Microsoft form becomes its instant in UTC
// ("/Date(1335205543511)/" gives "2012-04-23T18:25:43.511Z"; an offset in it does not move
// the instant); an ISO form stays as it is.
std::string IsoDateText(std::string_view text);

}  // namespace platform::json
