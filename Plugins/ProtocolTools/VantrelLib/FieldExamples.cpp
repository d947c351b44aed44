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
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint32_t slot = _slots[i];
        if (slot == 0) return false;
        if (_values[slot - 1]->Equals(value)) return true;
    }
}

void FieldExamples::Insert(uint32_t index, size_t hash) {
    const size_t mask = _slots.size() - 1;
    size_t i = hash & mask;
    while (_slots[i] != 0) i = (i + 1) & mask;
    _slots[i] = index + 1;
}

void FieldExamples::Grow() {
    size_t size = _slots.empty() ? 32 : _slots.size() * 2;
    _slots.assign(size, 0);
    for (size_t i = 0; i < _values.size(); ++i)
        if (!_values[i]->IsContainer()) Insert(static_cast<uint32_t>(i), _values[i]->Hash());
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
    if ((_scalars + 1) * 10 > _slots.size() * 7) Grow();
    else Insert(static_cast<uint32_t>(_values.size() - 1), hash);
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
