#pragma once
// Reads JSON text by the document model's rules (JsonDocument.h: the first value only, numbers
// kept as text, dates, the depth limit, the encoding checks) and hands each event to a handler
// instead of building a tree, so a reader that keeps only a summary needs no memory for the
// document. Where the document model would fail, this reader only says no: the caller reads the
// text with JsonDocument for the error and its place.
//
// Handler:
//   bool Value(const JsonValue& value);        a scalar; its text is a view valid during the call
//   bool Key(std::string_view name);           valid during the call
//   bool StartObject(size_t at);  bool EndObject(size_t end);
//   bool StartArray(size_t at);   bool EndArray(size_t end);
// `at` is the offset of the opening bracket in the text, `end` the offset just past the closing
// one, so [at, end) is the value's own text. A handler that returns false stops the read.

// RapidJSON's options, its vector scan among them, are the build's (platform/CMakeLists.txt).
#include <rapidjson/reader.h>

#include <cstddef>
#include <string_view>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonText.h"
#include "platform/json/SurrogateCheck.h"

namespace platform::json {

namespace detail {

template <class Handler>
class JsonEventAdapter {
public:
    JsonEventAdapter(Handler& handler, const rapidjson::StringStream& stream, size_t skipped)
        : _handler(handler), _stream(stream), _skipped(skipped) {}

    bool Null() { return _handler.Value(JsonValue::Null()); }
    bool Bool(bool b) { return _handler.Value(JsonValue::Boolean(b)); }
    // Numbers arrive as text (RawNumber); these serve only the interface.
    bool Int(int i) { return _handler.Value(JsonValue::Integer(i)); }
    bool Uint(unsigned u) { return _handler.Value(JsonValue::Integer(u)); }
    bool Int64(int64_t i) { return _handler.Value(JsonValue::Integer(i)); }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        return _handler.Value(NumberValue({str, length}));
    }
    bool String(const char* str, rapidjson::SizeType length, bool) { return _handler.Value(StringValue({str, length})); }
    bool Key(const char* str, rapidjson::SizeType length, bool) { return _handler.Key({str, length}); }
    bool StartObject() { return Open() && _handler.StartObject(Offset() - 1); }
    bool EndObject(rapidjson::SizeType) { return Close() && _handler.EndObject(Offset()); }
    bool StartArray() { return Open() && _handler.StartArray(Offset() - 1); }
    bool EndArray(rapidjson::SizeType) { return Close() && _handler.EndArray(Offset()); }

private:
    // The reader has taken the bracket when it reports it.
    size_t Offset() const { return _skipped + _stream.Tell(); }
    bool Open() { return ++_depth <= JsonDocument::MaxDepth; }
    bool Close() {
        --_depth;
        return true;
    }

    Handler& _handler;
    const rapidjson::StringStream& _stream;
    size_t _skipped;
    int _depth = 0;
};

}  // namespace detail

// True when the text is one the document model reads and the handler took every event. The
// text must be followed by a zero byte, as a std::string's text (or its tail) is: the reader
// reads the end of text as that byte, as the document model does.
template <class Handler>
bool ReadJsonEvents(std::string_view text, Handler& handler) {
    const size_t skipped = ByteOrderMarkLength(text);
    const std::string_view body = text.substr(skipped);
    // Text the document model reads only with the encoding check fails there or reads the same.
    const TextCheck check = CheckText(body);
    if (!check.wellFormed) return false;
    constexpr unsigned flags = rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::StringStream stream(body.data());
    detail::JsonEventAdapter<Handler> adapter(handler, stream, skipped);
    rapidjson::Reader reader;
    if (!check.unicodeEscape) return !reader.Parse<flags>(stream, adapter).IsError();
    SurrogateCheck<detail::JsonEventAdapter<Handler>> checked(adapter);
    return !reader.Parse<flags>(stream, checked).IsError();
}

}  // namespace platform::json
