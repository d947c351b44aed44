#include "Plugins/ProtocolTools/VantrelLib/FieldExamples.h"

namespace Quorvel::JsonClassGenerator {

using platform::json::JsonValue;

namespace {
// Up to this many scalars a scan of the kept ones is cheaper than a table.
constexpr size_t kScanLimit = 8;
// How far ahead the table pass asks for the slot of a later value.
constexpr size_t kPrefetchDistance = 8;
}  // namespace

// Both passes compact in place: the write position never passes the read position, since the
// null entry's place (index 0) is the only one the values do not start in.
void FieldExamples::FinishByScan() {
    const size_t first = _hasNull ? 1 : 0;
    size_t w = first;
    for (size_t r = 1; r < _values.size(); ++r) {
        const JsonValue* v = _values[r];
        const uint32_t tag = _tags[r];
        bool repeat = false;
        if (!(_containers && v->IsContainer()))
            for (size_t j = first; j < w && !repeat; ++j) repeat = _tags[j] == tag && _values[j]->Equals(*v);
        if (repeat) continue;
        _values[w] = v;
        _tags[w] = tag;
        ++w;
    }
    _values.resize(w);
}

void FieldExamples::FinishByTable(size_t scalars, Scratch& scratch) {
    size_t capacity = 16;
    while (capacity < scalars * 2) capacity *= 2;
    scratch.assign(capacity, 0);
    const size_t mask = capacity - 1;
    // A slot holds the tag in its upper half and the kept position + 1 in its lower half; 0 is free.
    const size_t n = _values.size();
    size_t w = _hasNull ? 1 : 0;
    for (size_t r = 1; r < n; ++r) {
        // A repeat is compared with its first copy, which reads the value and its text: ask
        // for the slot, the value and its text some values ahead, each once the step before it
        // can have arrived.
        if (r + 2 * kPrefetchDistance < n) __builtin_prefetch(_values[r + 2 * kPrefetchDistance]);
        if (r + kPrefetchDistance < n) {
            __builtin_prefetch(&scratch[_tags[r + kPrefetchDistance] & mask]);
            if (_texts)
                if (const std::string_view text = _values[r + kPrefetchDistance]->Text(); !text.empty())
                    __builtin_prefetch(text.data());
        }
        const JsonValue* v = _values[r];
        if (_containers && v->IsContainer()) {
            _values[w++] = v;
            continue;
        }
        const uint32_t tag = _tags[r];
        for (size_t i = tag & mask;; i = (i + 1) & mask) {
            const uint64_t slot = scratch[i];
            if (slot == 0) {
                scratch[i] = (uint64_t(tag) << 32) | (w + 1);
                _values[w++] = v;
                break;
            }
            if (uint32_t(slot >> 32) == tag && _values[uint32_t(slot) - 1]->Equals(*v)) break;
        }
    }
    _values.resize(w);
}

void FieldExamples::Finish(Scratch& scratch) {
    if (_finished) return;
    _finished = true;
    size_t scalars = _values.size() - 1;
    if (_containers) {
        scalars = 0;
        for (size_t r = 1; r < _values.size(); ++r) scalars += !_values[r]->IsContainer();
    }
    if (scalars <= kScanLimit)
        FinishByScan();
    else
        FinishByTable(scalars, scratch);
    std::vector<uint32_t>().swap(_tags);
    if (_values.capacity() > _values.size() + _values.size() / 4 + 16) _values.shrink_to_fit();
}

std::span<const JsonValue* const> FieldExamples::Values() const {
    std::span<const JsonValue* const> all(_values);
    return _hasNull ? all.subspan(1) : all;
}

std::shared_ptr<const FieldInfo::ExampleList> FieldExamples::Take() {
    if (!_finished) {
        Scratch scratch;
        Finish(scratch);
    }
    auto list = std::make_shared<FieldInfo::ExampleList>(std::move(_values));
    _values.clear();
    _hasNull = _containers = _texts = false;
    return list;
}

}  // namespace Quorvel::JsonClassGenerator
