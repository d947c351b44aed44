/*
 * Deletes from a package's cache folder whatever the active manifest does not list, within a
 * single update call. Each way out sets a final status, with an error text on failure.
 */
#include "platform/assets/ClearCacheOperation.h"

#include <system_error>

namespace platform::assets {

namespace stdfs = std::filesystem;

void ClearCacheOperation::InternalOnUpdate() {
    auto& c = *_context;
    if (!c.UsesCache()) {  // offline and simulation keep no cache
        _status = EOperationStatus::Succeeded;
        return;
    }
    // With no manifest to compare against, every cached file would look unused.
    if (!c.manifest) {
        _error = "Package \"" + c.name + "\" has no active manifest: the cache is not cleared";
        _status = EOperationStatus::Failed;
        return;
    }
    std::error_code ec;
    if (!stdfs::is_directory(c.cache.Files(), ec)) {
        _status = EOperationStatus::Succeeded;
        return;
    }
    // Collected first and removed afterwards, so the folder does not change while it is being
    // listed, and a listing that fails deletes nothing.
    std::vector<stdfs::path> unused;
    for (stdfs::directory_iterator it(c.cache.Files(), ec), end; !ec && it != end; it.increment(ec)) {
        auto name = it->path().filename().string();
        if (!c.manifest->FindFile(name)) unused.push_back(it->path());
    }
    if (ec) {
        _error = "Cannot list the cache of package \"" + c.name + "\": " + ec.message();
        _status = EOperationStatus::Failed;
        return;
    }
    std::string failures;
    for (const auto& path : unused) {
        // A separate error for each path lets the rest go on after one failure; the operation
        // still fails at the end, naming every path that stayed.
        std::error_code removeError;
        if (stdfs::remove_all(path, removeError) > 0 && !removeError)
            ++_removed;
        else if (removeError)
            failures += (failures.empty() ? "" : "; ") + path.string() + ": " + removeError.message();
    }
    _progress = 1.0f;
    if (failures.empty()) {
        _status = EOperationStatus::Succeeded;
    } else {
        _error = "Cannot remove from the cache: " + failures;
        _status = EOperationStatus::Failed;
    }
}

}  // namespace platform::assets
