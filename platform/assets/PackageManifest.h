#pragma once
// The manifest of one package version: every package file and every asset location. Its JSON
// form is described in platform/assets/README.md. Reading checks everything a cache relies on:
// a manifest that passes names only plain file names, each once, with sizes and CRC texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::assets {

enum class FileKind { Raw, Bundle };

struct ManifestFile {
    std::string FileName;
    std::int64_t FileSize = 0;
    std::string FileCRC32;  // of the file as stored (scrambled, when encrypted)
    FileKind Kind = FileKind::Raw;
    bool Encrypted = false;    // bundles only
    std::string ContentCRC32;  // encrypted bundles: of the plain content

    // The CRC that the bundle loader checks: of the plain content.
    const std::string& ContentCrcText() const { return Encrypted ? ContentCRC32 : FileCRC32; }
};

struct ManifestAsset {
    std::string Location;
    std::string FileName;
};

class PackageManifest {
public:
    std::string PackageName;
    std::string PackageVersion;
    std::string BuildPipeline;
    std::vector<ManifestFile> Files;
    std::vector<ManifestAsset> Assets;

    // Throws FormatException (message starting "Manifest: ") when the manifest is not sound;
    // builds the index of the lookups below. A manifest that is shared is const: its index
    // is built once, where it is read or built, and never changes after.
    void Validate();
    // Valid after Validate or Parse.
    const ManifestFile* FindFile(std::string_view fileName) const;
    const ManifestAsset* FindAsset(std::string_view location) const;
    // The file that holds the asset at `location`.
    const ManifestFile* FileOfAsset(std::string_view location) const;

    // Reads and validates; throws FormatException for bad JSON, a bad member, a manifest of
    // another package than `expectedPackage`, or of another version than `expectedVersion`.
    static PackageManifest Parse(std::string_view json, std::string_view expectedPackage,
                                 std::optional<std::string_view> expectedVersion = std::nullopt);
    // Validates, then writes the JSON form.
    std::string ToJson() const;

private:
    using Index = std::unordered_map<std::string, std::size_t>;
    // The checks of Validate, filling the given index.
    void Check(Index& files, Index& assets) const;

    Index _files;
    Index _assets;
};

}  // namespace platform::assets
