#pragma once
// The read stream of scrambled asset bundles: every byte of the stored file is the plain
// byte combined with KEY by exclusive or, so reading unscrambles in place, and positions and
// lengths are those of the plain bundle. The file is read through a mapping, the key applied
// while the bytes are copied out of it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/fs/FileStream.h"

#ifndef AOT_BUNDLE_KEY
#error "AOT_BUNDLE_KEY must be defined by the build (CMake cache variable AOT_BUNDLE_KEY)"
#endif

class BundleStream : public platform::fs::FileStream {
public:
    static_assert(AOT_BUNDLE_KEY >= 0 && AOT_BUNDLE_KEY <= 0xFF, "AOT_BUNDLE_KEY must be one byte");
    // The scramble key; the package builder scrambles with the same build setting.
    static constexpr std::uint8_t KEY = static_cast<std::uint8_t>(AOT_BUNDLE_KEY);

    BundleStream(const std::filesystem::path& path, platform::fs::FileMode mode, platform::fs::FileAccess access,
                 platform::fs::FileShare share);
    BundleStream(const std::filesystem::path& path, platform::fs::FileMode mode);

    using platform::fs::FileStream::Read;
    // The base's read, each delivered byte unscrambled on its way into the caller's array.
    std::size_t Read(std::span<std::uint8_t> array, std::size_t offset, std::size_t count) override;
};
