#pragma once
// What a package and the operations started on it share (private to platform/assets): the
// play mode and services of the last initialisation, the active manifest, the folders, and
// the bundles loaded from it. Operations hold it by shared_ptr, so one that outlives its
// package (or a manager reset) never reaches freed state.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/CacheVerifier.h"
#include "platform/assets/InitializeParameters.h"
#include "platform/assets/PackageManifest.h"
#include "platform/bundle/Bundle.h"
#include "platform/bundle/ReadStream.h"

namespace platform::assets {

// The cache of a package under the persistent data path:
//   PackageCache/<package>/Files/<file name>       files checked against size and CRC32
//   PackageCache/<package>/Temp/                   transfers and copies before their check
//   PackageCache/<package>/Manifests/<manifest>    manifests fetched, by version
//   PackageCache/<package>/PackageManifest_<package>.version   the active version
struct CacheLayout {
    std::filesystem::path root;
    std::filesystem::path Files() const { return root / "Files"; }
    std::filesystem::path Temp() const { return root / "Temp"; }
    std::filesystem::path Manifests() const { return root / "Manifests"; }
    std::filesystem::path File(const std::string& fileName) const { return Files() / fileName; }
};

// Sources of a package in editor simulation: Application::dataPath + "/PackageSources/<package>".
std::filesystem::path SimulateSourceFolder(const std::string& packageName);
// Built-in files: Application::streamingAssetsPath + "/BuiltinPackages/<package>".
std::filesystem::path BuiltinFolder(const std::string& packageName);
CacheLayout CacheOf(const std::string& packageName);

struct LoadedBundle {
    std::shared_ptr<bundle::Bundle> bundle;
    std::shared_ptr<bundle::ReadStream> managedStream;  // the decryption service's stream
};

struct PackageContext {
    std::string name;
    EPlayMode mode = EPlayMode::EditorSimulateMode;
    std::shared_ptr<BundleLoadingService> decryption;
    std::shared_ptr<RemoteAddressService> remote;
    std::shared_ptr<BuiltinQueryService> query;
    std::shared_ptr<const PackageManifest> manifest;  // the active one
    // The active manifest was read from the cache's Manifests/ folder (not fetched or built in).
    bool manifestFromCache = false;
    std::filesystem::path simulateManifestPath;
    CacheLayout cache;
    std::map<std::string, LoadedBundle> bundles;  // by file name
    mutable CacheVerifier verifier;               // cached files checked in this initialisation
    bool destroyed = false;

    bool UsesCache() const { return mode == EPlayMode::HostPlayMode || mode == EPlayMode::WebPlayMode; }
    // Present in the cache with the manifest's size and CRC32, checked once per
    // initialisation; a damaged file is removed (with a warning) and counts as missing.
    bool IsCached(const ManifestFile& file) const;
    // Shipped with the application: every file offline and in simulation; in host mode what
    // the query service says (and the file is there); never in web mode.
    bool IsBuiltin(const ManifestFile& file) const;
    // Where the file's bytes are now; nullopt with `error` when it is neither built in nor cached.
    std::optional<std::filesystem::path> Locate(const ManifestFile& file, std::string& error) const;
    std::filesystem::path BuiltinPath(const ManifestFile& file) const;

    void UnloadBundles();
};

// A process-wide unique temporary file name in `folder` for `fileName`.
std::filesystem::path TemporaryPath(const std::filesystem::path& folder, const std::string& fileName);

}  // namespace platform::assets
