/*
 * Runs the update as a small state machine driven by repeated calls of InternalOnUpdate. The first
 * call settles everything that needs no network: without a cache Local decides, otherwise
 * FromCache tries the files on disk. Only when that finds nothing does Send start a request, which
 * later calls poll until Received parses it or turns to the fallback address. Each path ends in
 * Activate or Fail, which set the final status, and the package context takes the new manifest
 * only in Activate.
 */
#include "platform/assets/UpdateManifestOperation.h"

#include "platform/assets/FileNames.h"
#include "platform/assets/InitializeOperation.h"
#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"
#include "platform/fs/Files.h"

namespace platform::assets {

namespace stdfs = std::filesystem;

// Gives a noun phrase that the error messages embed, as in "Cannot fetch " + What(). A missing
// version shows as empty quotes instead of throwing.
std::string UpdateManifestOperation::What() const {
    return "the manifest of version \"" + _version.value_or("") + "\" of package \"" + _context->name + "\"";
}

// Only records the outcome; it does not leave the caller, so callers return right after it.
void UpdateManifestOperation::Fail(std::string error) {
    _error = std::move(error);
    _status = EOperationStatus::Failed;
}

// `text` is the manifest's source text when it has yet to be stored in the cache, and null when
// nothing needs writing. Disk writes come before the context changes, so a failed write leaves the
// package on its former manifest.
void UpdateManifestOperation::Activate(std::shared_ptr<const PackageManifest> manifest, const std::string* text) {
    auto& c = *_context;
    if (c.UsesCache()) {
        try {
            if (text)
                fs::WriteAtomicText(c.cache.Manifests() / ManifestFileName(c.name, manifest->PackageVersion), *text);
            // Written after the manifest, so that the active version is not set to one whose
            // manifest could not be stored.
            if (_autoSave) fs::WriteAtomicText(c.cache.root / VersionFileName(c.name), manifest->PackageVersion);
        } catch (const std::exception& e) {
            Fail("Cannot keep " + What() + " in the cache: " + e.what());
            return;
        }
    }
    c.manifest = std::move(manifest);
    _progress = 1.0f;
    _status = EOperationStatus::Succeeded;
}

// One deadline covers both addresses: with 60 s, a main address that fails after 45 s leaves 15 s
// for the fallback. Zero or a negative time-out means no limit, marked by the largest time point,
// which Send tests for.
void UpdateManifestOperation::InternalOnStart() {
    if (_timeoutSeconds > 0)
        _deadline = std::chrono::steady_clock::now() + std::chrono::seconds(_timeoutSeconds);
    else
        _deadline = std::chrono::steady_clock::time_point::max();
}

void UpdateManifestOperation::Local() {
    auto& c = *_context;
    // An absent version and an empty one both ask to keep the manifest already active, which
    // succeeds only if there is one.
    bool noVersion = !_version || _version->empty();
    if (noVersion) {
        if (c.manifest) {
            Activate(c.manifest, nullptr);
        } else {
            Fail("Package \"" + c.name + "\" has no manifest to keep");
        }
        return;
    }
    // The wanted version is already loaded, so its file is not read again.
    if (c.manifest && c.manifest->PackageVersion == *_version) {
        Activate(c.manifest, nullptr);
        return;
    }
    // The version comes from the caller and becomes part of a file name, so it is checked before
    // the path is formed.
    if (auto bad = CheckFileName(ManifestFileName(c.name, *_version))) {
        Fail("Cannot update to " + What() + ": " + *bad);
        return;
    }
    // Local runs only for contexts without a cache. Offline mode reads the built-in folder;
    // otherwise the manifest is sought beside the simulated one.
    stdfs::path folder =
        c.mode == EPlayMode::OfflinePlayMode ? BuiltinFolder(c.name) : c.simulateManifestPath.parent_path();
    std::string error;
    auto manifest = ReadManifestFile(folder / ManifestFileName(c.name, *_version), c.name, *_version, error);
    if (!manifest) {
        Fail("There is no " + What() + " in " +
             (c.mode == EPlayMode::OfflinePlayMode ? "the built-in files" : "the simulated build") + ": " + error);
        return;
    }
    Activate(std::move(manifest), nullptr);
}

// True means that the operation has ended, not that it succeeded: Activate may have failed to
// store the files. The caller must then send no request. False leaves the status untouched, so
// that the network can be tried.
bool UpdateManifestOperation::FromCache() {
    auto& c = *_context;
    std::string error;
    auto name = ManifestFileName(c.name, *_version);
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as absent instead of throwing.
    if (stdfs::is_regular_file(c.cache.Manifests() / name, ec)) {
        if (auto manifest = ReadManifestFile(c.cache.Manifests() / name, c.name, *_version, error)) {
            c.manifestFromCache = true;
            Activate(std::move(manifest), nullptr);
            return true;
        }
        // Damaged on disk: a fresh copy replaces it.
        stdfs::remove(c.cache.Manifests() / name, ec);
        console::Console::LogWarning("Package \"" + c.name +
                                     "\": the cached manifest is damaged and removed, it is fetched again: " + error);
    }
    // An unreadable built-in copy is no failure: control falls through to false and the manifest
    // is fetched.
    if (c.mode == EPlayMode::HostPlayMode && stdfs::is_regular_file(BuiltinFolder(c.name) / name, ec)) {
        if (auto manifest = ReadManifestFile(BuiltinFolder(c.name) / name, c.name, *_version, error)) {
            // The text goes along so that Activate copies the built-in manifest into the cache,
            // where the next update to this version finds it.
            auto text = fs::ReadAllText(BuiltinFolder(c.name) / name);
            c.manifestFromCache = false;
            Activate(std::move(manifest), &text);
            return true;
        }
    }
    return false;
}

// Starts one request and returns at once. `_fallback` records which address it went to, since
// Received treats a failure of the second as final.
void UpdateManifestOperation::Send(bool fallback) {
    auto& c = *_context;
    auto name = ManifestFileName(c.name, *_version);
    std::string url;
    try {
        url = fallback ? c.remote->GetRemoteFallbackURL(name) : c.remote->GetRemoteMainURL(name);
    } catch (const std::exception& e) {
        url.clear();
        _mainError = fallback ? _mainError : std::string("no address: ") + e.what();
    }
    _fallback = fallback;
    _request = http::HttpRequest::Get(url);
    if (_deadline != std::chrono::steady_clock::time_point::max()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(_deadline - std::chrono::steady_clock::now());
        // Time may run out between the check in Received and this line, so the value is held at 1
        // ms or more.
        _request->SetTimeout(std::max(left, std::chrono::milliseconds(1)));
    }
    _request->Send();
}

void UpdateManifestOperation::Received() {
    // Taken out of the member so that Send can store the next request there. The local one must
    // live until Activate returns, which is handed a pointer to its text.
    auto request = std::move(_request);
    std::string error;
    if (request->GetResult() == http::Result::Success) {
        try {
            auto manifest = std::make_shared<const PackageManifest>(
                PackageManifest::Parse(request->Text(), _context->name, *_version));
            _context->manifestFromCache = false;
            Activate(std::move(manifest), &request->Text());
            return;
        } catch (const FormatException& e) {
            // A reply that arrives but does not parse counts as a failed download, so it too leads
            // to the fallback address.
            error = e.what();
        }
    } else {
        error = request->Error();
    }
    error = request->Url() + ": " + error;
    if (!_fallback) {
        _mainError = error;
        // With the deadline gone the fallback is not tried, and the message names only the main
        // address.
        if (std::chrono::steady_clock::now() >= _deadline) {
            Fail("Cannot fetch " + What() + " within " + std::to_string(_timeoutSeconds) + " s: main address " +
                 _mainError);
            return;
        }
        Send(true);
        return;
    }
    Fail("Cannot fetch " + What() + ": main address " + _mainError + "; fallback address " + error);
}

void UpdateManifestOperation::InternalOnUpdate() {
    // Comes first, so that a package which is not initialised is reported before its context is
    // used.
    if (_pendingError) {
        Fail(*_pendingError);
        return;
    }
    if (!_started) {
        // Set before the work begins, so that later updates skip these steps and only poll the
        // request.
        _started = true;
        auto& c = *_context;
        if (!c.UsesCache()) {
            Local();
            return;
        }
        if (!_version || _version->empty()) {
            Fail("No package version was given for the manifest update of package \"" + c.name + "\"");
            return;
        }
        if (auto bad = CheckFileName(ManifestFileName(c.name, *_version))) {
            Fail("Cannot update to " + What() + ": " + *bad);
            return;
        }
        if (FromCache()) return;
        Send(false);
        return;
    }
    if (_request && _request->IsDone()) Received();
}

void UpdateManifestOperation::InternalOnAbort() {
    if (_request) _request->Abort();
    // Dropping the request keeps a later update from treating the aborted one as done.
    _request.reset();
}

}  // namespace platform::assets
