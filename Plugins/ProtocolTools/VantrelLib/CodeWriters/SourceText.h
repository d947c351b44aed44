#pragma once
// Rendering helpers that more than one writer needs: the header comment of a file and the
// escaping of sample texts (JSON names, example values) where they land inside generated
// source. The C# string-literal escaper lives beside FieldInfo, whose reading expressions use it.
#include <string>
#include <string_view>

#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

// One line per line of the generator's FileHeader: `commentMark` followed by the line.
void WriteFileHeader(platform::text::TextSink& sw, std::string_view commentMark);

// The body of a Visual Basic string literal (what goes between its quotation marks) that
// stands for `text`. Visual Basic also takes U+201C and U+201D for quotation marks, so those
// are doubled like '"'; characters that cannot stand inside a literal (C0 and C1 controls,
// U+2028, U+2029) are joined in as `" & ChrW(n) & "`, which is still a constant expression
// and so may stand in an attribute argument.
std::string EscapeVisualBasicStringLiteral(std::string_view text);

// `text` made safe inside a /* */ comment: every "*/" becomes "*\/", which in JSON text
// still reads as the same string.
std::string EscapeBlockCommentText(std::string_view text);

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
