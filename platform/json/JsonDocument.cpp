#include "platform/json/JsonDocument.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/json/JsonDate.h"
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

    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        const std::string_view text(str, length);
        if (text.find_first_of(".eE") != text.npos) return Push(JsonValue::Float(_doc._arena.CopyText(str, length)));
        int64_t value = 0;
        const auto r = std::from_chars(str, str + length, value);
        if (r.ec == std::errc() && r.ptr == str + length) return Push(JsonValue::Integer(value));
        return Push(JsonValue::BigInteger(_doc._arena.CopyText(str, length)));
    }

    bool String(const char* str, rapidjson::SizeType length, bool) {
        const std::string_view text = _doc._arena.CopyText(str, length);
        return Push(IsDateText(text) ? JsonValue::Date(text) : JsonValue::String(text));
    }

    bool Key(const char* str, rapidjson::SizeType length, bool) {
        _key = _doc._arena.CopyText(str, length);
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

    // A later member of an already seen name overwrites the earlier value where it stands.
    uint32_t RemoveRepeatedNames(JsonProperty* p, uint32_t count) {
        uint32_t kept = 0;
        if (count <= 16) {
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t j = 0;
                while (j < kept && p[j].name != p[i].name) ++j;
                if (j < kept) p[j].value = p[i].value;
                else p[kept++] = p[i];
            }
            return kept;
        }
        _seen.clear();
        for (uint32_t i = 0; i < count; ++i) {
            auto [it, added] = _seen.try_emplace(p[i].name, kept);
            if (!added) p[it->second].value = p[i].value;
            else p[kept++] = p[i];
        }
        return kept;
    }

    JsonDocument& _doc;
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

}  // namespace

std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string_view text) {
    std::unique_ptr<JsonDocument> doc(new JsonDocument());
    JsonDocumentBuilder builder(*doc);
    rapidjson::MemoryStream memory(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
    rapidjson::Reader reader;
    constexpr unsigned flags =
        rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;
    SurrogateCheck<JsonDocumentBuilder> checked(builder);
    const rapidjson::ParseResult result = checked.Result(reader.Parse<flags>(stream, checked));
    if (result.IsError()) {
        if (builder.DepthExceeded())
            ThrowAt(text, result.Offset() - 1,
                    "The maximum depth of " + std::to_string(MaxDepth) + " nested arrays and objects is exceeded.");
        ThrowAt(text, result.Offset(), rapidjson::GetParseError_En(result.Code()));
    }
    return doc;
}

}  // namespace platform::json
