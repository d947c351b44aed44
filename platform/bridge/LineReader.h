#pragma once
// Splits a byte stream into lines ended by "\n" (a "\r" before it is part of the ending),
// bounded in length: a line longer than the bound is dropped whole and reported once, and
// reading goes on with the next line. Memory stays within the bound however long a line is.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform::bridge {

class LineReader {
public:
    static constexpr std::size_t kDefaultMaxLineBytes = std::size_t{1} << 20;

    using LineHandler = std::function<void(std::string_view line)>;
    // Called as soon as a line grows past the bound (not at its end, which may never come).
    using OverlongHandler = std::function<void(std::size_t maxLineBytes)>;

    LineReader(std::size_t maxLineBytes, LineHandler onLine, OverlongHandler onOverlong);

    // Takes the next bytes of the stream; complete lines are handed over inside the call.
    void Feed(std::string_view bytes);
    // End of the stream: a last line without its ending is handed over too.
    void Finish();

    std::size_t MaxLineBytes() const { return _max; }

private:
    void Append(std::string_view part);
    void EndLine();

    std::size_t _max;
    LineHandler _onLine;
    OverlongHandler _onOverlong;
    std::string _line;
    bool _discarding = false;
};

}  // namespace platform::bridge
