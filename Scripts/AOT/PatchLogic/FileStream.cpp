#include "Scripts/AOT/PatchLogic/FileStream.h"

BundleStream::BundleStream(const std::filesystem::path& path, platform::fs::FileMode mode,
                           platform::fs::FileAccess access, platform::fs::FileShare share)
    : FileStream(path, mode, access, share) {}

BundleStream::BundleStream(const std::filesystem::path& path, platform::fs::FileMode mode)
    : FileStream(path, mode) {}

std::size_t BundleStream::Read(std::span<std::uint8_t> array, std::size_t offset, std::size_t count) {
    const std::size_t delivered = FileStream::Read(array, offset, count);
    // A plain byte loop: the compiler turns it into vector instructions.
    std::uint8_t* bytes = array.data() + offset;
    for (std::size_t i = 0; i < delivered; ++i) bytes[i] ^= KEY;
    return delivered;
}
