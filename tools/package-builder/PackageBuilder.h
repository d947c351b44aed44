#pragma once
// Builds one package folder from a source folder: the package files, the manifest of the
// version and the version file; optionally adds the files to a built-in file manifest.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace packagebuilder {

struct BuildSettings {
    std::string package;
    std::string pipeline;  // RawFileBuildPipeline | BuiltinBuildPipeline
    std::string version;
    std::filesystem::path source;
    std::filesystem::path out;
    std::vector<std::string> encryptPatterns;  // globs on source file names (builtin pipeline)
    std::optional<std::filesystem::path> builtinManifest;
    std::uint8_t key = 0;
};

struct BuildSummary {
    std::size_t files = 0;
    std::size_t encrypted = 0;
    std::filesystem::path manifest;
};

// Throws std::exception with a message for the user on any error.
BuildSummary Build(const BuildSettings& settings);

}  // namespace packagebuilder
