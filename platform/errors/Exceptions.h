#pragma once
// The error kinds that the system raises, one class per kind. Each carries the exact
// message of its raiser; an error raised without a message of its own carries the empty text,
// and Kind() names it ("invalid cast") for those who must show something.
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
public:
    explicit Exception(std::string message = {}) : std::runtime_error(std::move(message)) {}
    virtual const char* Kind() const noexcept { return "error"; }
    std::string Message() const { return what(); }
};

#define PLATFORM_ERROR_KIND(Name, Base, KindText)                             \
    class Name : public Base {                                                \
    public:                                                                   \
        explicit Name(std::string message = {}) : Base(std::move(message)) {} \
        const char* Kind() const noexcept override { return KindText; }       \
    };

PLATFORM_ERROR_KIND(ArgumentException, Exception, "argument")
PLATFORM_ERROR_KIND(ArgumentOutOfRangeException, ArgumentException, "out of range")
PLATFORM_ERROR_KIND(InvalidOperationException, Exception, "invalid operation")
PLATFORM_ERROR_KIND(InvalidCastException, Exception, "invalid cast")
PLATFORM_ERROR_KIND(NotSupportedException, Exception, "not supported")
PLATFORM_ERROR_KIND(NotImplementedException, Exception, "not implemented")
PLATFORM_ERROR_KIND(SerializationException, Exception, "serialization")
PLATFORM_ERROR_KIND(OverflowException, Exception, "overflow")
PLATFORM_ERROR_KIND(FormatException, Exception, "format")
PLATFORM_ERROR_KIND(NullReferenceException, Exception, "null reference")

#undef PLATFORM_ERROR_KIND

}  // namespace platform
