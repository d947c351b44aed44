#pragma once
// Deletes the cache files that the active manifest does not list (private to platform/assets).
// Only the checked files are looked at: manifests, the version file and temporary files of
// transfers in flight stay.
#include <memory>

#include "platform/assets/Operation.h"
#include "platform/assets/PackageContext.h"

namespace platform::assets {

class ClearCacheOperation final : public AsyncOperationBase {
public:
    explicit ClearCacheOperation(std::shared_ptr<PackageContext> context) : _context(std::move(context)) {}
    int Removed() const { return _removed; }

private:
    void InternalOnStart() override {}
    void InternalOnUpdate() override;

    std::shared_ptr<PackageContext> _context;
    int _removed = 0;
};

}  // namespace platform::assets
