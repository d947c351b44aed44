#pragma once
// Shared by the fuzz targets. Every input must end in a result or in one of the system's own
// errors (platform::Exception and the error types derived from it); anything else, and every
// broken promise of a parser, is a finding and aborts, so that libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"

namespace fuzz {

[[noreturn]] inline void Finding(std::string_view what) {
    std::fprintf(stderr, "FUZZ FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what) {
    if (!holds) Finding(what);
}

// Millions of inputs each log a warning or two: keep them off standard error.
inline void QuietConsole() {
    static const bool quiet = [] {
        platform::console::Console::SetSink([](platform::console::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
}

// Runs one step of a target: the system's documented errors are results, any other
// exception is a finding.
template <class Body>
void Expect(Body&& body) {
    try {
        body();
    } catch (const platform::Exception& e) {
        // FUZZ_VERBOSE=1 shows which documented error an input ended in (for a look at one input).
        if (std::getenv("FUZZ_VERBOSE")) std::fprintf(stderr, "documented error: %s %s\n", typeid(e).name(), e.what());
    } catch (const std::exception& e) {
        Finding(std::string("undocumented exception: ") + e.what());
    } catch (...) {
        Finding("an exception that is no std::exception");
    }
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
