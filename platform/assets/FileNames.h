#pragma once
// Names of the files of a package folder (cache, built-in files, CDN). A name from a manifest
// becomes a path under a package folder, so it must be a single plain name.
#include <optional>
#include <string>
#include <string_view>

namespace platform::assets {

// nullopt when `name` is a plain file name; otherwise why it is refused (empty, absolute, a
// path separator, "..", a control character).
std::optional<std::string> CheckFileName(std::string_view name);

// "PackageManifest_<package>.version": the package's version text, nothing after it.
std::string VersionFileName(std::string_view package);
// "PackageManifest_<package>_<version>.json".
std::string ManifestFileName(std::string_view package, std::string_view version);

}  // namespace platform::assets
