#pragma once
// What every start is judged by, read from the launcher's console and from its cache.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/soak/Content.h"

namespace soak {

// The first sanitizer report on the console: its headline and first frames; nullopt if none.
std::optional<std::string> SanitizerReport(const std::string& console);
// The game's hand-over lines on the console.
int HandOvers(const std::string& console);
// What is wrong with the cache below `persistent`: a file under a final name that its manifest
// does not list or that differs from it in size or CRC32, and with `complete`, a file missing.
std::vector<std::string> CacheProblems(const std::filesystem::path& persistent, const Content& content, bool complete);

}  // namespace soak
