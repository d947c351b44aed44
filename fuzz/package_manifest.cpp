// What a CDN serves for a package: the version file's text, then the manifest of that version.
// Input: the version text, a line feed, the manifest text. The version names the manifest file;
// a manifest that passes is sound (every asset's file listed) and writes a text that reads back
// the same.
#include <string>

#include "FuzzSupport.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/PackageManifest.h"

namespace {

using platform::assets::PackageManifest;

constexpr std::string_view kPackage = "DefaultPackage";

void CheckSound(const PackageManifest& manifest) {
    for (const auto& file : manifest.Files) {
        fuzz::Check(manifest.FindFile(file.FileName) != nullptr, "a listed file is not found");
        fuzz::Check(!platform::assets::CheckFileName(file.FileName), "a manifest names a file that is no plain name");
    }
    for (const auto& asset : manifest.Assets)
        fuzz::Check(manifest.FileOfAsset(asset.Location) != nullptr, "an asset without its file");
    std::string written;
    try {
        written = manifest.ToJson();
        fuzz::Check(PackageManifest::Parse(written, kPackage, manifest.PackageVersion).ToJson() == written,
                    "a manifest changes on its way through its text");
    } catch (const platform::Exception& e) {
        fuzz::Finding(std::string("a manifest that was read cannot be written and read again: ") + e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    std::string_view text = fuzz::Text(data, size);
    const auto end = text.find('\n');
    const std::string_view version = end == std::string_view::npos ? text : text.substr(0, end);
    const std::string_view json = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    (void)platform::assets::CheckFileName(platform::assets::VersionFileName(kPackage));
    (void)platform::assets::CheckFileName(platform::assets::ManifestFileName(kPackage, version));

    fuzz::Expect([&] { CheckSound(PackageManifest::Parse(json, kPackage, version)); });
    fuzz::Expect([&] { CheckSound(PackageManifest::Parse(json, kPackage)); });
    return 0;
}
