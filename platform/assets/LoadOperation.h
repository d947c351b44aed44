#pragma once
// Loads of raw files and object templates by location (private to platform/assets). The
// operation finds the location's file in the active manifest, where its bytes are now (built
// in, cached or a source), and reads it: a raw file whole, an asset from its bundle. A bundle
// is loaded once per package and kept: an encrypted one through the program's bundle-loading
// service (whose stream the package keeps and closes at unload), any other straight from its
// file with its CRC checked.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Handles.h"
#include "platform/assets/Operation.h"
#include "platform/assets/PackageContext.h"
#include "platform/bundle/BundleLoadRequest.h"

namespace platform::assets {

class LoadOperation;

class RawFileHandleImpl final : public RawFileHandle {
public:
    std::optional<std::vector<std::uint8_t>> GetRawFileData() const override;
    std::optional<std::string> GetRawFileText() const override;

private:
    friend class LoadOperation;
    std::string _location;
    std::vector<std::uint8_t> _data;
};

class AssetHandleImpl final : public AssetHandle {
public:
    void AddCompleted(CompletedAction action) override;
    std::shared_ptr<const engine::Template> AssetObject() const override { return _template; }
    engine::GameObject* InstantiateSync(engine::GameObject* parent = nullptr) const override;

private:
    friend class LoadOperation;
    std::string _location;
    std::shared_ptr<const engine::Template> _template;
    std::vector<CompletedAction> _completed;
};

class LoadOperation final : public AsyncOperationBase {
public:
    LoadOperation(std::shared_ptr<PackageContext> context, std::string location, std::uint32_t priority,
                  std::shared_ptr<RawFileHandleImpl> raw, std::shared_ptr<AssetHandleImpl> asset);

private:
    void InternalOnStart() override {}
    void InternalOnUpdate() override;
    void InternalOnAbort() override;
    void Begin();
    void FromBundle(const std::shared_ptr<bundle::Bundle>& bundle);
    void Deliver(std::vector<std::uint8_t> bytes);
    void End(bool succeeded, std::string error);

    std::shared_ptr<PackageContext> _context;
    std::string _location;
    std::uint32_t _priority;
    std::shared_ptr<RawFileHandleImpl> _raw;
    std::shared_ptr<AssetHandleImpl> _asset;
    const ManifestFile* _file = nullptr;
    std::shared_ptr<const PackageManifest> _manifest;  // keeps _file alive
    std::shared_ptr<bundle::BundleLoadRequest> _request;
    std::shared_ptr<bundle::ReadStream> _managedStream;
    bool _begun = false;
};

}  // namespace platform::assets
