#include "Scripts/AOT/StreamingAssetsHelper/BuildinFileManifest.h"

std::optional<BuildinFileManifest> BuildinFileManifest::CreateFromJSON(std::string_view jsonString) {
    return platform::json::Read<BuildinFileManifest>(jsonString);
}

std::string BuildinFileManifest::SaveToString() const { return platform::json::Write(*this); }
