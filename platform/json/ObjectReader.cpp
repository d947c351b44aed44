/*
 * Parses JSON text into an owned document and pulls named members out of an object through typed
 * getters that share one template. ParsedText::Parse builds the document, Root gives a RecordValue
 * view of it, and an ObjectReader over such a view marks in _read the members its getters matched.
 * Each getter supplies only a converter and a wording; Read chooses between value, warning and
 * fault, and a fault leaves through Fail as an exception. Unread reflects the reads made so far,
 * so call it after the getters. Views point into the document and must not outlive its ParsedText.
 */
#include "platform/json/ObjectReader.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "platform/json/SurrogateCheck.h"

namespace platform::json {
namespace {

std::string Describe(const MemberFault& fault) {
    switch (fault.kind) {
        case MemberFault::Kind::Missing: return fmt::format("JSON member \"{}\" is missing", fault.member);
        case MemberFault::Kind::WrongType:
            return fmt::format("JSON member \"{}\": expected {}, found {}", fault.member, fault.expected, fault.found);
        case MemberFault::Kind::Repeated: return fmt::format("JSON member \"{}\" is named twice", fault.member);
    }
    return "JSON member \"" + fault.member + "\" is not valid";
}

}  // namespace

namespace detail {

// Asked for an int32, the value 3000000000 is reported as not fitting, while 1.5 is reported as
// "expected an int32, found a number", because a double is not IsInteger. The prefix test relies
// on the integer getters wording their type as "an int32" or "an int64".
std::string IgnoredMember(std::string_view member, std::string_view expected, const RecordValue& found) {
    // An integer out of range is named as such: it is of the right kind.
    if (found.IsInteger() && expected.starts_with("an int"))
        return fmt::format("JSON member \"{}\" ignored: the integer does not fit {}", member, expected);
    return fmt::format("JSON member \"{}\" ignored: expected {}, found {}", member, expected, found.KindName());
}

}  // namespace detail

// The base class is initialised before _fault, so Describe reads the fault before it is moved
// from.
MemberException::MemberException(MemberFault fault) : SerializationException(Describe(fault)), _fault(std::move(fault)) {}

// _read gets one flag per member, at the same index as MemberName. Size also counts array
// elements, whereas the getters look up member names, so an array must not be passed here.
ObjectReader::ObjectReader(RecordValue object, Refuse refuse, Warn warn)
    : _object(object), _refuse(std::move(refuse)), _warn(std::move(warn)), _read(object.Size(), false) {}

void ObjectReader::Fail(MemberFault fault) const {
    // The callback takes the fault by const reference, so it is still whole for the throw below if
    // the callback returns.
    if (_refuse) _refuse(fault);
    throw MemberException(std::move(fault));
}

// Scans all members rather than stopping at the first match, which is how repeats are noticed.
// With Optional and an integer getter, {"a":1,"a":"x","a":null} gives 1 and one warning; with
// Checked or Required the second "a" is a Repeated fault, whatever its value. The flag is set
// before the value is judged, so ignored members count as read too.
template <class T, class Get>
std::optional<T> ObjectReader::Read(std::string_view name, Need need, const char* expected, Get get) {
    std::optional<T> result;
    bool found = false;
    for (std::size_t i = 0; i < _object.Size(); ++i) {
        if (_object.MemberName(i) != name) continue;
        _read[i] = true;
        const RecordValue value = _object.MemberValue(i);
        if (need != Need::Optional) {
            // A strict member is one value of its type, named once.
            if (found) Fail({MemberFault::Kind::Repeated, std::string(name), expected, {}});
            found = true;
            result = get(value);
            if (!result) Fail({MemberFault::Kind::WrongType, std::string(name), expected, value.KindName()});
            continue;
        }
        // Each in turn, as a record's fields are read: null and a value of the wrong type
        // leave what an earlier one gave.
        if (value.IsNull()) continue;
        // Tests whether the converter gave a value, not the value itself: false, 0 and an empty
        // string all fit.
        if (auto fits = get(value)) {
            result = std::move(fits);
        } else if (_warn) {
            _warn(detail::IgnoredMember(name, expected, value));
        }
    }
    // found is set only in the strict branch, which is enough because Optional never faults on
    // absence.
    if (!found && need == Need::Required) Fail({MemberFault::Kind::Missing, std::string(name), expected, {}});
    return result;
}

// Copies the characters, so the result may outlive the parsed document, unlike the views that
// Array, Object and Value return.
std::optional<std::string> ObjectReader::Text(std::string_view name, Need need) {
    return Read<std::string>(name, need, "a string", [](const RecordValue& v) -> std::optional<std::string> {
        if (auto text = v.AsString()) return std::string(*text);
        return std::nullopt;
    });
}

std::optional<bool> ObjectReader::Bool(std::string_view name, Need need) {
    return Read<bool>(name, need, "a boolean", [](const RecordValue& v) { return v.AsBool(); });
}

std::optional<std::int32_t> ObjectReader::Int32(std::string_view name, Need need) {
    return Read<std::int32_t>(name, need, "an int32", [](const RecordValue& v) { return v.AsInt32(); });
}

std::optional<std::int64_t> ObjectReader::Int64(std::string_view name, Need need) {
    return Read<std::int64_t>(name, need, "an int64", [](const RecordValue& v) { return v.AsInt64(); });
}

std::optional<double> ObjectReader::Number(std::string_view name, Need need) {
    return Read<double>(name, need, "a number", [](const RecordValue& v) { return v.AsNumber(); });
}

std::optional<RecordValue> ObjectReader::Array(std::string_view name, Need need) {
    return Read<RecordValue>(name, need, "an array", [](const RecordValue& v) -> std::optional<RecordValue> {
        if (v.IsArray()) return v;
        return std::nullopt;
    });
}

std::optional<RecordValue> ObjectReader::Object(std::string_view name, Need need) {
    return Read<RecordValue>(name, need, "an object", [](const RecordValue& v) -> std::optional<RecordValue> {
        if (v.IsObject()) return v;
        return std::nullopt;
    });
}

// The converter rejects only null. Under Checked or Required that becomes a WrongType fault,
// "expected a value, found null"; under Optional, Read skips null before the converter runs, so no
// warning is given.
std::optional<RecordValue> ObjectReader::Value(std::string_view name, Need need) {
    return Read<RecordValue>(name, need, "a value", [](const RecordValue& v) -> std::optional<RecordValue> {
        if (!v.IsNull()) return v;
        return std::nullopt;
    });
}

// A name that occurs twice and was never asked for is listed twice, since the flags are kept per
// position and not per name.
std::vector<std::string> ObjectReader::Unread() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < _read.size(); ++i)
        if (!_read[i]) names.emplace_back(_object.MemberName(i));
    return names;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length and the range of the second byte (Unicode's table of
        // well-formed sequences); the others are 0x80..0xBF.
        std::size_t length;
        // The narrowed bounds shut out encodings that have the right shape but no valid meaning:
        // E0 80 80 is overlong, ED A0 80 is the surrogate U+D800, and F4 90 80 80 lies above
        // U+10FFFF. Lead bytes 80..C1 and F5..FF match no branch and fail.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c == 0xE0)
            length = 3, low = 0xA0;
        else if (c == 0xED)
            length = 3, high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF)
            length = 3;
        else if (c == 0xF0)
            length = 4, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3)
            length = 4;
        else if (c == 0xF4)
            length = 4, high = 0x8F;
        else
            return false;
        // Must come before the reads of the following bytes, which would otherwise run past the
        // end on a cut sequence. The subtraction cannot wrap because i is below the size.
        if (text.size() - i < length) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        // For E2 82 AC the length is 3, 82 passed the range test above, and AC masked with C0
        // gives 80, so i moves on by 3.
        for (std::size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Defined here so that the header needs no rapidjson include; the destructor and moves are
// defaulted below, where the type is complete.
struct ParsedText::Document {
    rapidjson::Document document;
};

ParsedText::ParsedText(std::unique_ptr<Document> document) : _document(std::move(document)) {}
// Moving hands over the pointer and leaves the document at its heap address, so views taken
// earlier stay valid while the new owner lives.
ParsedText::ParsedText(ParsedText&&) noexcept = default;
ParsedText& ParsedText::operator=(ParsedText&&) noexcept = default;
ParsedText::~ParsedText() = default;

std::optional<ParsedText> ParsedText::Parse(std::string_view json, TextError& error) {
    // Iterative parsing keeps deeply nested input off the call stack; the encoding check
    // refuses text that is not UTF-8 instead of passing broken bytes on.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    // The parser takes a NUL byte for the end of the text; JSON never holds one unescaped.
    if (auto nul = json.find('\0'); nul != std::string_view::npos) {
        error = {"it holds a NUL byte", nul};
        return std::nullopt;
    }
    auto document = std::make_unique<Document>();
    const rapidjson::ParseResult parsed = ParseCheckedDocument<kFlags>(document->document, json);
    if (parsed.IsError()) {
        error = {rapidjson::GetParseError_En(parsed.Code()), parsed.Offset()};
        return std::nullopt;
    }
    return ParsedText(std::move(document));
}

RecordValue ParsedText::Root() const { return RecordValue(&_document->document); }

}  // namespace platform::json
