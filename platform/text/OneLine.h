#pragma once
// A text as one line of a log or report: line breaks inside it are shown escaped, so one
// entry never spans lines.
#include <string>
#include <string_view>

namespace platform::text {

inline std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line;
}

}  // namespace platform::text
