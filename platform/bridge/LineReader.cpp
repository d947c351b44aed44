#include "platform/bridge/LineReader.h"

#include <cstring>

namespace platform::bridge {

LineReader::LineReader(std::size_t maxLineBytes, LineHandler onLine, OverlongHandler onOverlong)
    : _max(maxLineBytes), _onLine(std::move(onLine)), _onOverlong(std::move(onOverlong)) {}

void LineReader::Feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        if (!found) {
            Append(bytes);
            return;
        }
        auto length = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        Append(bytes.substr(0, length));
        EndLine();
        bytes.remove_prefix(length + 1);
    }
}

void LineReader::Finish() {
    if (!_line.empty() || _discarding) EndLine();
}

void LineReader::Append(std::string_view part) {
    if (_discarding || part.empty()) return;
    // One byte more than the bound is kept, since it may be the "\r" of a "\r\n" ending.
    if (_line.size() + part.size() > _max + 1) {
        _line.clear();
        _line.shrink_to_fit();
        _discarding = true;
        if (_onOverlong) _onOverlong(_max);
        return;
    }
    _line.append(part);
}

void LineReader::EndLine() {
    if (_discarding) {
        _discarding = false;
        return;
    }
    std::string_view line = _line;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > _max) {
        if (_onOverlong) _onOverlong(_max);
    } else if (_onLine) {
        _onLine(line);
    }
    _line.clear();
}

}  // namespace platform::bridge
