#include "platform/text/TextSink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors/Exceptions.h"

namespace platform::text {

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    static const char* const malformed = "Input string was not in a correct format.";
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            throw platform::FormatException(malformed);
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t index = 0;
        if (j >= format.size() || format[j] < '0' || format[j] > '9') throw platform::FormatException(malformed);
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
            index = index * 10 + static_cast<size_t>(format[j] - '0');
            if (index > 1000000) throw platform::FormatException(malformed);
            ++j;
        }
        if (j >= format.size() || format[j] != '}') throw platform::FormatException(malformed);
        if (index >= args.size())
            throw platform::FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        out += (args.begin() + index)->Text();
        i = j;
    }
    return out;
}

FileTextSink::FileTextSink(const std::string& path, bool byteOrderMark) : _path(path) {
    // A new file in place of the old one rather than the old one cut to nothing: a file
    // truncated while its earlier text is still unwritten makes the file system write that
    // text out at close (ext4), which made a run over a fresh earlier output wait a second.
    // A failure here shows in the open.
    ::unlink(path.c_str());
    _file.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!_file) throw platform::Exception("Could not create the file " + path + ": " + std::strerror(errno));
    if (byteOrderMark) Append("\xEF\xBB\xBF");
}

FileTextSink::~FileTextSink() {
    if (_file.is_open()) _file.close();
}

void FileTextSink::Append(std::string_view text) {
    if (!_file.is_open()) throw platform::InvalidOperationException("The file " + _path + " is closed.");
    _file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!_file) throw platform::Exception("Could not write the file " + _path + ".");
}

void FileTextSink::Close() {
    if (!_file.is_open()) return;
    _file.close();
    if (_file.fail()) throw platform::Exception("Could not write the file " + _path + ".");
}

}  // namespace platform::text
