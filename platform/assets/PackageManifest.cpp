#include "platform/assets/PackageManifest.h"

#include "platform/assets/Crc32.h"
#include "platform/assets/FileNames.h"
#include "platform/errors/Exceptions.h"
#include "platform/json/ObjectReader.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace platform::assets {
namespace {

constexpr int kFormatVersion = 1;

[[noreturn]] void Fail(const std::string& message) { throw FormatException("Manifest: " + message); }

const char* KindText(FileKind kind) { return kind == FileKind::Bundle ? "bundle" : "raw"; }

using platform::json::MemberFault;
using platform::json::Need;

// Every member of the manifest is required: a manifest that is wrong anywhere is not used.
platform::json::ObjectReader Members(platform::json::RecordValue object, std::string where) {
    return platform::json::ObjectReader(object, [where](const MemberFault& fault) {
        const std::string name = "\"" + fault.member + "\"";
        switch (fault.kind) {
            case MemberFault::Kind::Missing: Fail(where + " has no " + name);
            case MemberFault::Kind::Repeated: Fail(where + ": " + name + " is named twice");
            case MemberFault::Kind::WrongType:
                if (fault.member == "FormatVersion") Fail("unknown format version");
                if (fault.member == "Files" || fault.member == "Assets") Fail(name + " is not an array");
                if (fault.expected == "an int64") Fail(where + ": " + name + " is not an integer");
                if (fault.expected == "a boolean") Fail(where + ": " + name + " is not true or false");
                Fail(where + ": " + name + " is not a text");
        }
    });
}

}  // namespace

void PackageManifest::Validate() {
    Index files, assets;
    Check(files, assets);
    _files = std::move(files);
    _assets = std::move(assets);
}

void PackageManifest::Check(Index& files, Index& assets) const {
    if (PackageName.empty()) Fail("no package name");
    if (PackageVersion.empty()) Fail("no package version");
    for (std::size_t i = 0; i < Files.size(); ++i) {
        const auto& file = Files[i];
        if (auto error = CheckFileName(file.FileName)) Fail(*error);
        if (file.FileSize < 0) Fail("file \"" + file.FileName + "\" has a negative size");
        if (!ParseCrc32Text(file.FileCRC32))
            Fail("file \"" + file.FileName + "\" has a bad CRC \"" + file.FileCRC32 + "\"");
        if (file.Encrypted && file.Kind != FileKind::Bundle)
            Fail("file \"" + file.FileName + "\" is encrypted but no bundle");
        if (file.Encrypted && !ParseCrc32Text(file.ContentCRC32))
            Fail("file \"" + file.FileName + "\" has a bad content CRC \"" + file.ContentCRC32 + "\"");
        if (!files.emplace(file.FileName, i).second) Fail("file \"" + file.FileName + "\" listed twice");
    }
    for (std::size_t i = 0; i < Assets.size(); ++i) {
        const auto& asset = Assets[i];
        if (asset.Location.empty()) Fail("an asset has an empty location");
        if (files.count(asset.FileName) == 0)
            Fail("asset \"" + asset.Location + "\" names the unlisted file \"" + asset.FileName + "\"");
        if (!assets.emplace(asset.Location, i).second) Fail("asset \"" + asset.Location + "\" listed twice");
    }
}

const ManifestFile* PackageManifest::FindFile(std::string_view fileName) const {
    auto found = _files.find(std::string(fileName));
    return found == _files.end() ? nullptr : &Files[found->second];
}

const ManifestAsset* PackageManifest::FindAsset(std::string_view location) const {
    auto found = _assets.find(std::string(location));
    return found == _assets.end() ? nullptr : &Assets[found->second];
}

const ManifestFile* PackageManifest::FileOfAsset(std::string_view location) const {
    const auto* asset = FindAsset(location);
    return asset ? FindFile(asset->FileName) : nullptr;
}

PackageManifest PackageManifest::Parse(std::string_view json, std::string_view expectedPackage,
                                       std::optional<std::string_view> expectedVersion) {
    platform::json::TextError error;
    auto parsed = platform::json::ParsedText::Parse(json, error);
    if (!parsed) Fail("not JSON (" + error.reason + " at " + std::to_string(error.offset) + ")");
    if (!parsed->Root().IsObject()) Fail("not a JSON object");
    auto doc = Members(parsed->Root(), "the manifest");
    const auto format = doc.Value("FormatVersion", Need::Required);
    if (format->AsInt32() != kFormatVersion) Fail("unknown format version");

    PackageManifest manifest;
    manifest.PackageName = *doc.Text("PackageName", Need::Required);
    if (manifest.PackageName != expectedPackage)
        Fail("manifest of package \"" + manifest.PackageName + "\", expected \"" + std::string(expectedPackage) + "\"");
    manifest.PackageVersion = *doc.Text("PackageVersion", Need::Required);
    if (expectedVersion && manifest.PackageVersion != *expectedVersion)
        Fail("manifest of version \"" + manifest.PackageVersion + "\", expected \"" + std::string(*expectedVersion) +
             "\"");
    manifest.BuildPipeline = *doc.Text("BuildPipeline", Need::Required);

    const auto files = *doc.Array("Files", Need::Required);
    for (std::size_t i = 0; i < files.Size(); ++i) {
        const auto itemValue = files.Element(i);
        std::string where = "file " + std::to_string(i);
        if (!itemValue.IsObject()) Fail(where + " is not an object");
        auto item = Members(itemValue, where);
        ManifestFile file;
        file.FileName = *item.Text("FileName", Need::Required);
        file.FileSize = *item.Int64("FileSize", Need::Required);
        file.FileCRC32 = *item.Text("FileCRC32", Need::Required);
        std::string kind = *item.Text("Kind", Need::Required);
        if (kind == "raw")
            file.Kind = FileKind::Raw;
        else if (kind == "bundle")
            file.Kind = FileKind::Bundle;
        else
            Fail(where + ": unknown kind \"" + kind + "\"");
        file.Encrypted = *item.Bool("Encrypted", Need::Required);
        if (file.Encrypted) file.ContentCRC32 = *item.Text("ContentCRC32", Need::Required);
        manifest.Files.push_back(std::move(file));
    }
    const auto assets = *doc.Array("Assets", Need::Required);
    for (std::size_t i = 0; i < assets.Size(); ++i) {
        const auto itemValue = assets.Element(i);
        std::string where = "asset " + std::to_string(i);
        if (!itemValue.IsObject()) Fail(where + " is not an object");
        auto item = Members(itemValue, where);
        std::string location = *item.Text("Location", Need::Required);
        manifest.Assets.push_back(ManifestAsset{std::move(location), *item.Text("FileName", Need::Required)});
    }
    manifest.Validate();
    return manifest;
}

std::string PackageManifest::ToJson() const {
    Index files, assets;
    Check(files, assets);
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    auto text = [&](const char* key, const std::string& value) {
        writer.Key(key);
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    writer.StartObject();
    writer.Key("FormatVersion");
    writer.Int(kFormatVersion);
    text("PackageName", PackageName);
    text("PackageVersion", PackageVersion);
    text("BuildPipeline", BuildPipeline);
    writer.Key("Files");
    writer.StartArray();
    for (const auto& file : Files) {
        writer.StartObject();
        text("FileName", file.FileName);
        writer.Key("FileSize");
        writer.Int64(file.FileSize);
        text("FileCRC32", file.FileCRC32);
        text("Kind", KindText(file.Kind));
        writer.Key("Encrypted");
        writer.Bool(file.Encrypted);
        if (file.Encrypted) text("ContentCRC32", file.ContentCRC32);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("Assets");
    writer.StartArray();
    for (const auto& asset : Assets) {
        writer.StartObject();
        text("Location", asset.Location);
        text("FileName", asset.FileName);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace platform::assets
