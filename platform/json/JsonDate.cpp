#include "platform/json/JsonDate.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform::json {
namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Two ASCII digits at `i` within [0, end).
template <class S>
bool Parse2Digit(const S& s, size_t i, size_t end, int& value) {
    if (i + 1 >= end) return false;
    if (!IsDigit(s[i]) || !IsDigit(s[i + 1])) return false;
    value = (s[i] - '0') * 10 + (s[i + 1] - '0');
    return true;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool IsIsoDate(std::string_view s) {
    // Every character of an accepted text is ASCII, so bytes serve as UTF-16 units here.
    const size_t end = s.size();
    if (end < 19 || end > 40 || !IsDigit(s[0]) || s[10] != 'T') return false;
    int y1, y2, month, day, hour, minute, second;
    if (!Parse2Digit(s, 0, end, y1) || !Parse2Digit(s, 2, end, y2)) return false;
    const int year = y1 * 100 + y2;
    if (year < 1 || s[4] != '-' || !Parse2Digit(s, 5, end, month) || month < 1 || month > 12) return false;
    if (s[7] != '-' || !Parse2Digit(s, 8, end, day) || day < 1 || day > DaysInMonth(year, month)) return false;
    if (!Parse2Digit(s, 11, end, hour) || hour >= 24 || s[13] != ':') return false;
    if (!Parse2Digit(s, 14, end, minute) || minute >= 60 || s[16] != ':') return false;
    if (!Parse2Digit(s, 17, end, second) || second >= 60) return false;
    size_t i = 19;
    if (i < end && s[i] == '.') {
        // Up to seven digits; digits beyond them are left to the zone part, as that reader does.
        int digits = 0;
        while (++i < end && digits < 7) {
            if (!IsDigit(s[i])) break;
            ++digits;
        }
        if (digits == 0) return false;
    }
    if (i < end) {
        const char c = s[i];
        int unused;
        if (c == 'z' || c == 'Z') {
            ++i;
        } else {
            if (i + 2 < end && Parse2Digit(s, i + 1, end, unused) && (c == '-' || c == '+')) i += 3;
            if (i < end) {
                if (s[i] == ':') {
                    ++i;
                    if (i + 1 < end && Parse2Digit(s, i, end, unused)) i += 2;
                } else if (i + 1 < end && Parse2Digit(s, i, end, unused)) {
                    i += 2;
                }
            }
        }
    }
    return i == end;
}

bool IsNetWhite(char16_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

// An integer in the invariant "Integer" number style: blanks, an optional sign, digits, blanks,
// then only NUL characters. Empty on failure or overflow.
std::optional<int64_t> ParseNetInteger(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && IsNetWhite(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    if (i >= s.size() || !IsDigit(s[i])) return std::nullopt;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        const uint64_t digit = s[i] - u'0';
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    while (i < s.size() && IsNetWhite(s[i])) ++i;
    while (i < s.size() && s[i] == 0) ++i;
    if (i != s.size()) return std::nullopt;
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

std::u16string ToUtf16Lossy(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 0xE) {
            cp = c & 0x0F;
            n = 3;
        } else {
            cp = c & 0x07;
            n = 4;
        }
        if (i + n > s.size()) n = s.size() - i;
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// The instant of a Microsoft form as that reader gets it, in ticks of 100 ns since
// 0001-01-01T00:00:00 UTC; none when the text is no such date.
std::optional<int64_t> MicrosoftDateTicks(std::string_view text) {
    if (text.size() < 8 || !text.starts_with("/Date(") || !text.ends_with(")/")) return std::nullopt;
    const std::u16string s = ToUtf16Lossy(text.substr(6, text.size() - 8));
    const std::u16string_view body(s);
    if (body.empty()) return std::nullopt;  // that reader fails on it: no date
    size_t sign = body.find(u'+', 1);
    if (sign == body.npos) sign = body.find(u'-', 1);
    std::u16string_view number = body;
    if (sign != body.npos) {
        const std::u16string_view offset = body.substr(sign);
        // Offset hours are the two units after the sign, minutes the next two when present;
        // anything else makes that reader fail.
        if (offset.size() < 3 || !ParseNetInteger(offset.substr(1, 2))) return std::nullopt;
        if (offset.size() >= 5 && !ParseNetInteger(offset.substr(3, 2))) return std::nullopt;
        number = body.substr(0, sign);
    }
    const std::optional<int64_t> milliseconds = ParseNetInteger(number);
    if (!milliseconds) return std::nullopt;
    // The tick arithmetic of that reader wraps; a result outside the DateTime range fails.
    const int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(*milliseconds) * 10000u + 621355968000000000u);
    if (ticks < 0 || ticks > 3155378975999999999) return std::nullopt;
    return ticks;
}

bool IsMicrosoftDate(std::string_view text) { return MicrosoftDateTicks(text).has_value(); }

// The civil date of a day count from 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

std::string IsoDateText(std::string_view text) {
    const std::optional<int64_t> ticks = text.starts_with('/') ? MicrosoftDateTicks(text) : std::nullopt;
    if (!ticks) return std::string(text);
    constexpr int64_t kTicksPerSecond = 10000000;
    constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
    constexpr int64_t kDaysTo1970 = 719162;
    int64_t year;
    int month, day;
    CivilFromDays(*ticks / kTicksPerDay - kDaysTo1970, year, month, day);
    const int64_t inDay = *ticks % kTicksPerDay;
    const int64_t seconds = inDay / kTicksPerSecond;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(year), month, day,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    std::string out = buffer;
    // Seven fraction digits at most, trailing zeros dropped, none for a whole second.
    if (const int64_t fraction = inDay % kTicksPerSecond; fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07d", static_cast<int>(fraction));
        std::string digits = buffer;
        while (digits.back() == '0') digits.pop_back();
        out += digits;
    }
    return out + "Z";
}

bool IsDateText(std::string_view text) {
    if (text.empty()) return false;
    if (text[0] == '/') return IsMicrosoftDate(text);
    return IsIsoDate(text);
}

}  // namespace platform::json
