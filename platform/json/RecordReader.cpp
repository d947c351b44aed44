/*
 * Gives typed, bounds-conscious access to parsed JSON values and fills record fields from them.
 * ParsedRecord parses the text through ParsedText, insists on an object at the root and keeps the
 * document alive, while RecordValue is just a pointer to one value inside it. The record templates
 * walk the root's members by index and hand each scalar to an AssignValue overload, which converts
 * it with an As accessor. Text that is malformed or not an object throws, but a single misfitting
 * field only logs a warning and keeps its present value.
 */
#include "platform/json/RecordReader.h"

#include <fmt/format.h>
#include <rapidjson/document.h>

#include <limits>

#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"
#include "platform/json/ObjectReader.h"

namespace platform::json {
namespace {

// Restores the type that the header hides behind a void pointer. The cast checks nothing, so a
// RecordValue must be built only from the address of a live rapidjson value.
const rapidjson::Value& V(const void* value) { return *static_cast<const rapidjson::Value*>(value); }

// Integers and doubles share one rapidjson type, so both are "a number"; IsInteger is what tells
// them apart. True and false are two types there and are merged here.
const char* TypeName(const rapidjson::Value& v) {
    switch (v.GetType()) {
        case rapidjson::kNullType: return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType: return "a boolean";
        case rapidjson::kObjectType: return "an object";
        case rapidjson::kArrayType: return "an array";
        case rapidjson::kStringType: return "a string";
        case rapidjson::kNumberType: return "a number";
    }
    return "an unknown value";
}

}  // namespace

bool RecordValue::IsNull() const { return V(_value).IsNull(); }
bool RecordValue::IsObject() const { return V(_value).IsObject(); }
bool RecordValue::IsArray() const { return V(_value).IsArray(); }
const char* RecordValue::KindName() const { return TypeName(V(_value)); }

std::size_t RecordValue::Size() const {
    const auto& v = V(_value);
    if (v.IsObject()) return v.MemberCount();
    if (v.IsArray()) return v.Size();
    return 0;
}

// The index must be below Size and the value must be an object; neither is checked here. The
// returned view points into the document, and its explicit length keeps a name containing an
// escaped NUL whole.
std::string_view RecordValue::MemberName(std::size_t index) const {
    const auto& name = (V(_value).MemberBegin() + static_cast<std::ptrdiff_t>(index))->name;
    return {name.GetString(), name.GetStringLength()};
}

// Wraps the address of the member's value inside the document, so nothing is copied and the view
// depends on the document's lifetime.
RecordValue RecordValue::MemberValue(std::size_t index) const {
    return RecordValue(&(V(_value).MemberBegin() + static_cast<std::ptrdiff_t>(index))->value);
}

RecordValue RecordValue::Element(std::size_t index) const {
    return RecordValue(&V(_value)[static_cast<rapidjson::SizeType>(index)]);
}

std::optional<std::string_view> RecordValue::AsString() const {
    const auto& v = V(_value);
    if (!v.IsString()) return std::nullopt;
    return std::string_view(v.GetString(), v.GetStringLength());
}

std::optional<bool> RecordValue::AsBool() const {
    const auto& v = V(_value);
    if (!v.IsBool()) return std::nullopt;
    return v.GetBool();
}

// Range and form both count: 2147483647 is given, while 2147483648 and 1.0 yield nullopt, the
// latter because it was parsed as a double.
std::optional<std::int32_t> RecordValue::AsInt32() const {
    const auto& v = V(_value);
    if (!v.IsInt()) return std::nullopt;
    return v.GetInt();
}

std::optional<std::int64_t> RecordValue::AsInt64() const {
    const auto& v = V(_value);
    if (!v.IsInt64()) return std::nullopt;
    return v.GetInt64();
}

// Accepts integers as well and converts them, so one beyond 2^53 in size may be rounded.
std::optional<double> RecordValue::AsNumber() const {
    const auto& v = V(_value);
    if (!v.IsNumber()) return std::nullopt;
    return v.GetDouble();
}

bool RecordValue::IsInteger() const {
    // The parser keeps integers that fit 64 bits as integers; anything with a fraction, an
    // exponent or more digits is a double.
    const auto& v = V(_value);
    // The unsigned test adds 9223372036854775808 to 18446744073709551615, which AsInt64 refuses.
    // IgnoredMember can then say that the integer does not fit.
    return v.IsInt64() || v.IsUint64();
}

struct ParsedRecord::Document {
    ParsedText text;
};

ParsedRecord::ParsedRecord(std::string_view json) {
    TextError error;
    auto parsed = ParsedText::Parse(json, error);
    if (!parsed)
        throw SerializationException(
            fmt::format("JSON text is not valid: {} (at offset {})", error.reason, error.offset));
    // This view serves the check only. Throwing here is clean-up free, since parsed still owns the
    // document and _document is not yet set.
    const RecordValue root = parsed->Root();
    if (!root.IsObject())
        throw SerializationException(fmt::format("JSON text is not an object: it holds {}", root.KindName()));
    // The move passes on ownership without relocating the rapidjson document.
    _document = std::make_unique<Document>(Document{std::move(*parsed)});
}

ParsedRecord::~ParsedRecord() = default;

RecordValue ParsedRecord::Root() const { return _document->text.Root(); }

namespace detail {

void WarnMismatch(std::string_view member, std::string_view expected, const RecordValue& found) {
    platform::console::Console::LogWarning(IgnoredMember(member, expected, found));
}

namespace {

// The accessor comes in as a member pointer, so both widths share the same order: null returns
// silently first, because the accessor would give nullopt for it and cause a warning.
template <class Int>
void AssignInteger(const RecordValue& value, std::string_view member, Int& field,
                   std::optional<Int> (RecordValue::*as)() const, const char* expected) {
    if (value.IsNull()) return;
    if (auto number = (value.*as)())
        field = *number;
    else
        WarnMismatch(member, expected, value);
}

}  // namespace

// An empty JSON string still engages the optional, so it stays distinct from null, which leaves
// the field as it was.
void AssignValue(const RecordValue& value, std::string_view member, std::optional<std::string>& field) {
    if (value.IsNull()) return;
    if (auto text = value.AsString())
        field.emplace(*text);
    else
        WarnMismatch(member, "a string", value);
}

void AssignValue(const RecordValue& value, std::string_view member, std::string& field) {
    if (value.IsNull()) return;
    if (auto text = value.AsString())
        field.assign(*text);
    else
        WarnMismatch(member, "a string", value);
}

void AssignValue(const RecordValue& value, std::string_view member, std::int32_t& field) {
    AssignInteger(value, member, field, &RecordValue::AsInt32, "an int32");
}

void AssignValue(const RecordValue& value, std::string_view member, std::int64_t& field) {
    AssignInteger(value, member, field, &RecordValue::AsInt64, "an int64");
}

void AssignValue(const RecordValue& value, std::string_view member, bool& field) {
    if (value.IsNull()) return;
    // The condition asks whether a boolean was found, not whether it is true, so a JSON false is
    // assigned as well.
    if (auto flag = value.AsBool())
        field = *flag;
    else
        WarnMismatch(member, "a boolean", value);
}

}  // namespace detail
}  // namespace platform::json
