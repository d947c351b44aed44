#pragma once
// Checks cached package files against the manifest's size and CRC32 before they are used
// (private to platform/assets). A file was checked when it entered the cache, but a disk or
// flash can damage it afterwards; a damaged file is removed with a warning, so that it counts
// as missing and the downloader (or the importer) brings it in again. A file is checked once
// per package initialisation: the verdict is remembered, and a file that entered the cache
// after its check is remembered as sound.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Crc32.h"
#include "platform/assets/PackageManifest.h"

namespace platform::assets {

enum class CachedState {
    Missing,  // not in the cache with the manifest's size
    Sound,
    Damaged,  // was there with other bytes: removed now
};

class CacheVerifier {
public:
    // What `folder` holds of `file`; checks it unless it was found sound before.
    CachedState Check(const std::string& package, const std::filesystem::path& folder, const ManifestFile& file);
    // Checks the files of `files` not checked yet, several at once (the downloader's decision
    // over a whole manifest).
    void CheckAll(const std::string& package, const std::filesystem::path& folder,
                  const std::vector<const ManifestFile*>& files);
    // `file` entered the cache after its check.
    void Remember(const ManifestFile& file);

private:
    bool Known(const ManifestFile& file) const;
    static bool HasSize(const std::filesystem::path& path, std::int64_t size);
    CachedState Judge(const std::string& package, const std::filesystem::path& path, const ManifestFile& file,
                      const std::optional<FileCheck>& check);

    std::map<std::string, std::pair<std::int64_t, std::string>> _sound;  // file name: size, CRC text
};

}  // namespace platform::assets
