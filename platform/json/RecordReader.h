#pragma once
// The reading half of the record serializer (see Record.h): a parsed JSON object and views of
// its values, kept free of the parser's headers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json {

// A view of one parsed value; valid while the ParsedRecord it came from lives.
class RecordValue {
public:
    explicit RecordValue(const void* value) : _value(value) {}

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    // "null", "a boolean", "an object", "an array", "a string", "a number"
    const char* KindName() const;

    // Members of an object, elements of an array; 0 for any other value.
    std::size_t Size() const;
    std::string_view MemberName(std::size_t index) const;
    RecordValue MemberValue(std::size_t index) const;
    RecordValue Element(std::size_t index) const;

    // Typed access; nullopt when the value is not of that type (or out of its range).
    std::optional<std::string_view> AsString() const;
    std::optional<bool> AsBool() const;
    std::optional<std::int32_t> AsInt32() const;
    std::optional<std::int64_t> AsInt64() const;
    std::optional<double> AsNumber() const;
    bool IsInteger() const;

private:
    const void* _value;
};

// Parses a text that must be exactly one JSON object (white space around it allowed), under
// the reading rules of ObjectReader.h; throws platform::SerializationException naming what is
// wrong and where.
class ParsedRecord {
public:
    explicit ParsedRecord(std::string_view json);
    ~ParsedRecord();
    ParsedRecord(const ParsedRecord&) = delete;
    ParsedRecord& operator=(const ParsedRecord&) = delete;

    RecordValue Root() const;

private:
    struct Document;
    std::unique_ptr<Document> _document;
};

namespace detail {

// Set `field` from `value` when the JSON type fits; null leaves it alone; anything else is
// a warning on the console and leaves it alone.
void AssignValue(const RecordValue& value, std::string_view member, std::optional<std::string>& field);
void AssignValue(const RecordValue& value, std::string_view member, std::string& field);
void AssignValue(const RecordValue& value, std::string_view member, std::int32_t& field);
void AssignValue(const RecordValue& value, std::string_view member, std::int64_t& field);
void AssignValue(const RecordValue& value, std::string_view member, bool& field);

void WarnMismatch(std::string_view member, std::string_view expected, const RecordValue& found);

}  // namespace detail

}  // namespace platform::json
