#pragma once
// RapidJSON 1.1 decodes an escape "\uDC00".."\uDFFF" that follows no high surrogate into the
// three bytes of a lone surrogate, which are not UTF-8; its encoding check sees only the raw
// text. Readers that hand on UTF-8 texts put this handler in front of their own, and a string
// or member name that an escape made invalid ends the parse as an invalid surrogate pair.
#include <rapidjson/document.h>
#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstddef>
#include <string_view>

namespace platform::json {

// True when `text` holds the UTF-8-like encoding of a surrogate (0xED, then 0xA0..0xBF), which
// valid UTF-8 never does.
inline bool HoldsEncodedSurrogate(std::string_view text) {
    for (std::size_t i = text.find('\xED'); i != std::string_view::npos && i + 1 < text.size();
         i = text.find('\xED', i + 1))
        if (static_cast<unsigned char>(text[i + 1]) >= 0xA0) return true;
    return false;
}

// Forwards every event to `next`; refuses texts that hold an encoded surrogate.
template <class Next>
class SurrogateCheck {
public:
    explicit SurrogateCheck(Next& next) : _next(next) {}

    bool Null() { return _next.Null(); }
    bool Bool(bool b) { return _next.Bool(b); }
    bool Int(int i) { return _next.Int(i); }
    bool Uint(unsigned u) { return _next.Uint(u); }
    bool Int64(int64_t i) { return _next.Int64(i); }
    bool Uint64(uint64_t u) { return _next.Uint64(u); }
    bool Double(double d) { return _next.Double(d); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) { return _next.RawNumber(str, length, copy); }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        return Checked(str, length) && _next.String(str, length, copy);
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
        return Checked(str, length) && _next.Key(str, length, copy);
    }
    bool StartObject() { return _next.StartObject(); }
    bool EndObject(rapidjson::SizeType count) { return _next.EndObject(count); }
    bool StartArray() { return _next.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { return _next.EndArray(count); }

    bool Refused() const { return _refused; }
    // The reader's result, with the refusal named as what it is.
    rapidjson::ParseResult Result(rapidjson::ParseResult result) const {
        if (_refused && result.Code() == rapidjson::kParseErrorTermination)
            result.Set(rapidjson::kParseErrorStringUnicodeSurrogateInvalid, result.Offset());
        return result;
    }

private:
    bool Checked(const char* str, rapidjson::SizeType length) {
        if (HoldsEncodedSurrogate(std::string_view(str, length))) _refused = true;
        return !_refused;
    }

    Next& _next;
    bool _refused = false;
};

// Document::Parse<Flags>(text) with the check; the result replaces document.HasParseError().
template <unsigned Flags>
rapidjson::ParseResult ParseCheckedDocument(rapidjson::Document& document, std::string_view text) {
    rapidjson::ParseResult result;
    auto generate = [&](rapidjson::Document& target) {
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
        rapidjson::Reader reader;
        SurrogateCheck<rapidjson::Document> check(target);
        result = check.Result(reader.Parse<Flags>(stream, check));
        return !result.IsError();
    };
    document.Populate(generate);
    return result;
}

}  // namespace platform::json
