// The editor's simulated build: indexes a package's sources as the build pipeline would lay
// them out, but names each file by its source name, so that loads read the sources directly.
#include <algorithm>
#include <set>

#include "platform/assets/AssetManager.h"
#include "platform/assets/Crc32.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/PackageContext.h"
#include "platform/assets/PackageManifest.h"
#include "platform/engine/Application.h"
#include "platform/errors/Exceptions.h"
#include "platform/fs/Files.h"
#include "platform/fs/IOException.h"

namespace platform::assets {

namespace stdfs = std::filesystem;

// The fixed version makes every run write the same manifest file name for a package.
inline constexpr const char* kSimulateVersion = "Simulate";

// Checks the pipeline, the package name and every source before writing, so a refused build leaves
// the output folder untouched. Returns the path of the written manifest.
std::string AssetManager::SimulateBuild(const std::string& buildPipeline, const std::string& packageName) {
    const bool builtin = buildPipeline == "BuiltinBuildPipeline";
    if (!builtin && buildPipeline != "RawFileBuildPipeline")
        throw ArgumentException("Unknown build pipeline \"" + buildPipeline + "\"");
    // The name becomes part of the output path, so it is checked before any path is built from it.
    if (auto bad = CheckFileName(packageName)) throw ArgumentException("Package name: " + *bad);
    auto sources = SimulateSourceFolder(packageName);
    if (!fs::DirectoryExists(sources))
        throw fs::FileNotFoundException("No sources of package \"" + packageName + "\" in " + sources.string());

    PackageManifest manifest;
    manifest.PackageName = packageName;
    manifest.PackageVersion = kSimulateVersion;
    manifest.BuildPipeline = buildPipeline;
    // Holds the locations given so far; a second insert of the same one fails and ends the build.
    std::set<std::string> locations;
    for (const auto& path : fs::GetFiles(sources)) {
        stdfs::path source(path);
        std::string name = source.filename().string();
        if (auto bad = CheckFileName(name)) throw ArgumentException("Source of package \"" + packageName + "\": " + *bad);
        auto check = CheckFile(source);
        if (!check) throw fs::IOException("Cannot read " + source.string());
        // For a source "hero.png" the builtin pipeline gives the location "hero", the raw one
        // "hero.png". So "hero.png" beside "hero.json" is refused for the builtin pipeline only.
        std::string location = builtin ? source.stem().string() : name;
        if (!locations.insert(location).second)
            throw ArgumentException("Two sources of package \"" + packageName + "\" give the location \"" + location +
                                    "\"");
        ManifestFile file;
        file.FileName = name;
        // Size and checksum describe the source as read now; an edit made later is not reflected
        // until the next build.
        file.FileSize = check->size;
        file.FileCRC32 = Crc32Text(check->crc);
        file.Kind = FileKind::Raw;  // the source itself, not a bundle
        manifest.Files.push_back(file);
        manifest.Assets.push_back({location, name});
    }
    // For a package "Main" this is the folder SimulateBuild/Main below the persistent data path,
    // so packages do not overwrite each other.
    auto out = stdfs::path(engine::Application::persistentDataPath) / "SimulateBuild" / packageName /
               ManifestFileName(packageName, kSimulateVersion);
    fs::CreateDirectory(out.parent_path());
    fs::WriteAtomicText(out, manifest.ToJson());
    return out.string();
}

}  // namespace platform::assets
