#pragma once
// The on-disk form of a metadata library image: the supplementary metadata of one library
// compiled ahead of time (its name and the types it carries). Format in README.md.
#include <string>
#include <string_view>
#include <vector>

namespace platform::code {

struct MetadataImage {
    static constexpr std::string_view kMagic = "AOT-METADATA-IMAGE 1\n";

    std::string library;
    std::vector<std::string> types;

    // True when the bytes begin as a metadata library image does (nothing else is checked).
    static bool HasMagic(std::string_view bytes);
    // The image in the bytes; platform::FormatException naming what is wrong otherwise.
    static MetadataImage Parse(std::string_view bytes);
    // The bytes of this image; platform::ArgumentException for a name the format refuses.
    std::string Write() const;

    static bool IsValidLibraryName(std::string_view name);
    static bool IsValidTypeName(std::string_view name);
};

}  // namespace platform::code
