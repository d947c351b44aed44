#pragma once
// The built-in file manifest: the data resource "BuildinFileManifest" (a JSON file among the
// built-in resources) listing every package file shipped inside the application, in the form
//   {"BuildinFiles":[{"PackageName":"...","FileName":"...","FileCRC32":"..."}]}
// The package builder adds a package's files to it; the launcher reads it.
#include <string>
#include <string_view>
#include <vector>

namespace platform::assets {

struct BuiltinFileEntry {
    std::string PackageName;
    std::string FileName;
    std::string FileCRC32;
    bool operator==(const BuiltinFileEntry&) const = default;
};

// Throws FormatException for text that is not of that form.
std::vector<BuiltinFileEntry> ReadBuiltinFileManifest(std::string_view json);
std::string WriteBuiltinFileManifest(const std::vector<BuiltinFileEntry>& entries);
// Replaces every entry of `package` with `files` (a rebuilt package ships exactly these).
void ReplacePackageEntries(std::vector<BuiltinFileEntry>& entries, std::string_view package,
                           const std::vector<BuiltinFileEntry>& files);

}  // namespace platform::assets
