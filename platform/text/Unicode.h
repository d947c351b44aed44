#pragma once
// Unicode helpers over UTF-16 code units, through ICU: the generator's naming rules work one
// code unit at a time, so the two halves of a surrogate pair are neither letters nor digits
// and map to themselves.
#include <string>
#include <string_view>

namespace platform::text {

// Invalid UTF-8 becomes U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
// True when `text` is well-formed UTF-8 (no surrogates, no overlong forms).
bool IsValidUtf8(std::string_view text);
// `text` with each ill-formed part replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

// General categories Lu, Ll, Lt, Lm, Lo or Nd.
bool IsLetterOrDigit(char16_t unit);
bool IsLetter(char16_t unit);
bool IsDigit(char16_t unit);  // Nd
// Unicode ID_Start and ID_Continue, by code point (what identifier grammars build on).
bool IsIdStart(char32_t codePoint);
bool IsIdContinue(char32_t codePoint);
// Simple one-unit case mappings; a unit without one stays unchanged.
char16_t ToUpper(char16_t unit);
char16_t ToLower(char16_t unit);

std::string ToLower(std::string_view utf8);
std::u16string ToUpper(std::u16string_view text);

// Ordinal comparison without regard to case: the same number of code units, each pair equal
// after the one-unit upper-case mapping.
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform::text
