#include "platform/json/RecordReader.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <limits>

#include "platform/engine/Console.h"
#include "platform/errors/Exceptions.h"

namespace platform::json {
namespace {

const rapidjson::Value& V(const void* value) {
    return *static_cast<const rapidjson::Value*>(value);
}

const char* TypeName(const rapidjson::Value& v) {
    switch (v.GetType()) {
        case rapidjson::kNullType:
            return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return "a boolean";
        case rapidjson::kObjectType:
            return "an object";
        case rapidjson::kArrayType:
            return "an array";
        case rapidjson::kStringType:
            return "a string";
        case rapidjson::kNumberType:
            return "a number";
    }
    return "an unknown value";
}

}  // namespace

bool JsonValue::IsNull() const {
    return V(_value).IsNull();
}
bool JsonValue::IsObject() const {
    return V(_value).IsObject();
}
bool JsonValue::IsArray() const {
    return V(_value).IsArray();
}
const char* JsonValue::KindName() const {
    return TypeName(V(_value));
}

std::size_t JsonValue::Size() const {
    const auto& v = V(_value);
    if (v.IsObject()) return v.MemberCount();
    if (v.IsArray()) return v.Size();
    return 0;
}

std::string_view JsonValue::MemberName(std::size_t index) const {
    const auto& name = (V(_value).MemberBegin() + static_cast<std::ptrdiff_t>(index))->name;
    return {name.GetString(), name.GetStringLength()};
}

JsonValue JsonValue::MemberValue(std::size_t index) const {
    return JsonValue(&(V(_value).MemberBegin() + static_cast<std::ptrdiff_t>(index))->value);
}

JsonValue JsonValue::Element(std::size_t index) const {
    return JsonValue(&V(_value)[static_cast<rapidjson::SizeType>(index)]);
}

std::optional<std::string_view> JsonValue::AsString() const {
    const auto& v = V(_value);
    if (!v.IsString()) return std::nullopt;
    return std::string_view(v.GetString(), v.GetStringLength());
}

std::optional<bool> JsonValue::AsBool() const {
    const auto& v = V(_value);
    if (!v.IsBool()) return std::nullopt;
    return v.GetBool();
}

std::optional<std::int32_t> JsonValue::AsInt32() const {
    const auto& v = V(_value);
    if (!v.IsInt()) return std::nullopt;
    return v.GetInt();
}

std::optional<std::int64_t> JsonValue::AsInt64() const {
    const auto& v = V(_value);
    if (!v.IsInt64()) return std::nullopt;
    return v.GetInt64();
}

bool JsonValue::IsInteger() const {
    // The parser keeps integers that fit 64 bits as integers; anything with a fraction, an
    // exponent or more digits is a double.
    const auto& v = V(_value);
    return v.IsInt64() || v.IsUint64();
}

struct ParsedObject::Document {
    rapidjson::Document document;
};

ParsedObject::ParsedObject(std::string_view json) : _document(std::make_unique<Document>()) {
    // Iterative parsing keeps deeply nested input off the call stack; the encoding check
    // refuses text that is not UTF-8 instead of passing broken bytes on.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    // The parser takes a NUL byte for the end of the text; JSON never holds one unescaped.
    if (auto nul = json.find('\0'); nul != std::string_view::npos)
        throw SerializationException(
            fmt::format("JSON text is not valid: it holds a NUL byte (at offset {})", nul));
    auto& document = _document->document;
    document.Parse<kFlags>(json.data(), json.size());
    if (document.HasParseError()) {
        throw SerializationException(fmt::format("JSON text is not valid: {} (at offset {})",
                                                 rapidjson::GetParseError_En(document.GetParseError()),
                                                 document.GetErrorOffset()));
    }
    if (!document.IsObject()) {
        throw SerializationException(
            fmt::format("JSON text is not an object: it holds {}", TypeName(document)));
    }
}

ParsedObject::~ParsedObject() = default;

JsonValue ParsedObject::Root() const {
    return JsonValue(&_document->document);
}

namespace detail {

void WarnMismatch(std::string_view member, std::string_view expected, const JsonValue& found) {
    platform::engine::Console::LogWarning(
        fmt::format("JSON member \"{}\" ignored: expected {}, found {}", member, expected, found.KindName()));
}

namespace {

template <class Int>
void AssignInteger(const JsonValue& value, std::string_view member, Int& field,
                   std::optional<Int> (JsonValue::*as)() const, const char* expected) {
    if (value.IsNull()) return;
    if (auto number = (value.*as)()) {
        field = *number;
    } else if (value.IsInteger()) {
        platform::engine::Console::LogWarning(
            fmt::format("JSON member \"{}\" ignored: the integer does not fit {}", member, expected));
    } else {
        WarnMismatch(member, expected, value);
    }
}

}  // namespace

void AssignValue(const JsonValue& value, std::string_view member, std::optional<std::string>& field) {
    if (value.IsNull()) return;
    if (auto text = value.AsString())
        field.emplace(*text);
    else
        WarnMismatch(member, "a string", value);
}

void AssignValue(const JsonValue& value, std::string_view member, std::string& field) {
    if (value.IsNull()) return;
    if (auto text = value.AsString())
        field.assign(*text);
    else
        WarnMismatch(member, "a string", value);
}

void AssignValue(const JsonValue& value, std::string_view member, std::int32_t& field) {
    AssignInteger(value, member, field, &JsonValue::AsInt32, "an int32");
}

void AssignValue(const JsonValue& value, std::string_view member, std::int64_t& field) {
    AssignInteger(value, member, field, &JsonValue::AsInt64, "an int64");
}

void AssignValue(const JsonValue& value, std::string_view member, bool& field) {
    if (value.IsNull()) return;
    if (auto flag = value.AsBool())
        field = *flag;
    else
        WarnMismatch(member, "a boolean", value);
}

}  // namespace detail
}  // namespace platform::json
