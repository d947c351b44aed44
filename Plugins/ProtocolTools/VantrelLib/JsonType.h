#pragma once
// The inferred type of JSON values: a kind, the element type of an array, and for an object
// the class name and member list that class inference gives it.
//
// A type object is never copied: one type is referred to from several places at once
// (inference's member table, a FieldInfo, an array type's element slot, the run's Types), and
// a merge may hand back one of its inputs. Which object comes back is part of the merge rules,
// since inference writes class names and members into exactly the object its table holds.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/IJsonClassGeneratorConfig.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonTypeEnum.h"
#include "platform/json/JsonToken.h"

namespace Quorvel::JsonClassGenerator {

class FieldInfo;
class JsonType;
using JsonTypePtr = std::shared_ptr<JsonType>;

// The element type of one array, built item by item as the items arrive; the same whether
// the items come from a token tree or from a reader's events. While no item is an array and
// no merge is made nullable, it keeps only the kind and makes no type object.
class ArrayItemTypes {
public:
    explicit ArrayItemTypes(const IJsonClassGeneratorConfig& generator);

    // An item that is no array (only its token kind is read). A big integer raises
    // InvalidCastException.
    void Add(const platform::json::JsonValue& item);
    // An item that is an array, by its type.
    void Add(const JsonTypePtr& arrayItem);
    // NonConstrained for no items, else the first item's type (made nullable when the options
    // say so) merged with each further one.
    JsonTypePtr Common() const;
    // The kind of Common() where the kinds alone decide it: no item was an array and nothing
    // is made nullable.
    std::optional<JsonTypeEnum> Kind() const;

private:
    const IJsonClassGeneratorConfig* _generator;
    bool _byKind;
    bool _empty = true;
    JsonTypeEnum _kind{};
    JsonTypePtr _common;
};

class JsonType : public std::enable_shared_from_this<JsonType> {
    struct Passkey {};

public:
    // The value constructor: the kind of `token` and, for an array, the element type of its
    // items. A big integer raises InvalidCastException.
    static JsonTypePtr Create(const IJsonClassGeneratorConfig& generator, const platform::json::JsonValue& token);
    // A type of `type` without element type, name or members (generator library only).
    static JsonTypePtr Create(const IJsonClassGeneratorConfig& generator, JsonTypeEnum type);
    // A type of `type` with the element or value type `internalType`: arrays and dictionaries
    // made by hand (generator library and tests; inference makes no dictionary).
    static JsonTypePtr Create(const IJsonClassGeneratorConfig& generator, JsonTypeEnum type, JsonTypePtr internalType);
    // The type of an array value whose items `items` has taken.
    static JsonTypePtr Create(const IJsonClassGeneratorConfig& generator, const ArrayItemTypes& items);
    // A new type of kind NullableSomething (generator library only).
    static JsonTypePtr GetNull(const IJsonClassGeneratorConfig& generator);
    // The element type of an array with these items: NonConstrained for none, else the
    // first item's type (made nullable when the options say so) merged with each further one.
    static JsonTypePtr GetCommonType(const IJsonClassGeneratorConfig& generator,
                                     std::span<const platform::json::JsonValue> tokens);

    // The nullable form when `generator` has AlwaysUseNullableValues, else this object.
    JsonTypePtr MaybeMakeNullable(const IJsonClassGeneratorConfig& generator);
    // The merge of this, the earlier type, with `type2`. An err cell of the kind table raises
    // ArgumentException.
    JsonTypePtr GetCommonType(const JsonTypePtr& type2);
    // The same as GetCommonType(Create(options, token)), but the token's own type object is
    // made only where it can be the result (arrays): inference merges every value this way.
    JsonTypePtr GetCommonType(const platform::json::JsonValue& token);
    // The same for an array value by its items: GetCommonType(Create(options, items)), made
    // without the array's own type object where it cannot be the result.
    JsonTypePtr GetCommonType(const ArrayItemTypes& items);

    void AssignName(std::string name) { _assignedName = std::move(name); }

    // True for Anything, Object, Array, Dictionary and NonConstrained.
    bool MustCache() const;
    // The reader of the reading class for this type: "ReadObject", "ReadStronglyTypedObject<N>",
    // "ReadArray<T>" or "Read" + the kind's name.
    std::string GetReaderName() const;
    // The innermost element type that is not an array; InvalidOperationException unless Array.
    JsonTypePtr GetInnermostType() const;
    // The type's name in the target language, from the options' CodeWriter.
    std::string GetTypeName() const;
    // "JValue", "JObject", "JArray" or "JToken".
    std::string GetJTokenType() const;

    JsonTypeEnum Type() const { return _type; }
    const JsonTypePtr& InternalType() const { return _internalType; }
    const std::optional<std::string>& AssignedName() const { return _assignedName; }
    const std::optional<std::vector<FieldInfo>>& Fields() const { return _fields; }
    bool IsRoot() const { return _isRoot; }

    // Set by the generator library only: inference sets the members, the driver the root flag.
    void SetFields(std::vector<FieldInfo> fields);
    void SetIsRoot(bool isRoot) { _isRoot = isRoot; }

    // The kind table (row: the earlier kind, column: the later); ArgumentException for an err cell.
    static JsonTypeEnum GetCommonTypeEnum(JsonTypeEnum type1, JsonTypeEnum type2);
    // The kind of one value; InvalidCastException for a big integer.
    static JsonTypeEnum GetFirstTypeEnum(const platform::json::JsonValue& token);

    JsonType(Passkey, const IJsonClassGeneratorConfig& generator, JsonTypeEnum type);
    ~JsonType();
    JsonType(const JsonType&) = delete;
    JsonType& operator=(const JsonType&) = delete;

private:
    const IJsonClassGeneratorConfig* _generator;
    JsonTypeEnum _type;
    JsonTypePtr _internalType;
    std::optional<std::string> _assignedName;
    std::optional<std::vector<FieldInfo>> _fields;
    bool _isRoot = false;
};

}  // namespace Quorvel::JsonClassGenerator
