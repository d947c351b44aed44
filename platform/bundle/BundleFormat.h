#pragma once
// Our bundle container (all numbers little-endian):
//   offset 0   8 bytes  magic "AOTBNDL1"
//          8   u32      format version, 1
//         12   u32      number of assets N
//         16   u64      size of the index in bytes
//         24   index    N entries: u32 name length, the name (UTF-8, 1..65535 bytes, unique),
//                       u64 offset of the asset from the start of the payload, u64 its size
//          .   payload  the assets' bytes
// The content CRC that a manifest gives is the CRC32 of the whole file.
#include <cstddef>
#include <cstdint>

namespace platform::bundle {

inline constexpr char kMagic[8] = {'A', 'O', 'T', 'B', 'N', 'D', 'L', '1'};
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::size_t kMaxNameLength = 65535;
inline constexpr std::size_t kDefaultReadBufferSize = 1024;

}  // namespace platform::bundle
