/*
 * Converts text between UTF-8 and UTF-16 through ICU, and classifies and case-maps characters on
 * top of that. The string helpers that take UTF-8 go through ToUtf16, work on one code unit at a
 * time and, where they return text, come back through ToUtf8. Nothing is kept between calls.
 */
#include "platform/text/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace platform::text {

std::u16string ToUtf16(std::string_view utf8) {
    // One UTF-8 byte never gives more than one UTF-16 unit (three bytes give one, four give two),
    // so the byte count is always room enough; ICU reports the length really used.
    std::u16string out(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    // A buffer filled to the last unit leaves no room for a terminator, which ICU reports as a
    // warning and not a failure. A real failure gives the empty text.
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    // Three bytes per unit is the worst case: U+20AC is one unit and three bytes, as is the U+FFFD
    // put in for a lone surrogate, while a surrogate pair is two units and four bytes.
    std::string out(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                       reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr,
                       &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        // Four leads narrow this range. After E0 a lower byte would be overlong (E0 9F BF spells
        // U+07FF, which fits two bytes), and likewise after F0; after ED a higher one would give a
        // surrogate (ED A0 80 is U+D800), and after F4 a value above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // Must come before the reads of p[1] and beyond, since a sequence may be cut off at the
        // end of the text.
        if (end - p < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        p += length;
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    return ToUtf8(ToUtf16(text));
}

bool IsLetter(char16_t unit) {
    switch (u_charType(unit)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER: return true;
        default: return false;
    }
}

bool IsDigit(char16_t unit) { return u_charType(unit) == U_DECIMAL_DIGIT_NUMBER; }

bool IsLetterOrDigit(char16_t unit) { return IsLetter(unit) || IsDigit(unit); }

bool IsIdStart(char32_t codePoint) { return u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_ID_START); }

bool IsIdContinue(char32_t codePoint) { return u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_ID_CONTINUE); }

char16_t ToUpper(char16_t unit) {
    const UChar32 mapped = u_toupper(unit);
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

char16_t ToLower(char16_t unit) {
    const UChar32 mapped = u_tolower(unit);
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

std::string ToLower(std::string_view utf8) {
    std::u16string s = ToUtf16(utf8);
    for (char16_t& c : s) c = ToLower(c);
    return ToUtf8(s);
}

std::u16string ToUpper(std::u16string_view text) {
    std::u16string s(text);
    for (char16_t& c : s) c = ToUpper(c);
    return s;
}

bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const std::u16string x = ToUtf16(a), y = ToUtf16(b);
    // The case mapping is one unit to one unit, so texts of different length cannot match.
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i] && ToUpper(x[i]) != ToUpper(y[i])) return false;
    return true;
}

}  // namespace platform::text
