#pragma once
// What class inference needs of a sample, gathered in one pass over the reader's events with
// no token tree: per class, its members in order of first appearance with their merged types,
// the classes beneath them, and (when the writers show them) the first examples of each. The
// classes beneath are gathered for every member that holds objects; inference uses those that
// the merged types ask for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/IJsonClassGeneratorConfig.h"
#include "Plugins/ProtocolTools/VantrelLib/MemberType.h"
#include "platform/json/JsonArena.h"
#include "platform/json/JsonDocument.h"

namespace Quorvel::JsonClassGenerator {

struct ClassSamples;

struct MemberSamples {
    // The writers show five examples: the null entry first when a null was seen, then the
    // first distinct values; no more are kept.
    static constexpr size_t MaxExamples = 5;

    explicit MemberSamples(std::string_view name) : key(name) {}

    std::string key;
    uint32_t position = 0;  // in its class's member list
    MemberType type;
    // The samples of the class of its object values, and of the class of its arrays' items.
    std::unique_ptr<ClassSamples> objects;
    std::unique_ptr<ClassSamples> items;
    // Some array under the key held an item that is no object.
    bool nonObjectItem = false;
    bool hasNull = false;
    // Distinct values in first-seen order: a scalar, or (scalar null) the container of that
    // number in SampleSummary's container examples.
    struct Example {
        const platform::json::JsonValue* scalar;
        uint32_t container;
    };
    std::vector<Example> examples;
    // The serial of the last sample object that held the key.
    uint64_t lastObject = 0;
};

struct ClassSamples {
    // The member of this key, or nullptr.
    MemberSamples* Find(std::string_view key);
    MemberSamples& Add(std::string_view key);

    std::vector<std::unique_ptr<MemberSamples>> members;
    size_t samples = 0;
    // True until the class's first sample has ended.
    bool first = true;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    std::unordered_map<std::string, uint32_t, KeyHash, std::equal_to<>> _index;
};

class SampleSummary {
public:
    // The summary of the sample text (a std::string's text or a tail of one), or nullptr when
    // one pass cannot stand in for the token tree: the text is no JSON the document model
    // reads, its root is no object and no non-empty array of objects, an object repeats a
    // member name, or a value fails the type model. The token tree then gives the result and
    // the error.
    static std::unique_ptr<SampleSummary> Read(const IJsonClassGeneratorConfig& generator, std::string_view text);

    const ClassSamples& Root() const { return _root; }
    // The member's examples as FieldInfo lists them.
    std::shared_ptr<const FieldInfo::ExampleList> Examples(const MemberSamples& member) const;

private:
    friend class SampleSummaryReader;

    ClassSamples _root;
    // The scalar examples and their texts.
    platform::json::JsonArena _arena;
    // Object and array examples, read from their own text once the pass is over.
    std::vector<std::pair<size_t, size_t>> _containerTexts;
    std::unique_ptr<platform::json::JsonDocument> _containers;
};

}  // namespace Quorvel::JsonClassGenerator
