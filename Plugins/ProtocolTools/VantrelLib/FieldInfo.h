#pragma once
// One member of a generated class: the key as the sample spells it, the member's name in the
// generated source, its inferred type and the distinct sample values seen for the key.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/IJsonClassGeneratorConfig.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "platform/json/JsonToken.h"

namespace Quorvel::JsonClassGenerator {

class FieldInfo {
public:
    // Value nodes of the sample document, in the order inference collected them; nullptr is
    // the null entry (a JSON null was seen), which stands first when present. The nodes live
    // as long as the document the generator read.
    using ExampleList = std::vector<const platform::json::JsonValue*>;

    FieldInfo(const IJsonClassGeneratorConfig& generator, std::string jsonMemberName, JsonTypePtr type,
              bool usePascalCase, std::shared_ptr<const ExampleList> examples);
    // A member whose name its class has settled (see MemberNames in SourceNames.h).
    FieldInfo(const IJsonClassGeneratorConfig& generator, std::string jsonMemberName, std::string memberName,
              JsonTypePtr type, std::shared_ptr<const ExampleList> examples);

    const std::string& MemberName() const { return _memberName; }
    const std::string& JsonMemberName() const { return _jsonMemberName; }
    const JsonTypePtr& Type() const { return _type; }
    const ExampleList& Examples() const { return *_examples; }

    // The C# expression that reads this member out of the JSON object token `jobject`
    // through JsonClassHelper. The JSON name is written as a C# string literal body (quotes,
    // backslashes and line-breaking or control characters escaped).
    std::string GetGenerationCode(std::string_view jobject) const;
    // The first five examples as compact JSON, joined by ", ".
    std::string GetExamplesText() const;

private:
    // The options of the run this member belongs to; kept with it, read by nothing yet.
    [[maybe_unused]] const IJsonClassGeneratorConfig* _generator;
    std::string _memberName;
    std::string _jsonMemberName;
    JsonTypePtr _type;
    std::shared_ptr<const ExampleList> _examples;
};

// The body of a C# regular string literal that stands for `text`.
std::string EscapeCSharpStringLiteral(std::string_view text);

}  // namespace Quorvel::JsonClassGenerator
