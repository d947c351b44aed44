#pragma once
// A bump allocator for the nodes and texts of one document: everything is freed together
// with the document, so single allocations need no bookkeeping.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::json {

class JsonArena {
public:
    void* Allocate(size_t size, size_t align) {
        size_t at = (_used + align - 1) & ~(align - 1);
        if (_blocks.empty() || at + size > _capacity) {
            NewBlock(size + align);
            at = (_used + align - 1) & ~(align - 1);
        }
        _used = at + size;
        return _blocks.back().get() + at;
    }

    template <class T>
    T* AllocateArray(size_t count) {
        if (count == 0) return nullptr;
        return static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
    }

    std::string_view CopyText(const char* text, size_t size) {
        if (size == 0) return {};
        char* p = static_cast<char*>(Allocate(size, 1));
        std::memcpy(p, text, size);
        return {p, size};
    }

    size_t BytesReserved() const { return _reserved; }

private:
    void NewBlock(size_t atLeast) {
        size_t size = _nextBlock;
        if (size < atLeast) size = atLeast;
        if (_nextBlock < (size_t(8) << 20)) _nextBlock *= 2;
        _blocks.emplace_back(new std::byte[size]);
        _capacity = size;
        _used = 0;
        _reserved += size;
    }

    std::vector<std::unique_ptr<std::byte[]>> _blocks;
    size_t _capacity = 0;
    size_t _used = 0;
    size_t _nextBlock = 64 * 1024;
    size_t _reserved = 0;
};

}  // namespace platform::json
