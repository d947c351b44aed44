#pragma once
// The distinct sample values of one member. While class inference reads the samples, Add
// only appends the value with a 32-bit hash of (token kind, value), taken while the sample is
// still in cache; Finish then drops the repeats of equal scalars in one pass over the member's
// values through a hash table that lives only for that pass. Objects and arrays equal only
// themselves and are kept without a search. A null or undefined value gives one null entry at
// the front.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "platform/json/JsonToken.h"

namespace Quorvel::JsonClassGenerator {

class FieldExamples {
public:
    // The table of one Finish; one is reused for every member of a class.
    using Scratch = std::vector<uint64_t>;

    // Index 0 stays free for the null entry, so Finish puts it in front without moving the list.
    FieldExamples() : _values(1, nullptr), _tags(1, 0) {}

    void Add(const platform::json::JsonValue& value) {
        if (value.IsNullLike()) {
            _hasNull = true;
            return;
        }
        _values.push_back(&value);
        if (value.IsContainer()) {
            _containers = true;
            _tags.push_back(0);
        } else {
            _tags.push_back(static_cast<uint32_t>(value.Hash()));
            _texts |= !value.Text().empty();
        }
    }

    // Keeps the first of equal scalars in first-seen order, the null entry first.
    void Finish(Scratch& scratch);
    // After Finish: the examples without the null entry, every object and array among them in
    // sample order.
    std::span<const platform::json::JsonValue* const> Values() const;
    // The collected list (finished first if need be); the collector is empty afterwards.
    std::shared_ptr<const FieldInfo::ExampleList> Take();

private:
    void FinishByScan();
    void FinishByTable(size_t scalars, Scratch& scratch);

    std::vector<const platform::json::JsonValue*> _values;  // [0] is the null entry's place
    std::vector<uint32_t> _tags;                            // beside _values: the hash of each scalar
    bool _hasNull = false;
    bool _containers = false;
    bool _texts = false;  // some scalar has a text, which comparing it reads
    bool _finished = false;
};

}  // namespace Quorvel::JsonClassGenerator
