#pragma once
// The asset-package manager's package (private to platform/assets; the public face is
// AssetPackage). Each initialisation builds a fresh PackageContext, so one after a failed
// initialisation starts anew and nothing of the failed one lingers.
#include <memory>
#include <string>

#include "platform/assets/AssetPackage.h"
#include "platform/assets/PackageContext.h"

namespace platform::assets {

class Package final : public AssetPackage {
public:
    explicit Package(std::string name);
    ~Package() override;

    const std::string& PackageName() const override { return _name; }
    EOperationStatus InitializeStatus() const override;
    std::shared_ptr<AsyncOperationBase> InitializeAsync(std::shared_ptr<InitializeParameters> parameters) override;
    std::shared_ptr<AsyncOperationBase> UpdatePackageManifestAsync(const std::optional<std::string>& packageVersion,
                                                                   bool autoSaveVersion, int timeoutSeconds) override;
    std::optional<std::string> GetPackageVersion() const override;
    std::shared_ptr<DownloaderOperation> CreateResourceDownloader(int downloadingMaxNumber, int failedTryAgain,
                                                                  int timeoutSeconds) override;
    std::shared_ptr<DownloaderOperation> CreateResourceImporter(const std::vector<std::string>& fileUrls,
                                                                int importerMaxNumber, int failedTryAgain) override;
    std::shared_ptr<AsyncOperationBase> ClearUnusedCacheFilesAsync() override;
    std::shared_ptr<RawFileHandle> LoadRawFileAsync(const std::string& location, std::uint32_t priority = 0) override;
    std::shared_ptr<AssetHandle> LoadAssetAsync(const std::string& location, std::uint32_t priority = 0) override;

    // Unloads the bundles (closing the kept streams) and detaches the context.
    void Destroy();
    // The play mode of the last initialisation (tests).
    const PackageContext* Context() const { return _context.get(); }

private:
    std::shared_ptr<PackageContext> Ready(const char* what) const;

    std::string _name;
    std::shared_ptr<PackageContext> _context;
    std::shared_ptr<AsyncOperationBase> _initialization;
};

}  // namespace platform::assets
