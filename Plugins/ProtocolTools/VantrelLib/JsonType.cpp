#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"

#include <optional>

#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator {

using platform::json::JsonTokenType;
using platform::json::JsonValue;
using K = JsonTypeEnum;

const char* JsonTypeEnumName(JsonTypeEnum kind) {
    switch (kind) {
        case K::Anything: return "Anything";
        case K::String: return "String";
        case K::Boolean: return "Boolean";
        case K::Integer: return "Integer";
        case K::Long: return "Long";
        case K::Float: return "Float";
        case K::Date: return "Date";
        case K::NullableInteger: return "NullableInteger";
        case K::NullableLong: return "NullableLong";
        case K::NullableFloat: return "NullableFloat";
        case K::NullableBoolean: return "NullableBoolean";
        case K::NullableDate: return "NullableDate";
        case K::Object: return "Object";
        case K::Array: return "Array";
        case K::Dictionary: return "Dictionary";
        case K::NullableSomething: return "NullableSomething";
        case K::NonConstrained: return "NonConstrained";
    }
    return "?";
}

JsonType::JsonType(Passkey, const IJsonClassGeneratorConfig& generator, JsonTypeEnum type)
    : _generator(&generator), _type(type) {}

JsonType::~JsonType() = default;

void JsonType::SetFields(std::vector<FieldInfo> fields) { _fields = std::move(fields); }

JsonTypePtr JsonType::Create(const IJsonClassGeneratorConfig& generator, JsonTypeEnum type) {
    return std::make_shared<JsonType>(Passkey{}, generator, type);
}

JsonTypePtr JsonType::Create(const IJsonClassGeneratorConfig& generator, JsonTypeEnum type, JsonTypePtr internalType) {
    JsonTypePtr t = Create(generator, type);
    t->_internalType = std::move(internalType);
    return t;
}

JsonTypePtr JsonType::Create(const IJsonClassGeneratorConfig& generator, const JsonValue& token) {
    JsonTypePtr type = Create(generator, GetFirstTypeEnum(token));
    if (type->_type == K::Array) type->_internalType = GetCommonType(generator, token.Items());
    return type;
}

JsonTypePtr JsonType::Create(const IJsonClassGeneratorConfig& generator, const ArrayItemTypes& items) {
    return Create(generator, K::Array, items.Common());
}

ArrayItemTypes::ArrayItemTypes(const IJsonClassGeneratorConfig& generator)
    : _generator(&generator), _byKind(!generator.AlwaysUseNullableValues()) {}

void ArrayItemTypes::Add(const JsonValue& item) {
    if (_byKind) {
        // Without nullable forms a merge that changes the kind makes a plain type of the new
        // kind, and one that does not hands back the earlier type: the kinds tell the result.
        const JsonTypeEnum kind = JsonType::GetFirstTypeEnum(item);
        _kind = _empty ? kind : JsonType::GetCommonTypeEnum(_kind, kind);
    } else if (_empty) {
        _common = JsonType::Create(*_generator, item)->MaybeMakeNullable(*_generator);
    } else {
        _common = _common->GetCommonType(item);
    }
    _empty = false;
}

void ArrayItemTypes::Add(const JsonTypePtr& arrayItem) {
    if (_byKind) {
        _byKind = false;
        if (!_empty) _common = JsonType::Create(*_generator, _kind);
    }
    _common = _empty ? arrayItem->MaybeMakeNullable(*_generator) : _common->GetCommonType(arrayItem);
    _empty = false;
}

JsonTypePtr ArrayItemTypes::Common() const {
    if (_empty) return JsonType::Create(*_generator, K::NonConstrained);
    if (_byKind) return JsonType::Create(*_generator, _kind);
    return _common;
}

std::optional<JsonTypeEnum> ArrayItemTypes::Kind() const {
    if (!_byKind) return std::nullopt;
    return _empty ? K::NonConstrained : _kind;
}

JsonTypePtr JsonType::GetNull(const IJsonClassGeneratorConfig& generator) {
    return Create(generator, K::NullableSomething);
}

namespace {
ArrayItemTypes ItemTypes(const IJsonClassGeneratorConfig& generator, std::span<const JsonValue> tokens) {
    ArrayItemTypes items(generator);
    for (const JsonValue& token : tokens) {
        if (token.Type() == JsonTokenType::Array)
            items.Add(JsonType::Create(generator, token));
        else
            items.Add(token);
    }
    return items;
}
}  // namespace

JsonTypePtr JsonType::GetCommonType(const IJsonClassGeneratorConfig& generator, std::span<const JsonValue> tokens) {
    return ItemTypes(generator, tokens).Common();
}

JsonTypeEnum JsonType::GetFirstTypeEnum(const JsonValue& token) {
    switch (token.Type()) {
        case JsonTokenType::Object: return K::Object;
        case JsonTokenType::Array: return K::Array;
        // A value below the 32-bit range needs 64 bits as one above it does.
        case JsonTokenType::Integer: {
            const int64_t value = token.Int64();
            return value >= -2147483648LL && value <= 2147483646 ? K::Integer : K::Long;
        }
        case JsonTokenType::Float: return K::Float;
        case JsonTokenType::String: return K::String;
        case JsonTokenType::Boolean: return K::Boolean;
        case JsonTokenType::Null:
        case JsonTokenType::Undefined: return K::NullableSomething;
        case JsonTokenType::Date: return K::Date;
    }
    return K::Anything;
}

JsonTypeEnum JsonType::GetCommonTypeEnum(JsonTypeEnum type1, JsonTypeEnum type2) {
    if (type1 == K::NonConstrained) return type2;
    if (type2 == K::NonConstrained) return type1;
    switch (type1) {
        case K::Anything: return K::Anything;
        case K::String:
            if (type2 == K::String || type2 == K::NullableSomething) return K::String;
            break;
        case K::Boolean:
            if (type2 == K::Boolean) return K::Boolean;
            if (type2 == K::NullableSomething) return K::NullableBoolean;
            break;
        case K::Integer:
            if (type2 == K::Integer) return K::Integer;
            if (type2 == K::Long) return K::Long;
            if (type2 == K::Float) return K::Float;
            if (type2 == K::NullableSomething) return K::NullableInteger;
            break;
        case K::Long:
            if (type2 == K::Integer || type2 == K::Long) return K::Long;
            if (type2 == K::Float) return K::Float;
            if (type2 == K::NullableSomething) return K::NullableLong;
            break;
        case K::Float:
            if (type2 == K::Integer || type2 == K::Long || type2 == K::Float) return K::Float;
            if (type2 == K::NullableSomething) return K::NullableFloat;
            break;
        case K::Date:
            if (type2 == K::Date) return K::Date;
            if (type2 == K::NullableSomething) return K::NullableDate;
            break;
        case K::NullableInteger:
            if (type2 == K::Integer || type2 == K::NullableSomething) return K::NullableInteger;
            if (type2 == K::Long) return K::NullableLong;
            if (type2 == K::Float) return K::NullableFloat;
            break;
        case K::NullableLong:
            if (type2 == K::Integer || type2 == K::Long || type2 == K::NullableSomething) return K::NullableLong;
            if (type2 == K::Float) return K::NullableFloat;
            break;
        case K::NullableFloat:
            if (type2 == K::Integer || type2 == K::Long || type2 == K::Float || type2 == K::NullableSomething)
                return K::NullableFloat;
            break;
        case K::NullableBoolean:
            if (type2 == K::Boolean || type2 == K::NullableSomething) return K::NullableBoolean;
            break;
        case K::NullableDate:
            if (type2 == K::Date || type2 == K::NullableSomething) return K::NullableDate;
            break;
        case K::Object:
            if (type2 == K::Object || type2 == K::NullableSomething) return K::Object;
            if (type2 == K::Dictionary) throw platform::ArgumentException();
            break;
        case K::Array:
            if (type2 == K::Array || type2 == K::NullableSomething) return K::Array;
            break;
        case K::Dictionary: throw platform::ArgumentException();
        case K::NullableSomething:
            switch (type2) {
                case K::String: return K::String;
                case K::Boolean: return K::NullableBoolean;
                case K::Integer: return K::NullableInteger;
                case K::Long: return K::NullableLong;
                case K::Float: return K::NullableFloat;
                case K::Date: return K::NullableDate;
                case K::Object: return K::Object;
                case K::Array: return K::Array;
                case K::NullableSomething: return K::NullableSomething;
                default: break;
            }
            break;
        case K::NonConstrained: break;  // settled above
    }
    return K::Anything;
}

namespace {
bool IsNullOrUnconstrained(JsonTypeEnum kind) { return kind == K::NullableSomething || kind == K::NonConstrained; }
}  // namespace

JsonTypePtr JsonType::MaybeMakeNullable(const IJsonClassGeneratorConfig& generator) {
    if (!generator.AlwaysUseNullableValues()) return shared_from_this();
    return GetCommonType(GetNull(generator));
}

JsonTypePtr JsonType::GetCommonType(const JsonTypePtr& type2) {
    const JsonTypeEnum common = GetCommonTypeEnum(_type, type2->_type);
    if (common == K::Array) {
        if (IsNullOrUnconstrained(type2->_type)) return shared_from_this();
        if (IsNullOrUnconstrained(_type)) return type2;
        if (!_internalType || !type2->_internalType)
            throw platform::InvalidOperationException("An array type without element type cannot be merged.");
        JsonTypePtr element = _internalType->GetCommonType(type2->_internalType)->MaybeMakeNullable(*_generator);
        if (element != _internalType) {
            JsonTypePtr array = Create(*_generator, K::Array);
            array->_internalType = std::move(element);
            return array;
        }
    }
    if (common == _type) return shared_from_this();
    return Create(*_generator, common)->MaybeMakeNullable(*_generator);
}

JsonTypePtr JsonType::GetCommonType(const JsonValue& token) {
    if (token.Type() == JsonTokenType::Array) return GetCommonType(ItemTypes(*_generator, token.Items()));
    // Without an array on the argument side the argument's type object is never the result.
    const JsonTypeEnum common = GetCommonTypeEnum(_type, GetFirstTypeEnum(token));
    if (common == _type) return shared_from_this();  // also an array merged with null
    return Create(*_generator, common)->MaybeMakeNullable(*_generator);
}

JsonTypePtr JsonType::GetCommonType(const ArrayItemTypes& items) {
    // Most array values leave an array type as it is: when their items' kind does not change
    // the element type, the merge hands back this type, and the items' own type objects need
    // not be made at all.
    if (_type == K::Array && _internalType && _internalType->_type != K::Array)
        if (const std::optional<JsonTypeEnum> kind = items.Kind();
            kind && GetCommonTypeEnum(_internalType->_type, *kind) == _internalType->_type)
            return shared_from_this();
    return GetCommonType(Create(*_generator, items));
}

bool JsonType::MustCache() const {
    switch (_type) {
        case K::Anything:
        case K::Object:
        case K::Array:
        case K::Dictionary:
        case K::NonConstrained: return true;
        default: return false;
    }
}

std::string JsonType::GetReaderName() const {
    switch (_type) {
        case K::Anything:
        case K::NullableSomething:
        case K::NonConstrained: return "ReadObject";
        // Objects inside arrays of arrays get no class: they are read as plain tokens.
        case K::Object:
            if (!_assignedName) return "ReadObject";
            return platform::text::Format("ReadStronglyTypedObject<{0}>", {_assignedName});
        case K::Array:
            if (!_internalType) throw platform::InvalidOperationException("An array type without element type.");
            return platform::text::Format("ReadArray<{0}>", {_internalType->GetTypeName()});
        default: return std::string("Read") + JsonTypeEnumName(_type);
    }
}

JsonTypePtr JsonType::GetInnermostType() const {
    if (_type != K::Array) throw platform::InvalidOperationException();
    JsonTypePtr inner = _internalType;
    while (inner && inner->_type == K::Array) inner = inner->_internalType;
    if (!inner) throw platform::InvalidOperationException("An array type without element type.");
    return inner;
}

std::string JsonType::GetTypeName() const {
    const std::shared_ptr<ICodeWriter>& writer = _generator->CodeWriter();
    if (!writer) throw platform::InvalidOperationException("The options hold no code writer.");
    return writer->GetTypeName(*this, *_generator);
}

std::string JsonType::GetJTokenType() const {
    switch (_type) {
        case K::Object:
        case K::Dictionary: return "JObject";
        case K::Array: return "JArray";
        case K::Anything:
        case K::NullableSomething:
        case K::NonConstrained: return "JToken";
        default: return "JValue";
    }
}

}  // namespace Quorvel::JsonClassGenerator
