#include "platform/code/MetadataImage.h"

#include <set>

#include "platform/errors/Exceptions.h"

namespace platform::code {
namespace {

constexpr std::string_view kLibrary = "library ";
constexpr std::string_view kType = "type ";
constexpr std::string_view kEnd = "end";
constexpr std::size_t kMaxLibraryName = 255;
constexpr std::size_t kMaxTypeName = 1024;

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '+';
}

}  // namespace

bool MetadataImage::IsValidLibraryName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLibraryName || name.front() == '.') return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

bool MetadataImage::IsValidTypeName(std::string_view name) {
    if (name.empty() || name.size() > kMaxTypeName) return false;
    for (char c : name)
        if (c < 0x21 || c > 0x7e) return false;  // printable ASCII, no spaces
    return true;
}

bool MetadataImage::HasMagic(std::string_view bytes) { return bytes.starts_with(kMagic); }

MetadataImage MetadataImage::Parse(std::string_view bytes) {
    if (!HasMagic(bytes)) throw FormatException("not a metadata library image (no \"AOT-METADATA-IMAGE 1\" header)");
    std::string_view rest = bytes.substr(kMagic.size());
    MetadataImage image;
    std::set<std::string, std::less<>> seen;
    bool ended = false;
    for (int lineNumber = 2; !rest.empty(); ++lineNumber) {
        auto where = "line " + std::to_string(lineNumber) + ": ";
        if (ended) throw FormatException(where + "bytes after \"end\"");
        auto newline = rest.find('\n');
        if (newline == std::string_view::npos) throw FormatException(where + "line is not ended by a line feed");
        std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline + 1);
        if (lineNumber == 2) {
            if (!line.starts_with(kLibrary)) throw FormatException(where + "expected \"library <name>\"");
            auto name = line.substr(kLibrary.size());
            if (!IsValidLibraryName(name)) throw FormatException(where + "invalid library name");
            image.library = name;
        } else if (line == kEnd) {
            ended = true;
        } else if (line.starts_with(kType)) {
            auto name = line.substr(kType.size());
            if (!IsValidTypeName(name)) throw FormatException(where + "invalid type name");
            if (!seen.emplace(name).second) throw FormatException(where + "type listed twice");
            image.types.emplace_back(name);
        } else {
            throw FormatException(where + "expected \"type <name>\" or \"end\"");
        }
    }
    if (image.library.empty()) throw FormatException("no library line");
    if (!ended) throw FormatException("image is cut short (no \"end\" line)");
    return image;
}

std::string MetadataImage::Write() const {
    if (!IsValidLibraryName(library)) throw ArgumentException("invalid library name \"" + library + "\"");
    std::set<std::string_view> seen;
    std::string out(kMagic);
    out.append(kLibrary).append(library).push_back('\n');
    for (auto& type : types) {
        if (!IsValidTypeName(type)) throw ArgumentException("invalid type name \"" + type + "\"");
        if (!seen.insert(type).second) throw ArgumentException("type \"" + type + "\" listed twice");
        out.append(kType).append(type).push_back('\n');
    }
    out.append(kEnd).push_back('\n');
    return out;
}

}  // namespace platform::code
