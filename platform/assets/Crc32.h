#pragma once
// CRC32 (zlib's) of package files, and its text in manifests: 8 lowercase hex digits.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::assets {

std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t previous = 0);
inline std::uint32_t Crc32(std::string_view bytes) { return Crc32(bytes.data(), bytes.size()); }
// CRC32 and size of a whole file; nullopt when it cannot be read.
struct FileCheck {
    std::uint32_t crc = 0;
    std::int64_t size = 0;
};
std::optional<FileCheck> CheckFile(const std::filesystem::path& path);

std::string Crc32Text(std::uint32_t crc);
// Exactly 8 lowercase hex digits, or nullopt.
std::optional<std::uint32_t> ParseCrc32Text(std::string_view text);

}  // namespace platform::assets
