#include "platform/json/JsonArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace platform::json {

namespace {
// Large blocks are mapped on their own, aligned to huge pages and offered to the kernel for
// them: a large sample's nodes then cost a few hundred page faults instead of tens of thousands.
constexpr size_t kHugePage = size_t(2) << 20;
}  // namespace

JsonArena::~JsonArena() {
    for (const Block& block : _blocks) FreeBlock(block);
}

void JsonArena::NewBlock(size_t atLeast) {
    size_t size = _nextBlock;
    if (size < atLeast) size = atLeast;
    if (_nextBlock < (size_t(8) << 20)) _nextBlock *= 2;
    _blocks.reserve(_blocks.size() + 1);
    _blocks.push_back(AllocateBlock(size));
    _capacity = size;
    _used = 0;
    _reserved += size;
}

JsonArena::Block JsonArena::AllocateBlock(size_t size) {
    if (size >= kHugePage) {
        const size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
        const size_t mappingSize = rounded + kHugePage;
        void* mapping = mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping != MAP_FAILED) {
            const uintptr_t start = (reinterpret_cast<uintptr_t>(mapping) + kHugePage - 1) & ~(kHugePage - 1);
            auto* data = reinterpret_cast<std::byte*>(start);
#ifdef MADV_HUGEPAGE
            madvise(data, rounded, MADV_HUGEPAGE);
#endif
            return Block{data, size, mapping, mappingSize};
        }
    }
    return Block{new std::byte[size], size, nullptr, 0};
}

void JsonArena::FreeBlock(const Block& block) {
    if (block.mapping)
        munmap(block.mapping, block.mappingSize);
    else
        delete[] block.data;
}

}  // namespace platform::json
