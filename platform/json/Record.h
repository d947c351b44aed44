#pragma once
// Plain records as JSON objects. A record lists its fields once, in declaration order:
//
//     static constexpr auto Fields = platform::json::fields(&T::a, "a", &T::b, "b");
//
// and Write / Read serve every such record. Field types: std::optional<std::string> (a text
// that may hold no value; written as ""), std::string, int32_t, int64_t, bool, and
// std::vector of a record.
//
// Writing: one compact object, members in declaration order, standard JSON escapes, UTF-8
// written as is, integers with all their digits.
// Reading: an empty text gives no record; a text that is not one JSON object throws
// platform::SerializationException. Members the record lacks are ignored, null keeps the
// field's initial value, and a member of the wrong JSON type (or an integer out of range) is
// ignored with a console warning: the other side is a peer, not a trusted writer. These are
// the Optional members of the one reading policy (ObjectReader.h), which every format shares.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/json/RecordReader.h"
#include "platform/json/RecordWriter.h"

namespace platform::json {

template <class T, class M>
struct Field {
    M T::*member;
    const char* name;
};

namespace detail {

constexpr std::tuple<> PairUp() { return {}; }

template <class T, class M, class... Rest>
constexpr auto PairUp(M T::*member, const char* name, Rest... rest) {
    return std::tuple_cat(std::tuple<Field<T, M>>{Field<T, M>{member, name}}, PairUp(rest...));
}

}  // namespace detail

// fields(&T::a, "a", &T::b, "b", ...): member pointers and their JSON names, alternating.
template <class... Args>
constexpr auto fields(Args... args) {
    static_assert(sizeof...(Args) % 2 == 0, "fields() takes pairs of member pointer and name");
    return detail::PairUp(args...);
}

template <class T>
concept Record = requires {
    T::Fields;
};

namespace detail {

template <class M>
inline constexpr bool kScalar =
    std::is_same_v<M, std::optional<std::string>> || std::is_same_v<M, std::string> || std::is_same_v<M, std::int32_t> ||
    std::is_same_v<M, std::int64_t> || std::is_same_v<M, bool>;

template <class M>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

template <Record T>
void WriteRecord(RecordWriter& out, const T& record);

template <class M>
void WriteValue(RecordWriter& out, const M& value) {
    if constexpr (IsVector<M>::value) {
        out.StartArray();
        for (const auto& element : value) WriteRecord(out, element);
        out.EndArray();
    } else {
        static_assert(kScalar<M>, "record field of a type the serializer does not know");
        out.Value(value);
    }
}

template <Record T>
void WriteRecord(RecordWriter& out, const T& record) {
    out.StartObject();
    std::apply([&](const auto&... field) { ((out.Key(field.name), WriteValue(out, record.*(field.member))), ...); },
               T::Fields);
    out.EndObject();
}

template <Record T>
void ReadRecord(const RecordValue& object, T& record);

template <class M>
void ReadValue(const RecordValue& value, std::string_view member, M& field) {
    if constexpr (IsVector<M>::value) {
        using Element = typename M::value_type;
        if (value.IsNull()) return;
        if (!value.IsArray()) {
            WarnMismatch(member, "an array", value);
            return;
        }
        M elements;
        elements.reserve(value.Size());
        for (std::size_t i = 0; i < value.Size(); ++i) {
            RecordValue element = value.Element(i);
            if (!element.IsObject()) {
                WarnMismatch(member, "an array of objects", element);
                continue;
            }
            Element item{};
            ReadRecord(element, item);
            elements.push_back(std::move(item));
        }
        field = std::move(elements);
    } else {
        static_assert(kScalar<M>, "record field of a type the serializer does not know");
        AssignValue(value, member, field);
    }
}

template <Record T>
void ReadRecord(const RecordValue& object, T& record) {
    for (std::size_t i = 0; i < object.Size(); ++i) {
        std::string_view name = object.MemberName(i);
        RecordValue value = object.MemberValue(i);
        // A record that names one member twice takes it into the first field only.
        std::apply(
            [&](const auto&... field) {
                (void)((name == field.name ? (ReadValue(value, name, record.*(field.member)), true) : false) || ...);
            },
            T::Fields);
    }
}

}  // namespace detail

template <Record T>
std::string Write(const T& record) {
    RecordWriter out;
    detail::WriteRecord(out, record);
    return out.Take();
}

// No record for an empty text; throws platform::SerializationException when the text is not
// exactly one JSON object.
template <Record T>
std::optional<T> Read(std::string_view json) {
    if (json.empty()) return std::nullopt;
    ParsedRecord parsed(json);
    T record{};
    detail::ReadRecord(parsed.Root(), record);
    return record;
}

}  // namespace platform::json
