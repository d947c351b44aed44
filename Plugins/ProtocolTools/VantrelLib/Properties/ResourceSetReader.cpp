#include "Plugins/ProtocolTools/VantrelLib/Properties/ResourceSetReader.h"

#include "platform/errors/Exceptions.h"

#include <cstddef>
#include <utility>

namespace Quorvel::JsonClassGenerator::Properties {

namespace embedded {
// Written at build time from JsonClassHelper.cs (cmake/EmbedResource.cmake).
extern const std::uint8_t JsonClassHelper[];
extern const std::size_t JsonClassHelperSize;
}  // namespace embedded

namespace {

struct CompiledSet {
    const char* baseName;
    std::vector<ResourceEntry> entries;
};

const std::vector<CompiledSet>& CompiledSets() {
    static const std::vector<CompiledSet> sets = {
        {"Quorvel.JsonClassGenerator.Properties.Resources",
         {{"JsonClassHelper", ResourceEntry::Kind::Bytes,
           std::span<const std::uint8_t>(embedded::JsonClassHelper, embedded::JsonClassHelperSize)}}},
    };
    return sets;
}

}  // namespace

ResourceSetReader::ResourceSetReader(std::string baseName) : _baseName(std::move(baseName)) {
    for (const CompiledSet& set : CompiledSets()) {
        if (_baseName == set.baseName) {
            _found = true;
            _entries = set.entries;
            return;
        }
    }
}

ResourceSetReader::ResourceSetReader(std::string baseName, std::vector<ResourceEntry> entries)
    : _baseName(std::move(baseName)), _found(true), _entries(std::move(entries)) {}

const ResourceEntry* ResourceSetReader::GetObject(std::string_view name, const std::optional<std::string>&) const {
    if (!_found)
        throw platform::InvalidOperationException("The resource set \"" + _baseName + "\" is not part of this library.");
    for (const ResourceEntry& entry : _entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::optional<std::span<const std::uint8_t>> ResourceSetReader::GetBytes(
    std::string_view name, const std::optional<std::string>& culture) const {
    const ResourceEntry* entry = GetObject(name, culture);
    if (entry == nullptr) return std::nullopt;
    if (entry->kind != ResourceEntry::Kind::Bytes)
        throw platform::InvalidCastException("The resource \"" + std::string(name) + "\" is not bytes.");
    return entry->data;
}

std::optional<std::string> ResourceSetReader::GetString(std::string_view name,
                                                        const std::optional<std::string>& culture) const {
    const ResourceEntry* entry = GetObject(name, culture);
    if (entry == nullptr) return std::nullopt;
    if (entry->kind != ResourceEntry::Kind::Text)
        throw platform::InvalidCastException("The resource \"" + std::string(name) + "\" is not a text.");
    return std::string(entry->data.begin(), entry->data.end());
}

}  // namespace Quorvel::JsonClassGenerator::Properties
