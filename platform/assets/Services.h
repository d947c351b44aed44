#pragma once
// The services a program gives a package at initialisation: where package files are on the
// CDN, how encrypted bundles are read, and which files ship inside the application
// (BuiltinQueryService.h).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleLoadRequest.h"
#include "platform/bundle/ReadStream.h"

namespace platform::assets {

class RemoteAddressService {
public:
    virtual ~RemoteAddressService() = default;
    // Address of a package file on the main CDN, then on the fallback one.
    virtual std::string GetRemoteMainURL(const std::string& fileName) = 0;
    virtual std::string GetRemoteFallbackURL(const std::string& fileName) = 0;
};

// What the manager tells the bundle-loading service about an encrypted bundle.
struct DecryptFileInfo {
    std::string BundleName;
    std::string FileLoadPath;
    std::uint32_t ConentCRC = 0;  // CRC32 of the plain content, checked by the bundle loader
};

// Loads the bundles that the manifest marks encrypted (others are read straight from their
// files). The service hands back, in `managedStream`, the stream it opened; the manager keeps
// it and closes it when it unloads the bundle.
class BundleLoadingService {
public:
    virtual ~BundleLoadingService() = default;
    virtual bundle::BundleLoadResult LoadAssetBundle(const DecryptFileInfo& fileInfo,
                                                     std::shared_ptr<bundle::ReadStream>& managedStream) = 0;
    virtual std::shared_ptr<bundle::BundleLoadRequest> LoadAssetBundleAsync(
        const DecryptFileInfo& fileInfo, std::shared_ptr<bundle::ReadStream>& managedStream) = 0;
};

}  // namespace platform::assets
