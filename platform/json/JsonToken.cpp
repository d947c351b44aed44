/*
 * Builds JSON values, gives back their contents, compares and hashes them, and writes them as
 * compact JSON. A value is a type tag with either a number or boolean held in place, or a pointer
 * and a 32-bit size; texts, members and items belong to someone else and must outlive it. Equality
 * and hashing follow the same rules, so a change to one needs the matching change in the other.
 * Float texts are converted only when a number is asked for, and are written back unchanged.
 */
#include "platform/json/JsonToken.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/errors/Exceptions.h"
#include "platform/json/JsonDate.h"

namespace platform::json {

const char* JsonTokenTypeName(JsonTokenType type) {
    switch (type) {
        case JsonTokenType::Object: return "Object";
        case JsonTokenType::Array: return "Array";
        case JsonTokenType::Integer: return "Integer";
        case JsonTokenType::Float: return "Float";
        case JsonTokenType::String: return "String";
        case JsonTokenType::Boolean: return "Boolean";
        case JsonTokenType::Null: return "Null";
        case JsonTokenType::Undefined: return "Undefined";
        case JsonTokenType::Date: return "Date";
    }
    // Reached only by a value that none of the cases names.
    return "?";
}

JsonValue JsonValue::Boolean(bool value) {
    JsonValue v(JsonTokenType::Boolean);
    v._bool = value;
    return v;
}

JsonValue JsonValue::Integer(int64_t value) {
    JsonValue v(JsonTokenType::Integer);
    v._int = value;
    return v;
}

JsonValue JsonValue::BigInteger(std::string_view digits) {
    JsonValue v(JsonTokenType::Integer);
    // The type stays Integer, so code that switches on the type must test this flag before it
    // reads _int.
    v._big = true;
    v._text = digits.data();
    v._size = static_cast<uint32_t>(digits.size());
    return v;
}

JsonValue JsonValue::Float(std::string_view numberText) {
    JsonValue v(JsonTokenType::Float);
    v._text = numberText.data();
    v._size = static_cast<uint32_t>(numberText.size());
    return v;
}

JsonValue JsonValue::String(std::string_view text) {
    JsonValue v(JsonTokenType::String);
    v._text = text.data();
    v._size = static_cast<uint32_t>(text.size());
    return v;
}

JsonValue JsonValue::Date(std::string_view text) {
    JsonValue v(JsonTokenType::Date);
    // The text is kept as it was read; conversion to ISO form waits until WriteJson.
    v._text = text.data();
    v._size = static_cast<uint32_t>(text.size());
    return v;
}

JsonValue JsonValue::Object(const JsonProperty* properties, uint32_t count) {
    JsonValue v(JsonTokenType::Object);
    // Only the pointer is stored, so copies of the value share one member array.
    v._properties = properties;
    v._size = count;
    return v;
}

JsonValue JsonValue::Array(const JsonValue* items, uint32_t count) {
    JsonValue v(JsonTokenType::Array);
    v._items = items;
    v._size = count;
    return v;
}

int64_t JsonValue::Int64() const {
    // Big integers throw as well, since _int holds nothing of theirs; FloatValue accepts them,
    // with rounding.
    if (_type != JsonTokenType::Integer || _big) throw platform::InvalidCastException();
    return _int;
}

namespace {
// Decimals without exponent of at most 15 significant digits: digits and a power of ten that
// are both exact doubles, so one division rounds correctly, as the full conversion would.
bool FastDecimal(const char* p, const char* end, double& out) {
    // 1e22 is the largest power of ten that a double holds exactly, which sets the limit of 22
    // fraction digits below.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p != end && *p == '-';
    p += negative;
    uint64_t mantissa = 0;
    int digits = 0, fraction = -1;
    for (; p != end; ++p) {
        if (*p == '.') {
            if (fraction >= 0) return false;
            fraction = 0;
            continue;
        }
        // On refusal `out` is left alone and the caller falls back to the full conversion.
        if (*p < '0' || *p > '9') return false;  // an exponent
        // Leading zeros are not significant: 0.001 counts one digit and three fraction places, and
        // becomes 1 / 1000.
        if (mantissa != 0 || *p != '0') ++digits;
        mantissa = mantissa * 10 + unsigned(*p - '0');
        if (fraction >= 0) ++fraction;
    }
    // Fifteen digits stay below 2^53 and so convert exactly. A mantissa that wrapped has more
    // digits than that and is refused here. For 12.50 the mantissa is 1250 and the fraction 2,
    // giving 1250 / 100 = 12.5.
    if (digits > 15 || fraction > 22) return false;
    const double d = static_cast<double>(mantissa) / kPowers[fraction < 0 ? 0 : fraction];
    // Negating the finished double keeps the sign of zero: -0.0 stays negative.
    out = negative ? -d : d;
    return true;
}
}  // namespace

double JsonValue::FloatValue() const {
    if (_type == JsonTokenType::Integer && !_big) return static_cast<double>(_int);
    if (_type != JsonTokenType::Float && !IsBigInteger()) throw platform::InvalidCastException();
    double d = 0;
    if (FastDecimal(_text, _text + _size, d)) return d;
    // Out of range, from_chars leaves d unchanged and does not say whether the number was too
    // large or too small; strtod does, giving infinity for 1e999 and zero for 1e-999. It needs a
    // terminating zero, which the view does not promise, hence the temporary string.
    if (std::from_chars(_text, _text + _size, d).ec == std::errc::result_out_of_range)
        d = std::strtod(std::string(_text, _size).c_str(), nullptr);  // to infinity or zero
    return d;
}

bool JsonValue::BooleanValue() const {
    if (_type != JsonTokenType::Boolean) throw platform::InvalidCastException();
    return _bool;
}

bool JsonValue::Equals(const JsonValue& other) const {
    if (this == &other) return true;
    // Types are compared before contents, so the integer 1 and the float 1.0 differ, as do a date
    // and a string with the same text.
    if (_type != other._type) return false;
    switch (_type) {
        case JsonTokenType::Object:
        // Containers are equal only to themselves, by the address test above; even a copy that
        // shares the same items is unequal.
        case JsonTokenType::Array: return false;
        case JsonTokenType::Null:
        case JsonTokenType::Undefined: return true;
        case JsonTokenType::Boolean: return _bool == other._bool;
        case JsonTokenType::Integer:
            if (_big != other._big) return false;
            return _big ? Text() == other.Text() : _int == other._int;
        case JsonTokenType::Float:
            // The same text is the same number; other texts may still be (1.0 and 1.00).
            return Text() == other.Text() || FloatValue() == other.FloatValue();
        case JsonTokenType::String:
        case JsonTokenType::Date: return Text() == other.Text();
    }
    return false;
}

namespace {
// Each step can be undone, so different 64-bit inputs give different 64-bit results; the shifts
// carry high bits down into the low ones.
size_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return static_cast<size_t>(x);
}
// Eight bytes at a time, finished with Mix so that every bit of the result spreads well.
size_t HashBytes(std::string_view s, uint64_t seed) {
    // The length goes into the start value because the last word is padded with zeros: without it,
    // a text and the same text with a zero byte added could hash alike.
    uint64_t h = seed ^ (s.size() * 0x9E3779B97F4A7C15ull);
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        h = std::rotl((h ^ word) * 0xff51afd7ed558ccdull, 31);
    }
    uint64_t tail = 0;
    // The test also skips the copy for an empty text, whose pointer may be null.
    if (s.size() > i) std::memcpy(&tail, s.data() + i, s.size() - i);
    return Mix(h ^ tail);
}
}  // namespace

size_t JsonValue::Hash() const {
    // Mixing in the type keeps equal contents of different types apart, such as a string and a
    // date.
    const uint64_t kind = static_cast<uint64_t>(_type) * 0x9E3779B97F4A7C15ull;
    switch (_type) {
        case JsonTokenType::Object:
        case JsonTokenType::Array: return Mix(reinterpret_cast<uintptr_t>(this) ^ kind);
        // Hashed by address to match Equals, so a container value that is copied or moved
        // elsewhere gets another hash.
        case JsonTokenType::Null:
        case JsonTokenType::Undefined: return Mix(kind);
        case JsonTokenType::Boolean: return Mix(kind ^ (_bool ? 1 : 2));
        case JsonTokenType::Integer: return _big ? HashBytes(Text(), kind) : Mix(kind ^ static_cast<uint64_t>(_int));
        case JsonTokenType::Float: {
            // The number is hashed, not its text, because 1.0 and 1.00 are equal and must hash
            // alike.
            double d = FloatValue();
            if (d == 0) d = 0;  // -0.0 equals 0.0
            return Mix(kind ^ std::bit_cast<uint64_t>(d));
        }
        case JsonTokenType::String:
        case JsonTokenType::Date: return HashBytes(Text(), kind);
    }
    return 0;
}

void WriteJsonString(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            // Here `continue` moves on to the next character, while the `break` of the default
            // case leads to the checks after the switch.
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        if (c < 0x20) {
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            // C2 85 is the UTF-8 form of U+0085. The second byte is skipped here, the first by the
            // loop.
            out += "\\u0085";
            ++i;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            // E2 80 A8 and E2 80 A9 are the line and paragraph separators, U+2028 and U+2029.
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            // Other bytes pass through singly, so the remaining multi-byte characters stay as
            // UTF-8.
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
}

void JsonValue::WriteJson(std::string& out) const {
    switch (_type) {
        case JsonTokenType::Object: {
            out.push_back('{');
            bool first = true;
            for (const JsonProperty& p : Properties()) {
                if (!first) out.push_back(',');
                first = false;
                WriteJsonString(out, p.name);
                out.push_back(':');
                // Recursion appends to the same string, so its depth is the nesting depth of the
                // tree.
                p.value.WriteJson(out);
            }
            out.push_back('}');
            return;
        }
        case JsonTokenType::Array: {
            out.push_back('[');
            bool first = true;
            for (const JsonValue& item : Items()) {
                if (!first) out.push_back(',');
                first = false;
                item.WriteJson(out);
            }
            out.push_back(']');
            return;
        }
        case JsonTokenType::Integer:
            if (_big) {
                out += Text();
            } else {
                char buffer[24];
                // The longest value, -9223372036854775808, takes 20 characters, so the buffer
                // always suffices and the error code needs no test. No zero is written; r.ptr
                // marks the end.
                auto r = std::to_chars(buffer, buffer + sizeof buffer, _int);
                out.append(buffer, r.ptr);
            }
            return;
        // Writing the source text keeps its digits and exponent form: 1.50 does not become 1.5.
        case JsonTokenType::Float: out += Text(); return;
        case JsonTokenType::String: WriteJsonString(out, Text()); return;
        case JsonTokenType::Date: WriteJsonString(out, IsoDateText(Text())); return;
        case JsonTokenType::Boolean: out += _bool ? "true" : "false"; return;
        case JsonTokenType::Null: out += "null"; return;
        case JsonTokenType::Undefined: out += "undefined"; return;
    }
}

std::string JsonValue::ToJson() const {
    std::string out;
    WriteJson(out);
    return out;
}

}  // namespace platform::json
