/*
 * Finds and loads the manifest a package starts with, in a way that depends on its play mode.
 * Built-in and cached manifests are found in two steps: the version file gives a version, and that
 * version gives the name of the manifest file. The readers return null and fill `error`, and Run
 * decides whether that fails the operation or leaves the package without a manifest for now. All
 * of it happens within one update pass.
 */
#include "platform/assets/InitializeOperation.h"

#include <system_error>

#include "platform/assets/FileNames.h"
#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"
#include "platform/fs/Files.h"
#include "platform/fs/IOException.h"

namespace platform::assets {

namespace stdfs = std::filesystem;

// A file that cannot be read and one that cannot be parsed both give null, with different texts in
// `error`. A given `version` is passed on to the parser; nullopt means the caller has none to
// expect.
std::shared_ptr<const PackageManifest> ReadManifestFile(const stdfs::path& path, const std::string& package,
                                                        std::optional<std::string_view> version, std::string& error) {
    std::string text;
    try {
        text = fs::ReadAllText(path);
    } catch (const std::exception& e) {
        error = "Cannot read the manifest " + path.string() + ": " + e.what();
        return nullptr;
    }
    try {
        return std::make_shared<const PackageManifest>(PackageManifest::Parse(text, package, version));
    } catch (const FormatException& e) {
        error = "The manifest " + path.string() + " is unreadable: " + e.what();
        return nullptr;
    }
}

namespace {

std::optional<std::string> ReadVersionFile(const stdfs::path& path, std::string& error) {
    std::error_code ec;
    // A missing file gets its own message, apart from one that exists but cannot be read.
    if (!stdfs::is_regular_file(path, ec)) {
        error = "There is no version file " + path.string();
        return std::nullopt;
    }
    try {
        auto version = fs::ReadAllText(path);
        // The version becomes part of a file name, so it must pass the same check as one. The text
        // is not trimmed: "1.4" followed by a line break holds a control character and is refused.
        if (auto bad = CheckFileName(version)) {
            error = "The version file " + path.string() + " holds no usable version: " + *bad;
            return std::nullopt;
        }
        return version;
    } catch (const std::exception& e) {
        error = "Cannot read the version file " + path.string() + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<const PackageManifest> ReadBuiltinManifest(const std::string& package, std::string& error) {
    auto folder = BuiltinFolder(package);
    auto version = ReadVersionFile(folder / VersionFileName(package), error);
    if (!version) return nullptr;
    return ReadManifestFile(folder / ManifestFileName(package, *version), package, *version, error);
}

// The version file lies in the cache's root, the manifests in their own folder below the cache.
std::shared_ptr<const PackageManifest> ReadCachedActiveManifest(const PackageContext& context, std::string& error) {
    auto version = ReadVersionFile(context.cache.root / VersionFileName(context.name), error);
    if (!version) return nullptr;
    return ReadManifestFile(context.cache.Manifests() / ManifestFileName(context.name, *version), context.name, *version,
                            error);
}

void InitializeOperation::InternalOnUpdate() {
    Run();
    // Run sets a status only when it fails, so one that is still Processing means success.
    if (_status == EOperationStatus::Processing) _status = EOperationStatus::Succeeded;
}

void InitializeOperation::Run() {
    auto& c = *_context;
    std::string error;
    auto fail = [&](std::string text) {
        _error = std::move(text);
        _status = EOperationStatus::Failed;
    };
    switch (c.mode) {
        case EPlayMode::EditorSimulateMode:
            // A simulated manifest is given by its path, with no version file beside it, so there
            // is no version to pass.
            c.manifest = ReadManifestFile(c.simulateManifestPath, c.name, std::nullopt, error);
            if (!c.manifest) fail("Editor simulation of package \"" + c.name + "\": " + error);
            return;
        case EPlayMode::OfflinePlayMode:
            c.manifest = ReadBuiltinManifest(c.name, error);
            if (!c.manifest) fail("Offline package \"" + c.name + "\" has no built-in manifest: " + error);
            return;
        case EPlayMode::HostPlayMode:
        case EPlayMode::WebPlayMode: {
            try {
                fs::CreateDirectory(c.cache.Files());
                fs::CreateDirectory(c.cache.Manifests());
                // A transfer cut short by a crash leaves its temporary file behind; none is in
                // use now, since every transfer of this package starts after this point.
                std::error_code ec;
                // With an error code remove_all does not throw on a file it cannot delete, so such
                // a leftover does not by itself fail the initialisation.
                stdfs::remove_all(c.cache.Temp(), ec);
                fs::CreateDirectory(c.cache.Temp());
            } catch (const std::exception& e) {
                fail("Cannot prepare the cache of package \"" + c.name + "\": " + e.what());
                return;
            }
            c.manifest = ReadCachedActiveManifest(c, error);
            // Set before the built-in manifest is tried, so it stays false when that one is used.
            c.manifestFromCache = c.manifest != nullptr;
            std::error_code ec;
            // A cache without a version file is simply new and gives no warning. A version file
            // that is there but leads to no usable manifest does.
            if (!c.manifest && stdfs::exists(c.cache.root / VersionFileName(c.name), ec))
                console::Console::LogWarning("Package \"" + c.name + "\": the cached manifest is not used: " + error);
            if (!c.manifest && c.mode == EPlayMode::HostPlayMode) c.manifest = ReadBuiltinManifest(c.name, error);
            // Having no manifest is no failure in these two modes: the operation succeeds with
            // `c.manifest` null and `error` is dropped. Until a manifest is set, loads on the
            // package end with "has no active manifest".
            return;
        }
    }
    // Each case above returns, so only a mode that matches none of them gets here.
    fail("Unknown play mode " + PlayModeName(c.mode));
}

}  // namespace platform::assets
