#include "platform/assets/PackageManifest.h"

#include "platform/assets/Crc32.h"
#include "platform/assets/FileNames.h"
#include "platform/errors/Exceptions.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace platform::assets {
namespace {

constexpr int kFormatVersion = 1;

[[noreturn]] void Fail(const std::string& message) { throw FormatException("Manifest: " + message); }

const char* KindText(FileKind kind) { return kind == FileKind::Bundle ? "bundle" : "raw"; }

const rapidjson::Value& Member(const rapidjson::Value& object, const char* name, const std::string& where) {
    auto found = object.FindMember(name);
    if (found == object.MemberEnd()) Fail(where + " has no \"" + name + "\"");
    return found->value;
}

std::string Text(const rapidjson::Value& object, const char* name, const std::string& where) {
    const auto& value = Member(object, name, where);
    if (!value.IsString()) Fail(where + ": \"" + name + "\" is not a text");
    return std::string(value.GetString(), value.GetStringLength());
}

}  // namespace

void PackageManifest::Validate() const {
    if (PackageName.empty()) Fail("no package name");
    if (PackageVersion.empty()) Fail("no package version");
    _files.clear();
    _assets.clear();
    for (std::size_t i = 0; i < Files.size(); ++i) {
        const auto& file = Files[i];
        if (auto error = CheckFileName(file.FileName)) Fail(*error);
        if (file.FileSize < 0) Fail("file \"" + file.FileName + "\" has a negative size");
        if (!ParseCrc32Text(file.FileCRC32)) Fail("file \"" + file.FileName + "\" has a bad CRC \"" + file.FileCRC32 + "\"");
        if (file.Encrypted && file.Kind != FileKind::Bundle) Fail("file \"" + file.FileName + "\" is encrypted but no bundle");
        if (file.Encrypted && !ParseCrc32Text(file.ContentCRC32))
            Fail("file \"" + file.FileName + "\" has a bad content CRC \"" + file.ContentCRC32 + "\"");
        if (!_files.emplace(file.FileName, i).second) Fail("file \"" + file.FileName + "\" listed twice");
    }
    for (std::size_t i = 0; i < Assets.size(); ++i) {
        const auto& asset = Assets[i];
        if (asset.Location.empty()) Fail("an asset has an empty location");
        if (_files.count(asset.FileName) == 0)
            Fail("asset \"" + asset.Location + "\" names the unlisted file \"" + asset.FileName + "\"");
        if (!_assets.emplace(asset.Location, i).second) Fail("asset \"" + asset.Location + "\" listed twice");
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
    rapidjson::Document doc;
    // Iterative: a manifest comes from the CDN, and deep nesting must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError())
        Fail(std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + " at " +
             std::to_string(doc.GetErrorOffset()) + ")");
    if (!doc.IsObject()) Fail("not a JSON object");
    const auto& format = Member(doc, "FormatVersion", "the manifest");
    if (!format.IsInt() || format.GetInt() != kFormatVersion) Fail("unknown format version");

    PackageManifest manifest;
    manifest.PackageName = Text(doc, "PackageName", "the manifest");
    if (manifest.PackageName != expectedPackage)
        Fail("manifest of package \"" + manifest.PackageName + "\", expected \"" + std::string(expectedPackage) + "\"");
    manifest.PackageVersion = Text(doc, "PackageVersion", "the manifest");
    if (expectedVersion && manifest.PackageVersion != *expectedVersion)
        Fail("manifest of version \"" + manifest.PackageVersion + "\", expected \"" + std::string(*expectedVersion) + "\"");
    manifest.BuildPipeline = Text(doc, "BuildPipeline", "the manifest");

    const auto& files = Member(doc, "Files", "the manifest");
    if (!files.IsArray()) Fail("\"Files\" is not an array");
    for (rapidjson::SizeType i = 0; i < files.Size(); ++i) {
        const auto& item = files[i];
        std::string where = "file " + std::to_string(i);
        if (!item.IsObject()) Fail(where + " is not an object");
        ManifestFile file;
        file.FileName = Text(item, "FileName", where);
        const auto& size = Member(item, "FileSize", where);
        if (!size.IsInt64()) Fail(where + ": \"FileSize\" is not an integer");
        file.FileSize = size.GetInt64();
        file.FileCRC32 = Text(item, "FileCRC32", where);
        std::string kind = Text(item, "Kind", where);
        if (kind == "raw") file.Kind = FileKind::Raw;
        else if (kind == "bundle") file.Kind = FileKind::Bundle;
        else Fail(where + ": unknown kind \"" + kind + "\"");
        const auto& encrypted = Member(item, "Encrypted", where);
        if (!encrypted.IsBool()) Fail(where + ": \"Encrypted\" is not true or false");
        file.Encrypted = encrypted.GetBool();
        if (file.Encrypted) file.ContentCRC32 = Text(item, "ContentCRC32", where);
        manifest.Files.push_back(std::move(file));
    }
    const auto& assets = Member(doc, "Assets", "the manifest");
    if (!assets.IsArray()) Fail("\"Assets\" is not an array");
    for (rapidjson::SizeType i = 0; i < assets.Size(); ++i) {
        const auto& item = assets[i];
        std::string where = "asset " + std::to_string(i);
        if (!item.IsObject()) Fail(where + " is not an object");
        manifest.Assets.push_back(ManifestAsset{Text(item, "Location", where), Text(item, "FileName", where)});
    }
    manifest.Validate();
    return manifest;
}

std::string PackageManifest::ToJson() const {
    Validate();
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
