/*
 * Builds compact JSON by passing calls on to a RapidJSON writer that appends to an in-memory
 * buffer. The caller supplies the structure: a Key before each value of an object and an End for
 * each Start. Texts take a longer path, through a UTF-8 check and a length check, before they
 * reach the writer.
 */
#include "platform/json/RecordWriter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <limits>

#include "platform/errors/Exceptions.h"
#include "platform/text/Unicode.h"

namespace platform::json {

struct RecordWriter::State {
    rapidjson::StringBuffer buffer;
    // The writer keeps a reference to `buffer`, so `buffer` must stay declared first: it is then
    // built before the writer and destroyed after it.
    rapidjson::Writer<rapidjson::StringBuffer> writer{buffer};
};

RecordWriter::RecordWriter() : _state(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State to delete it.
RecordWriter::~RecordWriter() = default;

namespace {

rapidjson::SizeType Length(std::string_view text) {
    // Without this check the cast would cut the size: with a 32-bit SizeType, 4294967301 bytes
    // would be written as 5.
    if (text.size() > std::numeric_limits<rapidjson::SizeType>::max())
        throw SerializationException("JSON text member is too long to write");
    return static_cast<rapidjson::SizeType>(text.size());
}

}  // namespace

void RecordWriter::StartObject() { _state->writer.StartObject(); }
void RecordWriter::EndObject() { _state->writer.EndObject(); }
void RecordWriter::StartArray() { _state->writer.StartArray(); }
void RecordWriter::EndArray() { _state->writer.EndArray(); }
void RecordWriter::Key(std::string_view name) { _state->writer.Key(name.data(), Length(name)); }

void RecordWriter::Value(const std::optional<std::string>& text) {
    if (text)
        Value(*text);
    else
        _state->writer.String("", 0);
}

void RecordWriter::Value(const std::string& text) {
    // Every line the host reads is UTF-8: an ill-formed part of a text becomes U+FFFD.
    if (!text::IsValidUtf8(text)) {
        const std::string valid = text::ToValidUtf8(text);
        _state->writer.String(valid.data(), Length(valid));
        return;
    }
    _state->writer.String(text.data(), Length(text));
}
void RecordWriter::Value(std::int32_t number) { _state->writer.Int(number); }
void RecordWriter::Value(std::int64_t number) { _state->writer.Int64(number); }
void RecordWriter::Value(bool flag) { _state->writer.Bool(flag); }

std::string RecordWriter::Take() { return std::string(_state->buffer.GetString(), _state->buffer.GetSize()); }

}  // namespace platform::json
