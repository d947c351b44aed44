#pragma once
// The stored form of an encrypted bundle: every byte combined with a one-byte key by exclusive
// or. The same call turns a plain bundle into its stored form and back. The key is the build's
// (AOT_BUNDLE_KEY), given by the caller.
#include <cstddef>
#include <cstdint>

namespace platform::bundle {

inline void XorBytes(std::uint8_t* bytes, std::size_t count, std::uint8_t key) {
    for (std::size_t i = 0; i < count; ++i) bytes[i] ^= key;
}

}  // namespace platform::bundle
