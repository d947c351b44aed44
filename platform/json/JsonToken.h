#pragma once
// The generator's JSON document model: a read-only token tree. Nodes live in the arena of
// the JsonDocument that read them and are valid as long as that document lives.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::json {

enum class JsonTokenType : uint8_t {
    Object,
    Array,
    Integer,  // a signed 64-bit integer, or an integer beyond that range kept as its digits
    Float,
    String,
    Boolean,
    Null,
    Undefined,
    Date,  // a string that the date grammar of JsonDate.h takes for a date-time
};

const char* JsonTokenTypeName(JsonTokenType type);

struct JsonProperty;

class JsonValue {
public:
    JsonValue() : JsonValue(JsonTokenType::Null) {}

    static JsonValue Null() { return JsonValue(JsonTokenType::Null); }
    static JsonValue Undefined() { return JsonValue(JsonTokenType::Undefined); }
    static JsonValue Boolean(bool value);
    static JsonValue Integer(int64_t value);
    // `digits` stay owned by the caller (the document's arena) for the value's lifetime.
    static JsonValue BigInteger(std::string_view digits);
    static JsonValue Float(std::string_view numberText);
    static JsonValue String(std::string_view text);
    static JsonValue Date(std::string_view text);
    static JsonValue Object(const JsonProperty* properties, uint32_t count);
    static JsonValue Array(const JsonValue* items, uint32_t count);

    JsonTokenType Type() const { return _type; }
    bool IsContainer() const { return _type == JsonTokenType::Object || _type == JsonTokenType::Array; }
    // Null and undefined: the two kinds that stand for "no value".
    bool IsNullLike() const { return _type == JsonTokenType::Null || _type == JsonTokenType::Undefined; }
    bool IsBigInteger() const { return _type == JsonTokenType::Integer && _big; }

    // Object members in document order; empty for every other kind.
    std::span<const JsonProperty> Properties() const;
    // The member of exactly this name, or nullptr (also for non-objects).
    const JsonValue* Property(std::string_view name) const;
    // Array items in order; empty for every other kind.
    std::span<const JsonValue> Items() const;

    // The value as a signed 64-bit integer: integers only. A big integer raises InvalidCastException.
    int64_t Int64() const;
    double FloatValue() const;  // floats and integers
    bool BooleanValue() const;
    // The text of a string or date, or the JSON text of a float or big integer.
    std::string_view Text() const {
        if (_type == JsonTokenType::String || _type == JsonTokenType::Date || _type == JsonTokenType::Float ||
            (_type == JsonTokenType::Integer && _big))
            return {_text, _size};
        return {};
    }

    // Equal token kinds and equal values; an object or array equals only itself.
    bool Equals(const JsonValue& other) const;
    // Consistent with Equals for scalars; containers hash by address.
    size_t Hash() const;

    // Compact JSON text: no indentation, no line breaks.
    std::string ToJson() const;
    void WriteJson(std::string& out) const;

private:
    explicit JsonValue(JsonTokenType type) : _type(type) {}

    JsonTokenType _type;
    bool _big = false;
    uint32_t _size = 0;
    union {
        int64_t _int = 0;
        bool _bool;
        const char* _text;
        const JsonProperty* _properties;
        const JsonValue* _items;
    };
};

struct JsonProperty {
    std::string_view name;
    JsonValue value;
};

inline std::span<const JsonProperty> JsonValue::Properties() const {
    if (_type != JsonTokenType::Object) return {};
    return {_properties, _size};
}

inline const JsonValue* JsonValue::Property(std::string_view name) const {
    for (const JsonProperty& p : Properties())
        if (p.name == name) return &p.value;
    return nullptr;
}

inline std::span<const JsonValue> JsonValue::Items() const {
    if (_type != JsonTokenType::Array) return {};
    return {_items, _size};
}

// Appends `text` as a JSON string literal with the escapes Newtonsoft.Json writes by default.
void WriteJsonString(std::string& out, std::string_view text);

}  // namespace platform::json
