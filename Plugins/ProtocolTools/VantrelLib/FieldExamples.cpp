#include "Plugins/ProtocolTools/VantrelLib/FieldExamples.h"

namespace Quorvel::JsonClassGenerator {

namespace {
// Below this many scalars a plain scan is cheaper than a table.
constexpr size_t kScanLimit = 8;
}

bool FieldExamples::Contains(const platform::json::JsonValue& value, size_t hash) const {
    if (_slots.empty()) {
        for (const platform::json::JsonValue* v : _values)
            if (!v->IsContainer() && v->Equals(value)) return true;
        return false;
    }
    const size_t mask = _slots.size() - 1;
    const uint32_t tag = static_cast<uint32_t>(hash);
    for (size_t i = tag & mask;; i = (i + 1) & mask) {
        const Slot& slot = _slots[i];
        if (slot.index == 0) return false;
        if (slot.tag == tag && _values[slot.index - 1]->Equals(value)) return true;
    }
}

void FieldExamples::Insert(uint32_t index, size_t hash) {
    const size_t mask = _slots.size() - 1;
    const uint32_t tag = static_cast<uint32_t>(hash);
    size_t i = tag & mask;
    while (_slots[i].index != 0) i = (i + 1) & mask;
    _slots[i] = Slot{index + 1, tag};
}

void FieldExamples::Grow() {
    // The tag is the slot's hash, so a larger table is rebuilt without touching the values.
    std::vector<Slot> old;
    old.swap(_slots);
    _slots.assign(old.empty() ? 32 : old.size() * 2, Slot{0, 0});
    if (old.empty()) {
        for (size_t i = 0; i < _values.size(); ++i)
            if (!_values[i]->IsContainer()) Insert(static_cast<uint32_t>(i), _values[i]->Hash());
        return;
    }
    for (const Slot& slot : old)
        if (slot.index != 0) Insert(slot.index - 1, slot.tag);
}

void FieldExamples::Add(const platform::json::JsonValue& value) {
    if (value.IsNullLike()) {
        _hasNull = true;
        return;
    }
    if (value.IsContainer()) {
        _values.push_back(&value);
        return;
    }
    const size_t hash = _slots.empty() && _scalars < kScanLimit ? 0 : value.Hash();
    if (Contains(value, hash)) return;
    _values.push_back(&value);
    ++_scalars;
    if (_slots.empty()) {
        if (_scalars >= kScanLimit) Grow();
        return;
    }
    Insert(static_cast<uint32_t>(_values.size() - 1), hash);
    if (_scalars * 10 > _slots.size() * 7) Grow();
}

std::shared_ptr<const FieldInfo::ExampleList> FieldExamples::Take() {
    auto list = std::make_shared<FieldInfo::ExampleList>();
    if (_hasNull) {
        list->reserve(_values.size() + 1);
        list->push_back(nullptr);
        list->insert(list->end(), _values.begin(), _values.end());
    } else {
        list->swap(_values);
    }
    *this = FieldExamples();
    return list;
}

}  // namespace Quorvel::JsonClassGenerator
