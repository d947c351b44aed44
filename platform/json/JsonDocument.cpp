#include "platform/json/JsonDocument.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/json/JsonText.h"
#include "platform/json/SurrogateCheck.h"

namespace platform::json {

class JsonDocumentBuilder {
public:
    explicit JsonDocumentBuilder(JsonDocument& document) : _doc(document) {}

    bool Null() { return Push(JsonValue::Null()); }
    bool Bool(bool b) { return Push(JsonValue::Boolean(b)); }
    // Numbers arrive as text (RawNumber); these serve only the interface.
    bool Int(int i) { return Push(JsonValue::Integer(i)); }
    bool Uint(unsigned u) { return Push(JsonValue::Integer(u)); }
    bool Int64(int64_t i) { return Push(JsonValue::Integer(i)); }
    bool Uint64(uint64_t u) { return Push(JsonValue::Integer(static_cast<int64_t>(u))); }
    bool Double(double) { return false; }

    // The texts below are views into the document's copy of the text, read in place.
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) { return Push(NumberValue({str, length})); }

    bool String(const char* str, rapidjson::SizeType length, bool) { return Push(StringValue({str, length})); }

    bool Key(const char* str, rapidjson::SizeType length, bool) {
        _key = Intern(str, length);
        return true;
    }

    bool StartObject() { return Open(); }
    bool StartArray() { return Open(); }

    bool EndObject(rapidjson::SizeType count) {
        JsonProperty* first = _stack.data() + (_stack.size() - count);
        const uint32_t kept = RemoveRepeatedNames(first, count);
        auto* properties = _doc._arena.AllocateArray<JsonProperty>(kept);
        if (kept) std::memcpy(static_cast<void*>(properties), first, sizeof(JsonProperty) * kept);
        _stack.resize(_stack.size() - count);
        return Close(JsonValue::Object(properties, kept));
    }

    bool EndArray(rapidjson::SizeType count) {
        const size_t start = _stack.size() - count;
        auto* items = _doc._arena.AllocateArray<JsonValue>(count);
        for (size_t i = 0; i < count; ++i) items[i] = _stack[start + i].value;
        _stack.resize(start);
        return Close(JsonValue::Array(items, count));
    }

    bool DepthExceeded() const { return _depthExceeded; }

private:
    bool Push(const JsonValue& value) {
        if (_depth == 0) {
            _doc._root = value;
            return true;
        }
        _stack.push_back(JsonProperty{_key, value});
        _key = {};
        return true;
    }

    bool Open() {
        if (_depth >= JsonDocument::MaxDepth) {
            _depthExceeded = true;
            return false;
        }
        ++_depth;
        _keys.push_back(_key);
        _key = {};
        return true;
    }

    bool Close(const JsonValue& value) {
        --_depth;
        _key = _keys.back();
        _keys.pop_back();
        return Push(value);
    }

    // Names repeat from object to object: a name seen lately gives the view of its earlier
    // copy, so that equal names mostly share one text and compare by address.
    std::string_view Intern(const char* str, size_t length) {
        uint64_t head = 0;
        std::memcpy(&head, str, length < 8 ? length : 8);
        const uint64_t h = (head ^ (length * 0x9E3779B97F4A7C15ull)) * 0xff51afd7ed558ccdull;
        KeySlot& slot = _names[h >> (64 - kNameCacheBits)];
        if (slot.head == head && slot.size == length && slot.data &&
            (length <= 8 || std::memcmp(slot.data + 8, str + 8, length - 8) == 0))
            return {slot.data, length};
        slot = KeySlot{str, length, head};
        return {str, length};
    }

    // Length and three of its bytes: names that differ mostly differ here, so few pairs need
    // a comparison of their texts.
    static uint32_t NameTag(std::string_view name) {
        if (name.empty()) return 0;
        const auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(name[i])); };
        return uint32_t(name.size()) ^ (byte(0) << 8) ^ (byte(name.size() / 2) << 16) ^ (byte(name.size() - 1) << 24);
    }

    static bool SameName(std::string_view a, std::string_view b) {
        return (a.data() == b.data() && a.size() == b.size()) || a == b;
    }

    // A later member of an already seen name overwrites the earlier value where it stands.
    uint32_t RemoveRepeatedNames(JsonProperty* p, uint32_t count) {
        uint32_t kept = 0;
        if (count <= 16) {
            uint32_t tags[16];
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t tag = NameTag(p[i].name);
                uint32_t j = 0;
                while (j < kept && (tags[j] != tag || !SameName(p[j].name, p[i].name))) ++j;
                if (j < kept) {
                    p[j].value = p[i].value;
                } else {
                    tags[kept] = tag;
                    p[kept++] = p[i];
                }
            }
            return kept;
        }
        _seen.clear();
        for (uint32_t i = 0; i < count; ++i) {
            auto [it, added] = _seen.try_emplace(p[i].name, kept);
            if (!added)
                p[it->second].value = p[i].value;
            else
                p[kept++] = p[i];
        }
        return kept;
    }

    static constexpr int kNameCacheBits = 9;
    struct KeySlot {
        const char* data = nullptr;
        size_t size = 0;
        uint64_t head = 0;  // the first eight bytes
    };

    JsonDocument& _doc;
    std::vector<KeySlot> _names = std::vector<KeySlot>(size_t(1) << kNameCacheBits);
    std::vector<JsonProperty> _stack;
    std::vector<std::string_view> _keys;
    std::unordered_map<std::string_view, uint32_t> _seen;
    std::string_view _key;
    int _depth = 0;
    bool _depthExceeded = false;
};

namespace {

[[noreturn]] void ThrowAt(std::string_view text, size_t offset, std::string what) {
    if (offset > text.size()) offset = text.size();
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;  // columns count characters, not the bytes of one
        }
    }
    std::string message = std::move(what);
    message += " Line " + std::to_string(line) + ", column " + std::to_string(column) + ".";
    throw JsonReaderException(std::move(message), line, column, offset);
}

template <unsigned Flags, class Handler>
rapidjson::ParseResult ParseInPlace(char* text, Handler& builder) {
    rapidjson::InsituStringStream stream(text);
    rapidjson::Reader reader;
    return reader.Parse<Flags>(stream, builder);
}

}  // namespace

std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string_view text) {
    std::unique_ptr<JsonDocument> doc(new JsonDocument());
    // One copy, zero-terminated as the in-place reader needs; an end of text reads as a zero
    // byte, as it does in a memory stream.
    // The reader's vector scan loads whole aligned 16-byte blocks, so the copy starts on such
    // a block and the zeros after the text fill its last one.
    constexpr size_t kBlock = 16;
    const size_t padded = (text.size() + 1 + kBlock - 1) / kBlock * kBlock;
    char* raw = static_cast<char*>(doc->_arena.Allocate(padded + kBlock, 1));
    char* copy = raw + (kBlock - reinterpret_cast<uintptr_t>(raw) % kBlock) % kBlock;
    std::memcpy(copy, text.data(), text.size());
    std::memset(copy + text.size(), 0, padded - text.size());
    // Leading byte-order-mark bytes are skipped as RapidJSON's UTF-8 memory stream does; error
    // offsets count them.
    const size_t skipped = ByteOrderMarkLength(text);
    char* start = copy + skipped;

    JsonDocumentBuilder builder(*doc);
    constexpr unsigned flags =
        rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;
    const bool wellFormed = IsWellFormedUtf8({start, text.size() - skipped});
    auto parse = [&](auto& handler) {
        return wellFormed ? ParseInPlace<flags>(start, handler)
                          : ParseInPlace<flags | rapidjson::kParseValidateEncodingFlag>(start, handler);
    };
    // Only a \u escape can decode to a lone surrogate; text without one skips the check.
    const std::string_view body(start, text.size() - skipped);
    rapidjson::ParseResult result;
    if (body.find("\\u") == std::string_view::npos) {
        result = parse(builder);
    } else {
        SurrogateCheck<JsonDocumentBuilder> checked(builder);
        result = checked.Result(parse(checked));
    }
    if (result.IsError()) {
        const size_t offset = skipped + result.Offset();
        if (builder.DepthExceeded())
            ThrowAt(text, offset - 1,
                    "The maximum depth of " + std::to_string(MaxDepth) + " nested arrays and objects is exceeded.");
        ThrowAt(text, offset, rapidjson::GetParseError_En(result.Code()));
    }
    return doc;
}

}  // namespace platform::json
