#pragma once
// A bump allocator for the nodes and texts of one document: everything is freed together
// with the document, so single allocations need no bookkeeping.
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform::json {

class JsonArena {
public:
    JsonArena() = default;
    ~JsonArena();
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;

    void* Allocate(size_t size, size_t align) {
        size_t at = (_used + align - 1) & ~(align - 1);
        if (_blocks.empty() || at + size > _capacity) {
            NewBlock(size + align);
            at = (_used + align - 1) & ~(align - 1);
        }
        _used = at + size;
        return _blocks.back().data + at;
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
    struct Block {
        std::byte* data;
        size_t size;
        void* mapping;  // the whole mapping of a large block, else nullptr
        size_t mappingSize;
    };

    void NewBlock(size_t atLeast);
    static Block AllocateBlock(size_t size);
    static void FreeBlock(const Block& block);

    std::vector<Block> _blocks;
    size_t _capacity = 0;
    size_t _used = 0;
    size_t _nextBlock = 64 * 1024;
    size_t _reserved = 0;
};

}  // namespace platform::json
