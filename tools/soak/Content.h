#pragma once
// What the faulty CDN serves: the demo content packed once per soak run, with a game template
// that keeps the game running for some frames after the hand-over, and the manifests that
// every cached file is checked against.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/PackageManifest.h"

namespace soak {

inline constexpr const char* kAppVersion = "1.0.0";
inline constexpr const char* kPackageVersion = "soak-1";
inline const std::vector<std::string> kPackages = {"DefaultPackage", "ResourcePackage"};
// The game runs this many frames (about 1.5 s) after the hand-over, then quits.
inline constexpr int kGameFrames = 45;

struct ServedFile {
    std::string name;
    std::int64_t size = 0;
    enum class Kind { Version, Manifest, Package } kind = Kind::Package;
};

struct Content {
    std::filesystem::path cdnRoot;                             // served by cdn-serve
    std::vector<ServedFile> files;                             // everything a start fetches
    std::vector<platform::assets::PackageManifest> manifests;  // in kPackages order

    // Packs the demo content of `build` below `work`. Throws std::runtime_error on failure.
    static Content Prepare(const std::filesystem::path& build, const std::filesystem::path& work);
};

}  // namespace soak
