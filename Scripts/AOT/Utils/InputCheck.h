#pragma once
// Texts that become part of a request address (application version, package version, CDN
// base addresses) come from the host, the CDN or the scene. A control character has no place
// in any of them, and a NUL would cut the address where it passes to curl as a C string, so
// such a value is refused, by name, before any request is made.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace AOT::Utils {

inline bool HoldsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The error text for `field` when its value holds a control character; nothing otherwise.
inline std::optional<std::string> RefuseControlCharacters(std::string_view field,
                                                          const std::optional<std::string>& value) {
    if (!value || !HoldsControlCharacter(*value)) return std::nullopt;
    return std::string(field) + " holds a control character: refused, no request is made";
}

}  // namespace AOT::Utils
