/*
 * Loads one asset or raw file of a package and passes the outcome to the handle the caller holds.
 * Begin finds the file through the manifest and either delivers its bytes at once, reads them from
 * a bundle already loaded, or starts a bundle request that later updates poll. Loaded bundles are
 * shared through the package context, keyed by file name. Success, failure and abort all go
 * through End, which copies status and error to the handle and runs its completion actions.
 */
#include "platform/assets/LoadOperation.h"

#include "platform/assets/Crc32.h"
#include "platform/bundle/FileReadStream.h"
#include "platform/console/Console.h"
#include "platform/engine/Instantiate.h"
#include "platform/errors/Exceptions.h"
#include "platform/fs/Files.h"

namespace platform::assets {

std::optional<std::vector<std::uint8_t>> RawFileHandleImpl::GetRawFileData() const {
    if (_status != EOperationStatus::Succeeded) {
        console::Console::LogError("The raw file \"" + _location + "\" is not loaded" +
                                   (_error.empty() ? "" : ": " + _error));
        return std::nullopt;
    }
    // Returns a copy, so each call on a large file costs its full size again.
    return _data;
}

std::optional<std::string> RawFileHandleImpl::GetRawFileText() const {
    auto data = GetRawFileData();
    if (!data) return std::nullopt;
    // The bytes are taken as they are, with no decoding.
    return std::string(data->begin(), data->end());
}

void AssetHandleImpl::AddCompleted(CompletedAction action) {
    if (!action) return;
    // End has already gone through the list by now, so an action added to it would not run. An
    // exception thrown by the action here reaches the caller, while End logs it.
    if (IsDone()) {
        action(*this);
        return;
    }
    _completed.push_back(std::move(action));
}

engine::GameObject* AssetHandleImpl::InstantiateSync(engine::GameObject* parent) const {
    if (!_template) {
        console::Console::LogError("The asset \"" + _location + "\" is not loaded" +
                                   (_error.empty() ? "" : ": " + _error));
        return nullptr;
    }
    return engine::Instantiate(*_template, parent);
}

LoadOperation::LoadOperation(std::shared_ptr<PackageContext> context, std::string location, std::uint32_t priority,
                             std::shared_ptr<RawFileHandleImpl> raw, std::shared_ptr<AssetHandleImpl> asset)
    : _context(std::move(context)),
      _location(std::move(location)),
      _priority(priority),
      _raw(std::move(raw)),
      _asset(std::move(asset)) {
    // The handle shows Processing from construction on, before the first update.
    if (_raw) {
        _raw->_location = _location;
        _raw->_status = EOperationStatus::Processing;
    }
    if (_asset) {
        _asset->_location = _location;
        _asset->_status = EOperationStatus::Processing;
    }
}

// Progress becomes 1 on failure too: it says that the load is over, not that it went well. Data or
// template must be in the handle before this call, since the completion actions run inside it.
void LoadOperation::End(bool succeeded, std::string error) {
    _status = succeeded ? EOperationStatus::Succeeded : EOperationStatus::Failed;
    _error = error;
    _progress = 1.0f;
    auto status = _status;
    if (_raw) {
        _raw->_error = error;
        _raw->_status = status;
    }
    if (_asset) {
        _asset->_error = error;
        _asset->_status = status;
        // The actions are moved out first, so one that adds another action does not change the
        // vector being walked. The status is set already, so the added action runs at once.
        auto actions = std::move(_asset->_completed);
        _asset->_completed.clear();
        for (auto& action : actions) {
            try {
                action(*_asset);
            } catch (const std::exception& e) {
                console::Console::LogError(std::string("An asset handle's completion action failed: ") + e.what());
            }
        }
    }
}

// Without a raw handle the asset handle must be there, since the bytes are then parsed into its
// template.
void LoadOperation::Deliver(std::vector<std::uint8_t> bytes) {
    if (_raw) {
        _raw->_data = std::move(bytes);
        End(true, {});
        return;
    }
    try {
        _asset->_template = engine::Template::Parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), _location);
    } catch (const std::exception& e) {
        End(false, std::string("The asset \"") + _location + "\" is no object template: " + e.what());
        return;
    }
    End(true, {});
}

void LoadOperation::FromBundle(const std::shared_ptr<bundle::Bundle>& loaded) {
    std::string error;
    auto bytes = loaded->LoadAssetBytes(_location, error);
    if (!bytes) {
        End(false, "Cannot read \"" + _location + "\" from " + _file->FileName + ": " + error);
        return;
    }
    Deliver(std::move(*bytes));
}

void LoadOperation::Begin() {
    auto& c = *_context;
    // The load keeps the manifest it began with, so replacing the package's active manifest while
    // a bundle loads does not change which file this load is about.
    _manifest = c.manifest;
    if (!_manifest) {
        End(false, "Package \"" + c.name + "\" has no active manifest");
        return;
    }
    _file = _manifest->FileOfAsset(_location);
    if (!_file) {
        End(false, "Package \"" + c.name + "\" has no asset \"" + _location + "\"");
        return;
    }
    std::string error;
    auto path = c.Locate(*_file, error);
    if (!path) {
        End(false, error);
        return;
    }
    // In simulation every file is its source: the asset's bytes as they are.
    if (_file->Kind == FileKind::Raw || c.mode == EPlayMode::EditorSimulateMode) {
        try {
            Deliver(fs::ReadAllBytes(*path));
        } catch (const std::exception& e) {
            End(false, e.what());
        }
        return;
    }
    // An entry whose bundle has been unloaded does not count; the file is then loaded again and
    // the entry replaced.
    if (auto kept = c.bundles.find(_file->FileName); kept != c.bundles.end() && kept->second.bundle->Loaded()) {
        FromBundle(kept->second.bundle);
        return;
    }
    // Text that is not a CRC gives nullopt. The plain path passes that on as it is, the encrypted
    // one turns it into 0.
    auto crc = ParseCrc32Text(_file->ContentCrcText());
    if (_file->Encrypted) {
        if (!c.decryption) {
            End(false, "The bundle " + _file->FileName + " is encrypted and package \"" + c.name +
                           "\" has no bundle-loading service");
            return;
        }
        DecryptFileInfo info{_file->FileName, path->string(), crc.value_or(0)};
        try {
            // A stream that the service puts into `_managedStream` stays with this operation until
            // InternalOnUpdate closes it or stores it beside the bundle.
            _request = c.decryption->LoadAssetBundleAsync(info, _managedStream);
        } catch (const std::exception& e) {
            End(false, "The bundle-loading service failed on " + _file->FileName + ": " + e.what());
            return;
        }
        if (!_request) End(false, "The bundle-loading service gave no request for " + _file->FileName);
        return;
    }
    auto stream = bundle::FileReadStream::Open(*path, error);
    if (!stream) {
        End(false, error);
        return;
    }
    _request = bundle::BundleLoadRequest::Start(stream, crc);
}

void LoadOperation::InternalOnUpdate() {
    if (!_begun) {
        _begun = true;
        Begin();
        // Begin ends the load itself on an error or when the bytes were at hand; otherwise a
        // request is under way, and one that is already done is handled in this same pass.
        if (IsDone()) return;
    }
    if (!_request || !_request->IsDone()) return;
    // `result` refers into the request, so the local variable keeps it alive to the end of the
    // method.
    auto request = std::move(_request);
    const auto& result = request->Result();
    if (!result) {
        if (_managedStream) _managedStream->Close();
        End(false, "Cannot load the bundle " + _file->FileName + ": " + result.error);
        return;
    }
    // Creates an empty entry when there is none. Two loads from one bundle can both have a request
    // running: the first to finish fills the entry, the second unloads its own copy and reads from
    // the first.
    auto& kept = _context->bundles[_file->FileName];
    if (kept.bundle && kept.bundle->Loaded()) {
        // Another load got there first: keep one copy.
        result.bundle->Unload();
        if (_managedStream) _managedStream->Close();
    } else {
        // The stream is stored with the bundle and so outlives this load.
        kept = LoadedBundle{result.bundle, std::move(_managedStream)};
    }
    FromBundle(kept.bundle);
}

void LoadOperation::InternalOnAbort() {
    if (_request) {
        // Blocks until the request has ended, so that a bundle it still produces can be unloaded
        // here and is not left loaded with no entry in the context.
        _request->Wait();
        if (_request->Result()) _request->Result().bundle->Unload();
        _request.reset();
    }
    if (_managedStream) _managedStream->Close();
    // Must come before End, which would otherwise run these actions.
    if (_asset) _asset->_completed.clear();  // they belong to the world being torn down
    End(false, "The load was aborted");
}

}  // namespace platform::assets
