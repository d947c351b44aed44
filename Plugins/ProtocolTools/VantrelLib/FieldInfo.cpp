#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"

#include "Plugins/ProtocolTools/VantrelLib/SourceNames.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/TextSink.h"
#include "platform/text/Unicode.h"

namespace Quorvel::JsonClassGenerator {

using platform::text::Format;

FieldInfo::FieldInfo(const IJsonClassGeneratorConfig& generator, std::string jsonMemberName, JsonTypePtr type,
                     bool usePascalCase, std::shared_ptr<const ExampleList> examples)
    : FieldInfo(generator, jsonMemberName, MemberNameOf(jsonMemberName, usePascalCase), std::move(type),
                std::move(examples)) {}

FieldInfo::FieldInfo(const IJsonClassGeneratorConfig& generator, std::string jsonMemberName, std::string memberName,
                     JsonTypePtr type, std::shared_ptr<const ExampleList> examples)
    : _generator(&generator),
      _memberName(std::move(memberName)),
      _jsonMemberName(std::move(jsonMemberName)),
      _type(std::move(type)),
      _examples(examples ? std::move(examples) : std::make_shared<const ExampleList>()) {}

std::string EscapeCSharpStringLiteral(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    const std::u16string units = platform::text::ToUtf16(text);
    std::string out;
    out.reserve(text.size());
    // Runs of units that need no escape are converted as a whole, so that surrogate pairs
    // (characters beyond the basic plane) stay together.
    std::size_t runStart = 0;
    auto flush = [&](std::size_t end) {
        if (end > runStart) out += platform::text::ToUtf8(std::u16string_view(units).substr(runStart, end - runStart));
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        const bool quote = c == u'"' || c == u'\\';
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
        if (!quote && !control) continue;
        flush(i);
        runStart = i + 1;
        if (quote) {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(c >> shift) & 15]);
        }
    }
    flush(units.size());
    return out;
}

std::string FieldInfo::GetGenerationCode(std::string_view jobject) const {
    const std::string name = EscapeCSharpStringLiteral(_jsonMemberName);
    switch (_type->Type()) {
        case JsonTypeEnum::Array: {
            const JsonTypePtr inner = _type->GetInnermostType();
            const std::string typeName = _type->GetTypeName();
            return Format(
                "({1})JsonClassHelper.ReadArray<{5}>(JsonClassHelper.GetJToken<JArray>({0}, \"{2}\"), "
                "JsonClassHelper.{3}, typeof({6}))",
                {jobject, typeName, name, inner->GetReaderName(), std::nullopt, inner->GetTypeName(), typeName});
        }
        case JsonTypeEnum::Dictionary:
            if (!_type->InternalType())
                throw platform::InvalidOperationException("A dictionary type without value type.");
            return Format("({1})JsonClassHelper.ReadDictionary<{2}>(JsonClassHelper.GetJToken<JObject>({0}, \"{3}\"))",
                          {jobject, _type->GetTypeName(), _type->InternalType()->GetTypeName(), name});
        default:
            return Format("JsonClassHelper.{1}(JsonClassHelper.GetJToken<{2}>({0}, \"{3}\"))",
                          {jobject, _type->GetReaderName(), _type->GetJTokenType(), name});
    }
}

std::string FieldInfo::GetExamplesText() const {
    std::string out;
    const size_t count = std::min<size_t>(_examples->size(), 5);
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ", ";
        const platform::json::JsonValue* example = (*_examples)[i];
        if (example)
            example->WriteJson(out);
        else
            out += "null";
    }
    return out;
}

}  // namespace Quorvel::JsonClassGenerator
