#pragma once
// File-system helpers. Paths are UTF-8 texts (or std::filesystem paths); failures throw
// platform::fs::IOException (FileNotFoundException for a missing file) with the path in the
// message.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

enum class Bom { Without, With };

bool FileExists(const std::filesystem::path& path);
bool DirectoryExists(const std::filesystem::path& path);
// Creates the folder and any missing parents; an existing folder is fine.
void CreateDirectory(const std::filesystem::path& path);
// The regular files lying directly in `folder`, as full paths, sorted by name (so that the
// order does not depend on the file system). Throws when `folder` is not a folder.
std::vector<std::string> GetFiles(const std::filesystem::path& folder);
// `folder` + "/" + `name`, without doubling a separator that `folder` already ends with.
std::string Combine(std::string_view folder, std::string_view name);

std::int64_t FileLength(const std::filesystem::path& path);
// Removes a file; a missing one is fine.
void DeleteFile(const std::filesystem::path& path);

std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);
// The file's text, without a leading UTF-8 byte-order mark.
std::string ReadAllText(const std::filesystem::path& path);

void WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteAllText(const std::filesystem::path& path, std::string_view text, Bom bom = Bom::Without);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`:
// readers see the old content or the new one, never a part.
void WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteAtomicText(const std::filesystem::path& path, std::string_view text, Bom bom = Bom::Without);

}  // namespace platform::fs
