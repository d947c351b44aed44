#include "Scripts/AOT/PatchLogic/FileStream.h"

BundleStream::BundleStream(const std::filesystem::path& path, platform::fs::FileMode mode,
                           platform::fs::FileAccess access, platform::fs::FileShare share)
    : FileStream(path, mode, access, share) {
    MapForReading();
}

BundleStream::BundleStream(const std::filesystem::path& path, platform::fs::FileMode mode) : FileStream(path, mode) {
    MapForReading();
}

namespace {

// A plain byte loop, fused with the copy out of the file's mapping (or the base stream's
// buffer), so each byte is touched once; `source` may be
// `destination` itself. The compiler turns it into vector instructions (its overlap check lets
// the in-place case through). On x86-64 it is built once per vector width and the widest one
// the machine has is chosen at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void Unscramble(std::uint8_t* destination, const std::uint8_t* source, std::size_t count) {
    // Out of a mapping the source comes from memory, not from a cache the kernel just filled:
    // ask for it a little ahead, in blocks the compiler still turns into vector code.
    constexpr std::size_t kBlock = 256, kAhead = 2048;
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        if (i + kAhead + kBlock <= count)
            for (std::size_t line = 0; line < kBlock; line += 64) __builtin_prefetch(source + i + kAhead + line);
        for (std::size_t j = i; j < i + kBlock; ++j) destination[j] = source[j] ^ BundleStream::KEY;
    }
    for (; i < count; ++i) destination[i] = source[i] ^ BundleStream::KEY;
}

}  // namespace

std::size_t BundleStream::Read(std::span<std::uint8_t> array, std::size_t offset, std::size_t count) {
    return ReadWith(array, offset, count, &Unscramble);
}
