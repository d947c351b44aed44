#include "platform/assets/Package.h"

#include "platform/assets/ClearCacheOperation.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/InitializeOperation.h"
#include "platform/assets/LoadOperation.h"
#include "platform/assets/OperationSystem.h"
#include "platform/assets/ResourceDownloader.h"
#include "platform/assets/ResourceImporter.h"
#include "platform/assets/UpdateManifestOperation.h"
#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"

namespace platform::assets {

namespace {

// A download that fails on a manifest read from the cache may fail because that manifest was
// damaged in a way that still parses (a digit of a size or CRC changed), and then every later
// start would fail alike. The cached manifest is only a copy of the CDN's: it is dropped, and
// the next manifest update fetches it again.
void ForgetCachedManifestOnFailure(DownloaderOperation& downloader, const std::shared_ptr<PackageContext>& context) {
    // A weak pointer keeps this action from prolonging the context's life and lets it notice that
    // the context is gone.
    std::weak_ptr<PackageContext> weak = context;
    // Copied now, because the context may have a different manifest by the time the download ends.
    auto version = context->manifest->PackageVersion;
    downloader.AddCompleted([weak, version](AsyncOperationBase& operation) {
        auto c = weak.lock();
        if (!c || c->destroyed || operation.Status() != EOperationStatus::Failed) return;
        std::error_code ec;
        // Removal returns false when there was no such file, so the warning appears only if a
        // cached manifest was really dropped.
        if (!std::filesystem::remove(c->cache.Manifests() / ManifestFileName(c->name, version), ec) || ec) return;
        console::Console::LogWarning("Package \"" + c->name +
                                     "\": the download failed with the cached manifest of version \"" + version +
                                     "\": it is dropped and fetched again at the next manifest update");
    });
}

}  // namespace

Package::Package(std::string name) : _name(std::move(name)) {}

Package::~Package() { Destroy(); }

void Package::Destroy() {
    if (!_context) return;
    _context->UnloadBundles();
    // Operations share the context and can outlive this call, so the flag tells them that the
    // package has let go of it.
    _context->destroyed = true;
}

EOperationStatus Package::InitializeStatus() const {
    return _initialization ? _initialization->Status() : EOperationStatus::None;
}

std::shared_ptr<AsyncOperationBase> Package::InitializeAsync(std::shared_ptr<InitializeParameters> parameters) {
    // Only a package never initialised, or one whose last initialisation failed, gets past these
    // two checks.
    auto status = InitializeStatus();
    if (status == EOperationStatus::Processing)
        throw InvalidOperationException("Package \"" + _name + "\" is being initialised");
    if (status == EOperationStatus::Succeeded)
        throw InvalidOperationException("Package \"" + _name + "\" is initialised already");
    if (!parameters) throw ArgumentException("Package \"" + _name + "\": no initialisation parameters");

    auto context = std::make_shared<PackageContext>();
    context->name = _name;
    context->mode = parameters->PlayMode();
    context->decryption = parameters->DecryptionServices;
    context->cache = CacheOf(_name);
    // The reported mode selects the cast, and a cast to a reference throws std::bad_cast if the
    // object is of another type. All this happens on the new context alone, so rejected parameters
    // leave the package as it was.
    switch (context->mode) {
        case EPlayMode::EditorSimulateMode: {
            auto& editor = dynamic_cast<EditorSimulateModeParameters&>(*parameters);
            if (editor.SimulateManifestFilePath.empty())
                throw ArgumentException("Package \"" + _name +
                                        "\": editor simulation needs the simulated manifest's path");
            context->simulateManifestPath = editor.SimulateManifestFilePath;
            break;
        }
        case EPlayMode::OfflinePlayMode: break;
        case EPlayMode::HostPlayMode: {
            auto& host = dynamic_cast<HostPlayModeParameters&>(*parameters);
            if (!host.RemoteServices)
                throw ArgumentException("Package \"" + _name + "\": host mode needs the remote services");
            context->remote = host.RemoteServices;
            // This may be null, in which case IsBuiltin counts no file as built in and all of them
            // come from the cache or a download.
            context->query = host.BuildinQueryServices;
            break;
        }
        case EPlayMode::WebPlayMode: {
            auto& web = dynamic_cast<WebPlayModeParameters&>(*parameters);
            if (!web.RemoteServices)
                throw ArgumentException("Package \"" + _name + "\": web mode needs the remote services");
            context->remote = web.RemoteServices;
            break;
        }
        default: throw ArgumentException("Package \"" + _name + "\": unknown play mode " + PlayModeName(context->mode));
    }
    // Must precede the assignment: it unloads the bundles of the previous context, which would
    // otherwise be replaced with its streams still open.
    Destroy();
    _context = context;
    auto operation = std::make_shared<InitializeOperation>(context);
    // Stored before the start, so if the start hook throws, InitializeStatus reports Failed and a
    // new attempt is allowed.
    _initialization = operation;
    OperationSystem::Start(operation);
    return operation;
}

std::shared_ptr<PackageContext> Package::Ready(const char*) const {
    if (InitializeStatus() == EOperationStatus::Succeeded) return _context;
    return nullptr;
}

std::optional<std::string> Package::GetPackageVersion() const {
    // Empty both before initialisation has succeeded and while no manifest is active.
    if (auto context = Ready("version"); context && context->manifest) return context->manifest->PackageVersion;
    return std::nullopt;
}

std::shared_ptr<AsyncOperationBase> Package::UpdatePackageManifestAsync(const std::optional<std::string>& packageVersion,
                                                                        bool autoSaveVersion, int timeoutSeconds) {
    auto context = Ready("manifest update");
    auto operation = std::make_shared<UpdateManifestOperation>(context ? context : std::make_shared<PackageContext>(),
                                                               packageVersion, autoSaveVersion, timeoutSeconds);
    if (!context) operation->FailWith("Package \"" + _name + "\" is not initialised");
    OperationSystem::Start(operation);
    return operation;
}

std::shared_ptr<DownloaderOperation> Package::CreateResourceDownloader(int downloadingMaxNumber, int failedTryAgain,
                                                                       int timeoutSeconds) {
    auto context = Ready("downloader");
    if (!context || !context->manifest) {
        auto none = context ? context : std::make_shared<PackageContext>();
        none->name = _name;
        return ResourceDownloader::Failing(none, "Package \"" + _name + "\" has no active manifest");
    }
    // What is cached is decided here, so every cached file of the manifest is checked here,
    // once: damaged ones are removed and so join the files to download.
    std::vector<const ManifestFile*> cached;
    // These pointers refer into the active manifest's file list, so they serve only within this
    // call.
    for (const auto& file : context->manifest->Files)
        if (!context->IsBuiltin(file)) cached.push_back(&file);
    if (context->UsesCache()) context->verifier.CheckAll(_name, context->cache.Files(), cached);
    // The missing files are copied, so the downloader does not depend on the manifest staying
    // active. Of ten files with four built in and five sound in the cache, one is left to
    // download. Without a cache, every file that is not built in counts as missing.
    std::vector<ManifestFile> missing;
    for (const auto* file : cached)
        if (!context->IsCached(*file)) missing.push_back(*file);
    auto downloader = std::make_shared<ResourceDownloader>(context, std::move(missing), downloadingMaxNumber,
                                                           failedTryAgain, timeoutSeconds);
    // With nothing to download, a failure could say nothing about the manifest, so the action is
    // not attached.
    if (context->manifestFromCache && downloader->TotalDownloadCount() > 0)
        ForgetCachedManifestOnFailure(*downloader, context);
    return downloader;
}

std::shared_ptr<DownloaderOperation> Package::CreateResourceImporter(const std::vector<std::string>& fileUrls,
                                                                     int importerMaxNumber, int failedTryAgain) {
    auto context = Ready("importer");
    if (!context || !context->manifest || !context->UsesCache()) {
        auto none = context ? context : std::make_shared<PackageContext>();
        none->name = _name;
        // An importer without sources has no work to do, which sets this case apart from the
        // failure below for a missing manifest.
        if (context && context->manifest)  // offline and simulation: every file is there already
            return std::make_shared<ResourceImporter>(none, std::vector<ResourceImporter::Source>{}, importerMaxNumber,
                                                      failedTryAgain);
        return ResourceDownloader::Failing(none, "Package \"" + _name + "\" has no active manifest");
    }
    return ResourceImporter::Create(context, fileUrls, importerMaxNumber, failedTryAgain);
}

std::shared_ptr<AsyncOperationBase> Package::ClearUnusedCacheFilesAsync() {
    auto context = Ready("cache clearing");
    if (!context) {
        context = std::make_shared<PackageContext>();
        context->name = _name;
        context->mode = EPlayMode::HostPlayMode;  // fails for want of a manifest
    }
    auto operation = std::make_shared<ClearCacheOperation>(context);
    OperationSystem::Start(operation);
    return operation;
}

std::shared_ptr<RawFileHandle> Package::LoadRawFileAsync(const std::string& location, std::uint32_t priority) {
    auto context = Ready("load");
    if (!context) {
        context = std::make_shared<PackageContext>();
        context->name = _name;
    }
    auto handle = std::make_shared<RawFileHandleImpl>();
    // The operation fills the handle, and whichever of the two handle arguments is set decides
    // between raw bytes and an asset. Its start hook does nothing, so the handle comes back before
    // any reading, which begins in a later update pass. The operation shares the handle, so
    // dropping it does not cancel the load.
    OperationSystem::Start(std::make_shared<LoadOperation>(context, location, priority, handle, nullptr));
    return handle;
}

std::shared_ptr<AssetHandle> Package::LoadAssetAsync(const std::string& location, std::uint32_t priority) {
    auto context = Ready("load");
    if (!context) {
        context = std::make_shared<PackageContext>();
        context->name = _name;
    }
    auto handle = std::make_shared<AssetHandleImpl>();
    // Here the raw handle is null, so the same operation loads a template from its bundle.
    OperationSystem::Start(std::make_shared<LoadOperation>(context, location, priority, nullptr, handle));
    return handle;
}

}  // namespace platform::assets
