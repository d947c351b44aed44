#pragma once
// The writing half of the record serializer (see Record.h): compact JSON text, kept free of
// the writer library's headers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json {

class RecordWriter {
public:
    RecordWriter();
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void StartObject();
    void EndObject();
    void StartArray();
    void EndArray();
    void Key(std::string_view name);

    // A text without a value is written as "", never as null.
    void Value(const std::optional<std::string>& text);
    void Value(const std::string& text);
    void Value(std::int32_t number);
    void Value(std::int64_t number);
    void Value(bool flag);

    // The text written so far; the writer is spent afterwards.
    std::string Take();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace platform::json
