#pragma once
// The rules by which the document model reads JSON text, shared by the tree reader
// (JsonDocument.h) and the event reader (JsonEvents.h), so that both give the same values.
#include <cstddef>
#include <string_view>

#include "platform/json/JsonToken.h"

namespace platform::json {

// A number as the reader checked it (an optional minus, digits, maybe a fraction or an
// exponent): an integer when it has neither and fits 64 bits, a big integer when it only has
// neither, else a float. The value keeps a view of `text`.
JsonValue NumberValue(std::string_view text);
// A date when the date grammar of JsonDate.h takes the text, else a string; a view of `text`.
JsonValue StringValue(std::string_view text);
// Every byte sequence is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);
// The same, and in the same pass whether a backslash is followed by u anywhere: only a \u
// escape can decode to a lone surrogate, so text without one needs no check for them.
struct TextCheck {
    bool wellFormed;
    bool unicodeEscape;
};
TextCheck CheckText(std::string_view text);
// The leading byte-order-mark bytes that the reader skips, as RapidJSON's UTF-8 memory stream
// does.
size_t ByteOrderMarkLength(std::string_view text);

}  // namespace platform::json
