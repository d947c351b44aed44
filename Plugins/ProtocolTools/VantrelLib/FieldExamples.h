#pragma once
// The distinct sample values of one member, collected as class inference reads the samples.
// Equal scalars are found through a hash of (token kind, value), so a member with many
// distinct values costs linear time; objects and arrays equal only themselves and are
// appended without a search. A null or undefined value gives one null entry at the front.
#include <cstdint>
#include <memory>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "platform/json/JsonToken.h"

namespace Quorvel::JsonClassGenerator {

class FieldExamples {
public:
    void Add(const platform::json::JsonValue& value);
    // The collected list; the collector is empty afterwards.
    std::shared_ptr<const FieldInfo::ExampleList> Take();

private:
    bool Contains(const platform::json::JsonValue& value, size_t hash) const;
    void Insert(uint32_t index, size_t hash);
    void Grow();

    bool _hasNull = false;
    std::vector<const platform::json::JsonValue*> _values;
    struct Slot {
        uint32_t index;  // + 1 into _values; 0 for a free slot
        uint32_t tag;    // the value's hash (32 bits): places the slot, and most mismatches need no comparison
    };
    std::vector<Slot> _slots;  // empty while the member has few scalars
    size_t _scalars = 0;
};

}  // namespace Quorvel::JsonClassGenerator
