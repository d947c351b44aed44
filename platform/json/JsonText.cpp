#include "platform/json/JsonText.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/json/JsonDate.h"

namespace platform::json {

JsonValue NumberValue(std::string_view text) {
    const char* str = text.data();
    const char* p = str + (*str == '-');
    const char* end = str + text.size();
    uint64_t magnitude = 0;
    for (const char* d = p; d != end; ++d) {
        if (*d < '0' || *d > '9') return JsonValue::Float(text);
        // Long digit runs may wrap here, harmlessly: the result is used only for 18 digits or
        // fewer.
        magnitude = magnitude * 10 + unsigned(*d - '0');
    }
    // Eighteen digits stay below 2^63, so neither the cast nor the negation overflows.
    if (end - p <= 18) return JsonValue::Integer(*str == '-' ? -int64_t(magnitude) : int64_t(magnitude));
    int64_t value = 0;  // 19 digits or more: near or past the 64-bit range
    // 9223372036854775807 still converts here; 9223372036854775808 is out of range and keeps its
    // digits.
    const auto r = std::from_chars(str, end, value);
    if (r.ec == std::errc() && r.ptr == end) return JsonValue::Integer(value);
    return JsonValue::BigInteger(text);
}

JsonValue StringValue(std::string_view text) {
    return IsDateText(text) ? JsonValue::Date(text) : JsonValue::String(text);
}

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// Some byte of `word` is a backslash.
bool HasBackslash(uint64_t word) {
    // A backslash byte becomes zero, and subtracting one then sets its high bit.
    const uint64_t x = word ^ (kOnes * '\\');
    return ((x - kOnes) & ~x & kHighs) != 0;
}

template <bool FindEscape>
TextCheck Check(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    bool escape = false;
    auto look = [&](size_t from, size_t to) {
        if constexpr (FindEscape) {
            // The lookahead is bounded by the whole text, not the block, so a pair split across
            // two words is found. An escaped backslash before a u also counts, which costs only a
            // needless surrogate check.
            for (size_t k = from; k < to && !escape; ++k) escape = s[k] == '\\' && k + 1 < n && s[k + 1] == 'u';
        }
    };
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & kHighs) == 0) {
                if (FindEscape && !escape && HasBackslash(word)) look(i, i + 8);
                i += 8;
                continue;
            }
        }
        const unsigned c = s[i];
        if (c < 0x80) {
            look(i, i + 1);
            ++i;
            continue;
        }
        size_t length;
        unsigned low = 0x80, high = 0xBF;  // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return {false, escape};
        }
        // The length test must come first, as it keeps the reads below inside the text.
        if (i + length > n || s[i + 1] < low || s[i + 1] > high) return {false, escape};
        for (size_t k = 2; k < length; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return {false, escape};
        i += length;
    }
    return {true, escape};
}

}  // namespace

bool IsWellFormedUtf8(std::string_view text) { return Check<false>(text).wellFormed; }

TextCheck CheckText(std::string_view text) { return Check<true>(text); }

size_t ByteOrderMarkLength(std::string_view text) {
    size_t skipped = 0;
    // A partial mark counts too: EF BB followed by a brace gives 2.
    for (unsigned char mark : {0xEFu, 0xBBu, 0xBFu})
        if (skipped < text.size() && static_cast<unsigned char>(text[skipped]) == mark) ++skipped;
    return skipped;
}

}  // namespace platform::json
