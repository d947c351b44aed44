#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"

#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/TextSink.h"
#include "platform/text/Unicode.h"

namespace Quorvel::JsonClassGenerator {

using platform::text::Format;

FieldInfo::FieldInfo(const IJsonClassGeneratorConfig& generator, std::string jsonMemberName, JsonTypePtr type,
                     bool usePascalCase, std::shared_ptr<const ExampleList> examples)
    : _generator(&generator),
      _memberName(usePascalCase ? JsonClassGenerator::ToTitleCase(jsonMemberName) : jsonMemberName),
      _jsonMemberName(std::move(jsonMemberName)),
      _type(std::move(type)),
      _examples(examples ? std::move(examples) : std::make_shared<const ExampleList>()) {}

std::string EscapeCSharpStringLiteral(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char16_t c : platform::text::ToUtf16(text)) {
        if (c == u'"') {
            out += "\\\"";
        } else if (c == u'\\') {
            out += "\\\\";
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(c >> shift) & 15]);
        } else {
            out += platform::text::ToUtf8(std::u16string_view(&c, 1));
        }
    }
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
        if (example) example->WriteJson(out);
        else out += "null";
    }
    return out;
}

}  // namespace Quorvel::JsonClassGenerator
