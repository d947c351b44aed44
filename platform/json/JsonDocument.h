#pragma once
// Reads JSON text into the token tree of JsonToken.h. The document keeps one copy of the text
// and reads it in place with RapidJSON's SAX reader: strings, names and number texts are
// views into that copy (unescaped where they stand), nodes go to the document's arena.
//   - object members keep document order; a name that repeats replaces the earlier value in
//     the earlier place (as Newtonsoft.Json does);
//   - integers that fit a signed 64-bit integer are integers, larger ones keep their digits;
//     a number with a fraction or an exponent is a float;
//   - strings in a date-time form (JsonDate.h) are dates, keeping their text; written as
//     ISO 8601 (the Microsoft form as its instant in UTC);
//   - nesting deeper than MaxDepth fails; reading stops after the first value;
//   - every error is a JsonReaderException naming what is wrong, with line and column.
#include <memory>
#include <string_view>

#include "platform/json/JsonArena.h"
#include "platform/json/JsonReaderException.h"
#include "platform/json/JsonToken.h"

namespace platform::json {

class JsonDocument {
public:
    static constexpr int MaxDepth = 64;

    static std::unique_ptr<JsonDocument> Parse(std::string_view text);

    const JsonValue& Root() const { return _root; }
    // The document's own memory beside the caller's text: its copy of the text and the nodes.
    size_t BytesReserved() const { return _arena.BytesReserved(); }

    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

private:
    JsonDocument() = default;
    friend class JsonDocumentBuilder;

    JsonArena _arena;
    JsonValue _root;
};

}  // namespace platform::json
