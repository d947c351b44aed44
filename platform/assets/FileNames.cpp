/*
 * Builds the names of version and manifest files and refuses names that could lead out of a
 * package folder.
 */
#include "platform/assets/FileNames.h"

namespace platform::assets {

std::optional<std::string> CheckFileName(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted.append(1, '"').append(name).append(1, '"');
    if (name.empty()) return "File name is empty";
    if (name.front() == '/') return "File name " + quoted + " is absolute";
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return "File name " + quoted + " holds a path separator";
    // Two dots are refused anywhere in the name, so "1..2" fails as well as "..".
    if (name.find("..") != std::string_view::npos || name == ".") return "File name " + quoted + " holds \"..\"";
    // Read as unsigned, bytes from 0x80 up (UTF-8 text) pass; as negative values they would count
    // as below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return "File name " + quoted + " holds a control character";
    return std::nullopt;
}

std::string VersionFileName(std::string_view package) { return "PackageManifest_" + std::string(package) + ".version"; }

// Package "Main" with version "1.2" gives "PackageManifest_Main_1.2.json".
std::string ManifestFileName(std::string_view package, std::string_view version) {
    return "PackageManifest_" + std::string(package) + "_" + std::string(version) + ".json";
}

}  // namespace platform::assets
