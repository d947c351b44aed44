/*
 * Builds the content tree that the CDN serves and lists what is in it. The demo's assets are
 * copied and given a changed game template, then the package builder runs once per package and
 * writes into one version folder. The manifests it wrote are read back, and they supply the names
 * of the package files. A failing builder or a missing output throws.
 */
#include "tools/soak/Content.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/assets/FileNames.h"
#include "tools/soak/Process.h"

namespace soak {
namespace {

namespace fs = std::filesystem;

void Run(const std::vector<std::string>& command) {
    Process process(command, {});
    std::string out, err;
    // Both pipes are drained until they close before Wait is called; a child blocked on a full
    // pipe would never exit.
    while (process.Pump(std::chrono::milliseconds(200), out, err)) {
    }
    if (process.Wait() != 0) throw std::runtime_error(command[0] + " failed: " + out + err);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes, since only a failure to open or read sets the state of `in`.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

}  // namespace

Content Content::Prepare(const fs::path& build, const fs::path& work) {
    const fs::path demo = build / "demo";
    const fs::path builder = build / "tools" / "package-builder";
    // The demo's assets, with a template whose game keeps running after the hand-over.
    const fs::path resources = work / "source" / "ResourcePackage";
    fs::create_directories(resources.parent_path());
    // Overwriting lets a work folder be used again. The template must be written after this copy,
    // which would otherwise put the demo's own back.
    fs::copy(demo / "ResourcePackage", resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(resources / "HotUpdatePrefab.json", std::ios::trunc)
        << R"({"name":"HotUpdatePrefab","components":[{"type":"DemoGame","fields":{"framesBeforeQuit":)" << kGameFrames
        << "}}]}\n";

    Content content;
    content.cdnRoot = work / "cdn";
    const fs::path folder = content.cdnRoot / "debug" / "Android" / kAppVersion;
    fs::create_directories(folder);
    Run({builder.string(), "--package", "DefaultPackage", "--pipeline", "RawFileBuildPipeline", "--version",
         kPackageVersion, "--source", (demo / "DefaultPackage").string(), "--out", folder.string()});
    Run({builder.string(), "--package", "ResourcePackage", "--pipeline", "BuiltinBuildPipeline", "--version",
         kPackageVersion, "--source", resources.string(), "--out", folder.string(), "--encrypt", "HotUpdatePrefab.*"});

    // file_size throws for a file that does not exist, so each listed file is known to have been
    // built.
    auto add = [&](const std::string& name, ServedFile::Kind kind) {
        content.files.push_back({name, static_cast<std::int64_t>(fs::file_size(folder / name)), kind});
    };
    add(platform::assets::VersionFileName("DefaultPackage"), ServedFile::Kind::Version);
    // Keeps the manifests in kPackages order, which CacheProblems relies on. The order of `files`
    // matters as well: Plan::Make draws once per file, so another order gives a seed other faults.
    for (const auto& package : kPackages) {
        auto name = platform::assets::ManifestFileName(package, kPackageVersion);
        add(name, ServedFile::Kind::Manifest);
        content.manifests.push_back(
            platform::assets::PackageManifest::Parse(ReadAll(folder / name), package, kPackageVersion));
        for (const auto& file : content.manifests.back().Files) add(file.FileName, ServedFile::Kind::Package);
    }
    return content;
}

}  // namespace soak
