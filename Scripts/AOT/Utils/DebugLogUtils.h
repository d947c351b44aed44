#pragma once
// The launcher's gated log. The gate is taken from the debug flag once, at the first use of
// the class (any of the log operations or isDebugMode), and later changes of the flag do not
// reach it: only a direct write of isDebugMode() does.
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "platform/console/Console.h"

namespace AOT::Utils {

// Anything that is not a text: logged through its written form.
template <class T>
concept LogObject = !std::convertible_to<const T&, std::string_view>;

class DebugLogUtils {
public:
    // The gate, as an assignable value.
    static bool& isDebugMode();

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // Object forms: the object's text, as fmt or an output stream writes it.
    template <LogObject T>
    static void Log(const T& message) {
        if (isDebugMode()) platform::console::Console::Log(ToText(message));
    }
    template <LogObject T>
    static void LogWarning(const T& message) {
        if (isDebugMode()) platform::console::Console::LogWarning(ToText(message));
    }
    template <LogObject T>
    static void LogError(const T& message) {
        if (isDebugMode()) platform::console::Console::LogError(ToText(message));
    }

private:
    template <class T>
    static std::string ToText(const T& message) {
        if constexpr (fmt::is_formattable<T>::value) {
            return fmt::format("{}", message);
        } else {
            static_assert(
                requires(std::ostream & os) { os << message; },
                "DebugLogUtils needs an object that fmt or an output stream can write");
            std::ostringstream text;
            text << message;
            return text.str();
        }
    }
};

}  // namespace AOT::Utils
