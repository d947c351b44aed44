#include "PackageBuilder.h"

#include "platform/assets/BuiltinFileManifest.h"
#include "platform/assets/Crc32.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/PackageManifest.h"
#include "platform/bundle/BundleWriter.h"
#include "platform/bundle/Scramble.h"

#include <fnmatch.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace platform::assets;

namespace packagebuilder {
namespace {

constexpr const char* kRawPipeline = "RawFileBuildPipeline";
constexpr const char* kBuiltinPipeline = "BuiltinBuildPipeline";

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot read it: " + std::strerror(errno));
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) throw std::runtime_error(path.string() + ": cannot write it");
}

void CheckName(const std::string& what, const std::string& name) {
    if (auto error = CheckFileName(name)) throw std::runtime_error(what + ": " + *error);
}

bool Matches(const std::vector<std::string>& patterns, const std::string& name) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return fnmatch(pattern.c_str(), name.c_str(), 0) == 0; });
}

}  // namespace

BuildSummary Build(const BuildSettings& settings) {
    const bool builtin = settings.pipeline == kBuiltinPipeline;
    if (!builtin && settings.pipeline != kRawPipeline)
        throw std::runtime_error("unknown pipeline \"" + settings.pipeline + "\" (" + kRawPipeline + " or " +
                                 kBuiltinPipeline + ")");
    if (!builtin && !settings.encryptPatterns.empty())
        throw std::runtime_error("--encrypt applies to the builtin pipeline only");
    CheckName("package", settings.package);
    CheckName("version", settings.version);
    CheckName("version file", VersionFileName(settings.package));
    CheckName("manifest", ManifestFileName(settings.package, settings.version));
    if (!fs::is_directory(settings.source))
        throw std::runtime_error(settings.source.string() + ": no such source folder");

    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(settings.source))
        if (entry.is_regular_file()) sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());

    // The built-in manifest is read before anything is written, so that a bad one leaves
    // the package folder as it was.
    std::vector<BuiltinFileEntry> builtinEntries;
    if (settings.builtinManifest && fs::exists(*settings.builtinManifest)) {
        const std::string name = settings.builtinManifest->string();
        if (fs::is_directory(*settings.builtinManifest))
            throw std::runtime_error(name + ": cannot read it: it is a folder");
        auto bytes = ReadBytes(*settings.builtinManifest);
        try {
            builtinEntries = ReadBuiltinFileManifest(std::string(bytes.begin(), bytes.end()));
        } catch (const std::exception& e) {
            throw std::runtime_error(name + ": " + e.what());
        }
    }

    // Refuse clashing locations before anything is written.
    std::set<std::string> locations;
    for (const auto& source : sources) {
        std::string location = builtin ? source.stem().string() : source.filename().string();
        if (!locations.insert(location).second)
            throw std::runtime_error("two source files give the location \"" + location + "\"");
    }

    std::error_code made;
    fs::create_directories(settings.out, made);
    if (made) throw std::runtime_error(settings.out.string() + ": cannot make the package folder: " + made.message());
    PackageManifest manifest;
    manifest.PackageName = settings.package;
    manifest.PackageVersion = settings.version;
    manifest.BuildPipeline = settings.pipeline;
    BuildSummary summary;

    for (const auto& source : sources) {
        std::string sourceName = source.filename().string();
        CheckName("source file", sourceName);
        std::vector<std::uint8_t> plain = ReadBytes(source);
        ManifestFile file;
        std::string location;
        std::vector<std::uint8_t> stored;
        if (builtin) {
            location = source.stem().string();
            platform::bundle::BundleWriter writer;
            writer.Add(location, std::move(plain));
            stored = writer.ToBytes();
            file.Kind = FileKind::Bundle;
            if (Matches(settings.encryptPatterns, sourceName)) {
                file.Encrypted = true;
                file.ContentCRC32 = Crc32Text(Crc32(stored.data(), stored.size()));
                platform::bundle::XorBytes(stored.data(), stored.size(), settings.key);
                ++summary.encrypted;
            }
        } else {
            location = sourceName;
            stored = std::move(plain);
            file.Kind = FileKind::Raw;
        }
        file.FileCRC32 = Crc32Text(Crc32(stored.data(), stored.size()));
        file.FileSize = static_cast<std::int64_t>(stored.size());
        // Both packages and all versions share one CDN folder: package and content name the file.
        file.FileName = settings.package + "_" + (builtin ? location : sourceName) + "_" + file.FileCRC32 +
                        (builtin ? ".bundle" : ".rawfile");
        CheckName("package file", file.FileName);
        WriteBytes(settings.out / file.FileName, stored.data(), stored.size());
        manifest.Assets.push_back({location, file.FileName});
        manifest.Files.push_back(std::move(file));
    }

    std::string json = manifest.ToJson();
    summary.manifest = settings.out / ManifestFileName(settings.package, settings.version);
    WriteBytes(summary.manifest, json.data(), json.size());
    WriteBytes(settings.out / VersionFileName(settings.package), settings.version.data(), settings.version.size());
    summary.files = manifest.Files.size();

    if (settings.builtinManifest) {
        std::vector<BuiltinFileEntry> entries = std::move(builtinEntries);
        if (settings.builtinManifest->has_parent_path()) fs::create_directories(settings.builtinManifest->parent_path());
        std::vector<BuiltinFileEntry> files;
        for (const auto& file : manifest.Files) files.push_back({settings.package, file.FileName, file.FileCRC32});
        ReplacePackageEntries(entries, settings.package, files);
        std::string text = WriteBuiltinFileManifest(entries);
        WriteBytes(*settings.builtinManifest, text.data(), text.size());
    }
    return summary;
}

}  // namespace packagebuilder
