#pragma once
// The merged type of one member of a class as its values arrive in sample order. Both ways of
// reading the samples (the token tree and the reader's events) merge through it, so the rules
// of the type model apply alike to both.
#include "Plugins/ProtocolTools/VantrelLib/IJsonClassGeneratorConfig.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "platform/json/JsonToken.h"

namespace Quorvel::JsonClassGenerator {

class MemberType {
public:
    bool Started() const { return _type != nullptr; }
    const JsonTypePtr& Type() const { return _type; }

    // The type of the member's first value. A key first met after the class's first sample
    // was missing before, so it takes its nullable form whatever the options say.
    void Start(const IJsonClassGeneratorConfig& generator, JsonTypePtr type, bool firstSample) {
        _type = firstSample ? type->MaybeMakeNullable(generator) : type->GetCommonType(JsonType::GetNull(generator));
        Took();
    }

    // A later value: anything but an array, or an array of the token tree.
    void Merge(const platform::json::JsonValue& value) {
        if (value.Type() == platform::json::JsonTokenType::Array) {
            _type = _type->GetCommonType(value);
            Took();
            return;
        }
        // Most values of a member are of one kind, so most merges are settled by the kinds.
        const JsonTypeEnum kind = JsonType::GetFirstTypeEnum(value);
        if (kind == _unchangedBy) return;
        if (JsonType::GetCommonTypeEnum(_kind, kind) == _kind) {
            _unchangedBy = kind;
            return;
        }
        _type = _type->GetCommonType(value);
        Took();
    }

    // A later value that is an array, by its items.
    void Merge(const ArrayItemTypes& items) {
        _type = _type->GetCommonType(items);
        Took();
    }

private:
    // Array never stands for "unchanged": an array's merge also looks at its items.
    void Took() {
        _kind = _type->Type();
        _unchangedBy = JsonTypeEnum::Array;
    }

    JsonTypePtr _type;
    JsonTypeEnum _kind = JsonTypeEnum::Anything;
    JsonTypeEnum _unchangedBy = JsonTypeEnum::Array;
};

}  // namespace Quorvel::JsonClassGenerator
