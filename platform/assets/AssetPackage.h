#pragma once
// One named, versioned package of the asset-package manager: its manifest, its cache under
// the persistent data path, its built-in files, and the operations started on it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/DownloaderOperation.h"
#include "platform/assets/Handles.h"
#include "platform/assets/InitializeParameters.h"
#include "platform/assets/Operation.h"

namespace platform::assets {

class AssetPackage {
public:
    virtual ~AssetPackage() = default;

    virtual const std::string& PackageName() const = 0;
    // None, Processing, Succeeded or Failed: the state of the last initialisation.
    virtual EOperationStatus InitializeStatus() const = 0;

    // Starts the initialisation for the parameters' play mode. Refused with an
    // InvalidOperationException while an initialisation runs or after one has succeeded; one
    // after a failed initialisation starts anew. Bad parameters (a missing service the mode
    // needs) raise an ArgumentException.
    virtual std::shared_ptr<AsyncOperationBase> InitializeAsync(std::shared_ptr<InitializeParameters> parameters) = 0;

    // Fetches the manifest of `packageVersion` (main address, then fallback) within
    // `timeoutSeconds`, and makes it the active one; saves the version as the package's active
    // version when `autoSaveVersion`. Without a version (none or empty), offline mode and editor
    // simulation keep the manifest that initialisation loaded; host and web mode fail.
    virtual std::shared_ptr<AsyncOperationBase> UpdatePackageManifestAsync(
        const std::optional<std::string>& packageVersion, bool autoSaveVersion, int timeoutSeconds) = 0;
    // The version of the active manifest; none before a manifest is active.
    virtual std::optional<std::string> GetPackageVersion() const = 0;

    // Every file the active manifest needs that is neither cached nor built in.
    virtual std::shared_ptr<DownloaderOperation> CreateResourceDownloader(int downloadingMaxNumber, int failedTryAgain,
                                                                          int timeoutSeconds) = 0;
    // Copies the listed "file:///" URLs into the cache (never moving or changing them): each is
    // matched to the manifest by file name and checked against size and CRC32; unlisted files
    // are skipped.
    virtual std::shared_ptr<DownloaderOperation> CreateResourceImporter(const std::vector<std::string>& fileUrls,
                                                                        int importerMaxNumber, int failedTryAgain) = 0;
    // Deletes the cache files that the active manifest does not list.
    virtual std::shared_ptr<AsyncOperationBase> ClearUnusedCacheFilesAsync() = 0;

    virtual std::shared_ptr<RawFileHandle> LoadRawFileAsync(const std::string& location, std::uint32_t priority = 0) = 0;
    virtual std::shared_ptr<AssetHandle> LoadAssetAsync(const std::string& location, std::uint32_t priority = 0) = 0;
};

}  // namespace platform::assets
