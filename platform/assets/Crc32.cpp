/*
 * Computes zlib CRC32s over memory and over whole files, and converts them to and from the hex
 * text that manifests carry. CheckFile feeds Crc32 one buffer at a time and passes the running
 * value back in as `previous`, so a large file is not held in memory as a whole.
 */
#include "platform/assets/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform::assets {

std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t previous) {
    uLong crc = previous;
    const auto* bytes = static_cast<const Bytef*>(data);
    while (size > 0) {
        // zlib takes the length as a uInt, which can be narrower than size_t, so input goes in
        // pieces of at most 1 GiB; 2.5 GiB takes three calls.
        auto chunk = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

std::optional<FileCheck> CheckFile(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    FileCheck check;
    std::vector<char> buffer(256 * 1024);
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        check.crc = Crc32(buffer.data(), n, check.crc);
        check.size += static_cast<std::int64_t>(n);
    }
    // fread returns 0 both at the end and on an error; without this test a partly read file would
    // pass as a shorter one.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return check;
}

std::string Crc32Text(std::uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

std::optional<std::uint32_t> ParseCrc32Text(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        // Each digit shifts the value by four bits: "0000001f" reaches 1, then 1 * 16 + 15 = 31.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

}  // namespace platform::assets
