/*
 * Turns a snapshot into lines of limited width and paints them over the previous drawing. Draw
 * depends on Render fitting each line into one terminal row, because the next Draw moves the
 * cursor up by the number of lines. The constructor takes the terminal and silences echo before it
 * starts the reader and the hook; the destructor stops the reader before giving the terminal back.
 */
#include "platform/ui/TerminalPresenter.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/errors/Exceptions.h"

namespace platform::ui {
namespace {

// One UTF-8 sequence at `i`: its code point and its length; a byte that starts no
// well-formed sequence is U+FFFD of length 1, so that each broken byte shows as one.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    auto at = static_cast<std::int32_t>(i);
    UChar32 cp;
    U8_NEXT(bytes, at, size, cp);
    if (cp < 0) {
        // The macro may have stepped over several bytes of a broken sequence; a length of 1 lets
        // the next call examine the byte right after this one.
        length = 1;
        return U'\uFFFD';
    }
    length = static_cast<std::size_t>(at) - i;
    return static_cast<char32_t>(cp);
}

// Columns on a terminal: East Asian wide and full-width characters take two; combining marks
// and the default-ignorable code points (zero-width space, joiners) none.
int Columns(char32_t cp) {
    // Combining marks begin at U+0300, so plain Latin text skips the property lookups.
    if (cp < 0x300) return 1;
    const auto c = static_cast<UChar32>(cp);
    if ((U_GET_GC_MASK(c) & (U_GC_MN_MASK | U_GC_ME_MASK)) != 0 ||
        u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return 0;
    const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

// The C1 range is included because U+009B alone can open a terminal sequence, as ESC [ does.
bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

// The lines of a text: split at line feeds, carriage returns dropped, other controls made
// spaces, broken UTF-8 made U+FFFD.
std::vector<std::string> TextLines(std::string_view text) {
    // Starting with one line means an empty text gives one empty line, and "a\n" gives two lines.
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
            // The length tells a broken byte from a genuine U+FFFD, which takes three bytes and is
            // copied below.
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
        // A wide character is dropped whole, not split: for 4 columns, "a" and two wide characters
        // use 1 + 2 = 3, and the second would reach 5. Zero-width marks after the last fitting
        // character are kept.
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
    // The last column stays free so that a full line does not make the terminal wrap.
    const int columns = std::max(width - 1, 10);
    std::vector<std::string> out;
    if (snapshot.status)
        for (auto& line : TextLines(*snapshot.status)) out.push_back(line);
    if (snapshot.progress) {
        float value = *snapshot.progress;
        // Eight columns cover the brackets, the space, up to "100%" and one spare. A width of 40
        // gives 39 columns and a bar of 31; the value 0.5 then fills lround(15.5) = 16 cells and
        // reads 50%.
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
        if (_fd < 0) throw InvalidOperationException("Cannot open the terminal " + path + ": " + std::strerror(errno));
        _ownsFd = true;
    }
    // Not from a background job: changing the terminal's mode there would stop the process.
    auto foreground = ::tcgetpgrp(_fd);
    termios mode{};
    // A failed tcgetpgrp, as on a terminal that is not the controlling one, does not prevent the
    // attempt. The mode is saved only here, so the destructor restores nothing otherwise.
    if ((foreground < 0 || foreground == ::getpgrp()) && ::tcgetattr(_fd, &mode) == 0) {
        _savedMode = mode;
        mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(_fd, TCSANOW, &mode);
    }
    ReadPresses(_fd);
    Hook();
}

TerminalPresenter::~TerminalPresenter() {
    // The reader uses _fd, so it has to stop before the mode is restored and the descriptor
    // closed.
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
    // The cursor rests on the row below the last line, so four lines need a move up by four. The
    // first drawing skips the move, since terminals commonly treat a count of 0 as 1.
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
