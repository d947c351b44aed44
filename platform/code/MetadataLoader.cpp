#include "platform/code/MetadataLoader.h"

#include <algorithm>

#include "platform/code/MetadataImage.h"
#include "platform/errors/Exceptions.h"

namespace platform::code {
namespace {

struct Supplemented {
    std::string library;
    std::vector<std::string> types;
};

// Metadata, once given, stays for the life of the process, as the player's own does.
std::vector<Supplemented>& TheLibraries() {
    static std::vector<Supplemented> libraries;
    return libraries;
}

const Supplemented* Find(std::string_view library) {
    auto& all = TheLibraries();
    auto it = std::find_if(all.begin(), all.end(), [&](const Supplemented& s) { return s.library == library; });
    return it == all.end() ? nullptr : &*it;
}

}  // namespace

const char* NameOf(MetadataMode mode) {
    switch (mode) {
        case MetadataMode::SuperSet: return "SuperSet";
    }
    return "unknown";
}

const char* NameOf(MetadataLoadResult code) {
    switch (code) {
        case MetadataLoadResult::OK: return "OK";
        case MetadataLoadResult::NOT_LIBRARY_IMAGE: return "NOT_LIBRARY_IMAGE";
        case MetadataLoadResult::BAD_IMAGE_FORMAT: return "BAD_IMAGE_FORMAT";
        case MetadataLoadResult::LIBRARY_ALREADY_LOADED: return "LIBRARY_ALREADY_LOADED";
        case MetadataLoadResult::INVALID_MODE: return "INVALID_MODE";
    }
    return "unknown";
}

MetadataLoadResult MetadataLoader::LoadMetadataForAOTAssembly(std::span<const std::uint8_t> bytes, MetadataMode mode) {
    return LoadMetadataForAOTAssembly(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
}

MetadataLoadResult MetadataLoader::LoadMetadataForAOTAssembly(std::string_view bytes, MetadataMode mode) {
    if (mode != MetadataMode::SuperSet) return MetadataLoadResult::INVALID_MODE;
    if (!MetadataImage::HasMagic(bytes)) return MetadataLoadResult::NOT_LIBRARY_IMAGE;
    MetadataImage image;
    try {
        image = MetadataImage::Parse(bytes);
    } catch (const FormatException&) {
        return MetadataLoadResult::BAD_IMAGE_FORMAT;
    }
    if (Find(image.library)) return MetadataLoadResult::LIBRARY_ALREADY_LOADED;
    TheLibraries().push_back({std::move(image.library), std::move(image.types)});
    return MetadataLoadResult::OK;
}

bool MetadataLoader::IsSupplemented(std::string_view library) { return Find(library) != nullptr; }

std::vector<std::string> MetadataLoader::SupplementedLibraries() {
    std::vector<std::string> names;
    for (auto& s : TheLibraries()) names.push_back(s.library);
    return names;
}

std::optional<std::vector<std::string>> MetadataLoader::TypesOf(std::string_view library) {
    if (auto* s = Find(library)) return s->types;
    return std::nullopt;
}

void MetadataLoader::Reset() { TheLibraries().clear(); }

}  // namespace platform::code
