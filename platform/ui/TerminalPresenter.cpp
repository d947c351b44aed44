#include "platform/ui/TerminalPresenter.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/errors/Exceptions.h"

namespace platform::ui {
namespace {

// One UTF-8 sequence at `i`: its code point (U+FFFD for a broken one) and its length.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
    length = 1;
    if (extra < 0) return U'\uFFFD';
    if (extra == 0) return byte;
    if (i + static_cast<std::size_t>(extra) >= text.size()) return U'\uFFFD';
    char32_t cp = byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return U'\uFFFD';
        cp = (cp << 6) | (next & 0x3F);
    }
    length = static_cast<std::size_t>(extra) + 1;
    return cp;
}

int Columns(char32_t cp) {
    if (cp < 0x300) return 1;
    if ((cp >= 0x300 && cp <= 0x36F) || cp == 0x200B) return 0;  // combining marks, zero width space
    bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) || (cp >= 0x3041 && cp <= 0x33FF) ||
                (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
                (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
                (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1F64F) ||
                (cp >= 0x1F900 && cp <= 0x1F9FF) || (cp >= 0x20000 && cp <= 0x3FFFD);
    return wide ? 2 : 1;
}

bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

// The lines of a text: split at line feeds, carriage returns dropped, other controls made
// spaces, broken UTF-8 made U+FFFD.
std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length;
        auto cp = Decode(text, i, length);
        if (cp == U'\n') {
            lines.emplace_back();
        } else if (cp == U'\r') {
        } else if (IsControl(cp)) {
            lines.back() += ' ';
        } else if (cp == U'\uFFFD' && length == 1) {
            lines.back() += "\xEF\xBF\xBD";
        } else {
            lines.back().append(text.substr(i, length));
        }
        i += length;
    }
    return lines;
}

// `line` cut to at most `columns` columns.
std::string Fit(const std::string& line, int columns) {
    int used = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t length;
        int w = Columns(Decode(line, i, length));
        if (used + w > columns) break;
        used += w;
        i += length;
    }
    return line.substr(0, i);
}

}  // namespace

int TerminalPresenter::DisplayWidth(std::string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length;
        width += Columns(Decode(text, i, length));
        i += length;
    }
    return width;
}

std::vector<std::string> TerminalPresenter::Render(const Snapshot& snapshot, int width) {
    const int columns = std::max(width - 1, 10);
    std::vector<std::string> out;
    if (snapshot.status)
        for (auto& line : TextLines(*snapshot.status)) out.push_back(line);
    if (snapshot.progress) {
        float value = *snapshot.progress;
        int bar = std::clamp(columns - 8, 10, 40);
        int filled = static_cast<int>(std::lround(value * static_cast<float>(bar)));
        int percent = static_cast<int>(std::lround(value * 100.0f));
        out.push_back("[" + std::string(static_cast<std::size_t>(filled), '#') +
                      std::string(static_cast<std::size_t>(bar - filled), '-') + "] " + std::to_string(percent) + "%");
    }
    for (std::size_t b = 0; b < snapshot.boxes.size(); ++b) {
        auto& box = snapshot.boxes[b];
        bool top = b + 1 == snapshot.boxes.size();
        std::string rule(static_cast<std::size_t>(std::min(columns, 40)), '-');
        if (b == 0) out.push_back("+" + rule.substr(1));  // stacked boxes share their rules
        for (auto& line : TextLines(box.content)) out.push_back("| " + line);
        std::string caption;
        for (auto& line : TextLines(box.caption)) caption += (caption.empty() ? "" : " ") + line;
        out.push_back("| [ " + caption + " ]" + (top ? "  <- Enter" : ""));
        out.push_back("+" + rule.substr(1));
    }
    for (auto& line : out) line = Fit(line, columns);
    return out;
}

TerminalPresenter::TerminalPresenter(Layout layout, const std::string& path, int fd) : Presenter(std::move(layout)) {
    if (fd >= 0) {
        _fd = fd;
    } else {
        _fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (_fd < 0)
            throw InvalidOperationException("Cannot open the terminal " + path + ": " + std::strerror(errno));
        _ownsFd = true;
    }
    // Not from a background job: changing the terminal's mode there would stop the process.
    auto foreground = ::tcgetpgrp(_fd);
    termios mode{};
    if ((foreground < 0 || foreground == ::getpgrp()) && ::tcgetattr(_fd, &mode) == 0) {
        _savedMode = mode;
        mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(_fd, TCSANOW, &mode);
    }
    ReadPresses(_fd);
    Hook();
}

TerminalPresenter::~TerminalPresenter() {
    StopReading();
    if (_savedMode) ::tcsetattr(_fd, TCSANOW, &*_savedMode);
    if (_ownsFd) ::close(_fd);
}

int TerminalPresenter::Width() const {
    winsize size{};
    if (::ioctl(_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

void TerminalPresenter::Draw(const Snapshot&, const Snapshot& current) {
    if (_broken) return;
    std::string out;
    if (_drawnLines > 0) out += "\r\x1b[" + std::to_string(_drawnLines) + "A";
    out += "\r\x1b[J";
    auto lines = Render(current, Width());
    for (auto& line : lines) out += line + "\r\n";
    if (!WriteAll(_fd, out)) {
        _broken = true;
        return;
    }
    _drawnLines = static_cast<int>(lines.size());
}

}  // namespace platform::ui
