#pragma once
// The loader of supplementary metadata: gives the player the metadata of a library compiled
// ahead of time, from that library's metadata image, so that loaded game code can use the
// library's types. Every mode and result code has a fixed name, which logs print.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::code {

enum class MetadataMode {
    // The image may carry more than the player's own copy of the library; all of it is taken.
    SuperSet = 1,
};

enum class MetadataLoadResult {
    OK = 0,
    NOT_LIBRARY_IMAGE,       // the bytes are not a metadata library image at all
    BAD_IMAGE_FORMAT,        // the header is right, the rest is not
    LIBRARY_ALREADY_LOADED,  // this library was supplemented before; nothing changes
    INVALID_MODE,            // a mode value the loader does not know
};

// "SuperSet"; "INVALID_MODE" style names for the codes. Unknown values give "unknown".
const char* NameOf(MetadataMode mode);
const char* NameOf(MetadataLoadResult code);

class MetadataLoader {
public:
    static MetadataLoadResult LoadMetadataForAOTAssembly(std::span<const std::uint8_t> bytes, MetadataMode mode);
    static MetadataLoadResult LoadMetadataForAOTAssembly(std::string_view bytes, MetadataMode mode);

    static bool IsSupplemented(std::string_view library);
    // In the order they were supplemented.
    static std::vector<std::string> SupplementedLibraries();
    // The types a supplemented library carries; nullopt when it was not supplemented.
    static std::optional<std::vector<std::string>> TypesOf(std::string_view library);

    // Forgets every supplemented library, as a fresh process would (tests).
    static void Reset();
};

}  // namespace platform::code
