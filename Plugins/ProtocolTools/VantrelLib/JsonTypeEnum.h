#pragma once
// The kinds of inferred types. The names are part of the output: they form reader names.
#include <cstdint>

namespace Quorvel::JsonClassGenerator {

enum class JsonTypeEnum : int32_t {
    Anything = 0,
    String = 1,
    Boolean = 2,
    Integer = 3,
    Long = 4,
    Float = 5,
    Date = 6,
    NullableInteger = 7,
    NullableLong = 8,
    NullableFloat = 9,
    NullableBoolean = 10,
    NullableDate = 11,
    Object = 12,
    Array = 13,
    Dictionary = 14,
    NullableSomething = 15,
    NonConstrained = 16,
};

inline constexpr int JsonTypeEnumCount = 17;

// The enumeration name of `kind` ("NullableDate"); "?" for a value outside the enumeration.
const char* JsonTypeEnumName(JsonTypeEnum kind);

}  // namespace Quorvel::JsonClassGenerator
