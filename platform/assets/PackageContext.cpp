/*
 * Resolves where a package's files lie on disk and releases its loaded bundles. The play mode
 * decides first whether a file is built in; otherwise the verifier judges the cached copy, and
 * Locate turns that verdict into a path or an error text.
 */
#include "platform/assets/PackageContext.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

#include "platform/assets/BuiltinFolder.h"
#include "platform/engine/Application.h"

namespace platform::assets {

namespace fs = std::filesystem;

fs::path SimulateSourceFolder(const std::string& packageName) {
    return fs::path(engine::Application::dataPath) / "PackageSources" / packageName;
}

fs::path BuiltinFolder(const std::string& packageName) {
    return fs::path(engine::Application::streamingAssetsPath) / kBuiltinFolderName / packageName;
}

CacheLayout CacheOf(const std::string& packageName) {
    return CacheLayout{fs::path(engine::Application::persistentDataPath) / "PackageCache" / packageName};
}

bool PackageContext::IsCached(const ManifestFile& file) const {
    // A damaged file counts as not cached, just like a missing one.
    return UsesCache() && verifier.Check(name, cache.Files(), file) == CachedState::Sound;
}

fs::path PackageContext::BuiltinPath(const ManifestFile& file) const {
    if (mode == EPlayMode::EditorSimulateMode) return SimulateSourceFolder(name) / file.FileName;
    return BuiltinFolder(name) / file.FileName;
}

bool PackageContext::IsBuiltin(const ManifestFile& file) const {
    switch (mode) {
        case EPlayMode::EditorSimulateMode:
        case EPlayMode::OfflinePlayMode: return true;
        case EPlayMode::HostPlayMode: {
            // A yes from the query is not enough: the file must also exist, otherwise it is
            // treated as one to download.
            if (!query || !query->Query(name, file.FileName, file.FileCRC32)) return false;
            std::error_code ec;
            return fs::is_regular_file(BuiltinPath(file), ec);
        }
        case EPlayMode::WebPlayMode: return false;
    }
    return false;
}

std::optional<fs::path> PackageContext::Locate(const ManifestFile& file, std::string& error) const {
    // Built-in files win, so a cached copy of the same file is not consulted.
    if (IsBuiltin(file)) return BuiltinPath(file);
    if (UsesCache()) {
        switch (verifier.Check(name, cache.Files(), file)) {
            case CachedState::Sound: return cache.File(file.FileName);
            case CachedState::Damaged:
                error = "The cached file \"" + file.FileName + "\" of package \"" + name +
                        "\" was damaged and is removed: the next download fetches it again";
                return std::nullopt;
            case CachedState::Missing: break;
        }
    }
    error = "The file \"" + file.FileName + "\" of package \"" + name + "\" is not downloaded";
    return std::nullopt;
}

void PackageContext::UnloadBundles() {
    for (auto& [fileName, loaded] : bundles) {
        // The bundle goes before its stream, because it may read from the stream for as long as it
        // is loaded.
        if (loaded.bundle) loaded.bundle->Unload();
        if (loaded.managedStream) loaded.managedStream->Close();
    }
    bundles.clear();
}

fs::path TemporaryPath(const fs::path& folder, const std::string& fileName) {
    // The process id separates processes and the counter separates calls: in process 412, "a.bin"
    // gives "a.bin.412-1.part", then "a.bin.412-2.part" if no other call intervenes.
    static std::atomic<std::uint64_t> counter{0};
    return folder / (fileName + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".part");
}

}  // namespace platform::assets
