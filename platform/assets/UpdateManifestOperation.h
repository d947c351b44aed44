#pragma once
// Manifest update of a package to a version (private to platform/assets). Host and web mode
// take a manifest of that version from the cache when it holds one, else (host mode) from the
// built-in files when they carry that version, else fetch it from the main address and then
// the fallback one within the time-out; the fetched text is kept in the cache and, when
// asked, the version becomes the cache's active version. Offline mode and editor simulation
// never go to the network.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/Operation.h"
#include "platform/assets/PackageContext.h"
#include "platform/http/HttpRequest.h"

namespace platform::assets {

class UpdateManifestOperation final : public AsyncOperationBase {
public:
    UpdateManifestOperation(std::shared_ptr<PackageContext> context, std::optional<std::string> version,
                            bool autoSaveVersion, int timeoutSeconds)
        : _context(std::move(context)),
          _version(std::move(version)),
          _autoSave(autoSaveVersion),
          _timeoutSeconds(timeoutSeconds) {}
    // Fails at its first update with `error` (a package that is not initialised).
    void FailWith(std::string error) { _pendingError = std::move(error); }

private:
    void InternalOnStart() override;
    void InternalOnUpdate() override;
    void InternalOnAbort() override;

    void Local();
    bool FromCache();
    void Send(bool fallback);
    void Received();
    void Fail(std::string error);
    void Activate(std::shared_ptr<const PackageManifest> manifest, const std::string* text);
    std::string What() const;

    std::shared_ptr<PackageContext> _context;
    std::optional<std::string> _version;
    bool _autoSave;
    int _timeoutSeconds;
    std::optional<std::string> _pendingError;
    std::chrono::steady_clock::time_point _deadline;
    std::shared_ptr<http::HttpRequest> _request;
    bool _fallback = false;
    std::string _mainError;
    bool _started = false;
};

}  // namespace platform::assets
