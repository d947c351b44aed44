#pragma once
// Reader of a named set of resources compiled into the generator library. The sets hold
// culture-neutral resources only, so every culture finds the same entries.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::JsonClassGenerator::Properties {

// One named resource: bytes as they were embedded, or a text.
struct ResourceEntry {
    enum class Kind { Bytes, Text };

    std::string name;
    Kind kind = Kind::Bytes;
    std::span<const std::uint8_t> data;  // the content; a text is UTF-8
};

class ResourceSetReader {
public:
    // The set compiled into this library under `baseName`. An unknown name gives a reader
    // whose every lookup fails with an invalid-operation error.
    explicit ResourceSetReader(std::string baseName);
    // A set made of the given entries (for sets that are not compiled in).
    ResourceSetReader(std::string baseName, std::vector<ResourceEntry> entries);

    const std::string& BaseName() const { return _baseName; }

    // The resource named `name` (exact name), or nullptr when the set holds none. `culture`
    // (none: the current user-interface culture) does not change what is found.
    const ResourceEntry* GetObject(std::string_view name, const std::optional<std::string>& culture = std::nullopt) const;
    // The bytes of the resource, unchanged; none when absent; invalid-cast error when the
    // resource is not bytes.
    std::optional<std::span<const std::uint8_t>> GetBytes(std::string_view name,
                                                          const std::optional<std::string>& culture = std::nullopt) const;
    // The text of the resource; none when absent; invalid-cast error when it is not a text.
    std::optional<std::string> GetString(std::string_view name,
                                         const std::optional<std::string>& culture = std::nullopt) const;

private:
    std::string _baseName;
    bool _found = false;
    std::vector<ResourceEntry> _entries;
};

}  // namespace Quorvel::JsonClassGenerator::Properties
