#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/SourceText.h"

#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

void WriteFileHeader(platform::text::TextSink& sw, std::string_view commentMark) {
    for (const std::string& line : JsonClassGenerator::FileHeader()) {
        std::string text(commentMark);
        text += line;
        sw.WriteLine(std::string_view(text));
    }
}

std::string EscapeVisualBasicStringLiteral(std::string_view text) {
    // Works on the UTF-8 bytes, so every other character, astral ones included, is copied as is.
    std::string out;
    out.reserve(text.size());
    const auto chrW = [&out](unsigned code) {
        out += "\" & ChrW(";
        out += std::to_string(code);
        out += ") & \"";
    };
    const auto byteAt = [text](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = byteAt(i);
        if (c == '"') {
            out += "\"\"";
        } else if (c < 0x20 || c == 0x7F) {
            chrW(c);
        } else if (c == 0xC2 && byteAt(i + 1) >= 0x80 && byteAt(i + 1) <= 0x9F) {
            chrW(byteAt(i + 1));  // U+0080..U+009F
            ++i;
        } else if (c == 0xE2 && byteAt(i + 1) == 0x80 && (byteAt(i + 2) == 0x9C || byteAt(i + 2) == 0x9D)) {
            out.append(text.substr(i, 3));  // U+201C, U+201D
            out.append(text.substr(i, 3));
            i += 2;
        } else if (c == 0xE2 && byteAt(i + 1) == 0x80 && (byteAt(i + 2) == 0xA8 || byteAt(i + 2) == 0xA9)) {
            chrW(byteAt(i + 2) == 0xA8 ? 0x2028 : 0x2029);
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string EscapeBlockCommentText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/') out.push_back('\\');
    }
    return out;
}

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
