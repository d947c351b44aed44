#pragma once
// Initialisation of a package for its play mode (private to platform/assets): loads what the
// mode needs (editor: the simulated manifest; offline: the built-in manifest; host: the cache
// folders, then the cached active manifest or else the built-in one, if any; web: the cache
// folders and the cached active manifest, if any).
#include <memory>

#include "platform/assets/Operation.h"
#include "platform/assets/PackageContext.h"

namespace platform::assets {

class InitializeOperation final : public AsyncOperationBase {
public:
    explicit InitializeOperation(std::shared_ptr<PackageContext> context) : _context(std::move(context)) {}

private:
    void InternalOnStart() override {}
    void InternalOnUpdate() override;
    void Run();

    std::shared_ptr<PackageContext> _context;
};

// Reads and checks a manifest file; nullopt with `error` when it is missing or unsound.
std::shared_ptr<const PackageManifest> ReadManifestFile(const std::filesystem::path& path, const std::string& package,
                                                        std::optional<std::string_view> version, std::string& error);
// The built-in manifest that the built-in version file names; null (with `error`) when none.
std::shared_ptr<const PackageManifest> ReadBuiltinManifest(const std::string& package, std::string& error);
// The manifest of the cache's active version; null (with `error`) when none.
std::shared_ptr<const PackageManifest> ReadCachedActiveManifest(const PackageContext& context, std::string& error);

}  // namespace platform::assets
