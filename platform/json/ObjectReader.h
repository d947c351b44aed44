#pragma once
// The one way the project reads a JSON object, whatever the format (records, manifests,
// templates, preferences, channel lines, the start scene). The policy, the same for all:
//
// The text: exactly one JSON value with white space around it, read iteratively (nesting
// never reaches the call stack). Invalid UTF-8, a NUL byte and an escaped lone surrogate are
// refused. An empty text gives no record (the caller decides what that means for it).
//
// Members: a format names the members it reads, each with what it needs of it.
//   Optional  absent or null gives no value; a value of the wrong type gives no value and a
//             warning; named twice, each is read in turn (the last that fits counts).
//   Checked   absent gives no value; anything else must be one value of its type (null is
//             the wrong type), or the text is refused.
//   Required  as Checked, and absent refuses the text too.
// A format that must not half-use a wrong text (a manifest) makes its members Required;
// members that a format does not name are its own affair (see Unread).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/Exceptions.h"
#include "platform/json/RecordReader.h"

namespace platform::json {

enum class Need { Optional, Checked, Required };

// What a Checked or Required member got wrong.
struct MemberFault {
    enum class Kind { Missing, WrongType, Repeated };
    Kind kind;
    std::string member;
    std::string expected;  // "a string", "a boolean", ...
    std::string found;     // the kind found, for WrongType
};

// The reader's own refusal, when the format does not word one.
class MemberException : public SerializationException {
public:
    explicit MemberException(MemberFault fault);
    const MemberFault& Fault() const { return _fault; }

private:
    MemberFault _fault;
};

class ObjectReader {
public:
    // `refuse` words a fault as the format's own exception and throws it; when it returns (or
    // is empty), the reader throws MemberException. `warn` hears what Optional members ignore.
    using Refuse = std::function<void(const MemberFault&)>;
    using Warn = std::function<void(const std::string&)>;

    ObjectReader(RecordValue object, Refuse refuse = {}, Warn warn = {});

    std::optional<std::string> Text(std::string_view name, Need need);
    std::optional<bool> Bool(std::string_view name, Need need);
    std::optional<std::int32_t> Int32(std::string_view name, Need need);
    std::optional<std::int64_t> Int64(std::string_view name, Need need);
    std::optional<double> Number(std::string_view name, Need need);
    std::optional<RecordValue> Array(std::string_view name, Need need);
    std::optional<RecordValue> Object(std::string_view name, Need need);
    // Any value but null; the format checks its kind.
    std::optional<RecordValue> Value(std::string_view name, Need need);

    // The names of the members that no read above asked for, in document order.
    std::vector<std::string> Unread() const;
    // Whether a read above asked for the member at `index` (of RecordValue::MemberName).
    bool WasRead(std::size_t index) const { return _read[index]; }

private:
    template <class T, class Get>
    std::optional<T> Read(std::string_view name, Need need, const char* expected, Get get);
    [[noreturn]] void Fail(MemberFault fault) const;

    RecordValue _object;
    Refuse _refuse;
    Warn _warn;
    std::vector<bool> _read;
};

namespace detail {
// The warning for an Optional member (or a record's field) that ignores `found`.
std::string IgnoredMember(std::string_view member, std::string_view expected, const RecordValue& found);
}  // namespace detail

// True when `text` is well-formed UTF-8 (no broken sequence, overlong form or surrogate), as
// the reader requires of every text.
bool IsValidUtf8(std::string_view text);

// The parse step alone: the text's root value (of any kind) or, with `error` filled, none.
struct TextError {
    std::string reason;  // as the parser words it, or "it holds a NUL byte"
    std::size_t offset = 0;
};

class ParsedText {
public:
    static std::optional<ParsedText> Parse(std::string_view json, TextError& error);
    ParsedText(ParsedText&&) noexcept;
    ParsedText& operator=(ParsedText&&) noexcept;
    ~ParsedText();

    RecordValue Root() const;

private:
    struct Document;
    explicit ParsedText(std::unique_ptr<Document> document);
    std::unique_ptr<Document> _document;
};

}  // namespace platform::json
