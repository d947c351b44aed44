#pragma once
// Preferences in one JSON file (an object of texts by key). Every change rewrites the file
// atomically: a temporary file beside it is written, flushed to disk and renamed over it,
// so a crash leaves the old file or the new one, never a torn one. A file that cannot be
// read as such an object counts as empty, with a console warning.
#include <filesystem>
#include <map>

#include "platform/prefs/Prefs.h"

namespace platform::prefs {

class FilePrefs final : public Prefs {
public:
    explicit FilePrefs(std::filesystem::path file);

    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;

    const std::filesystem::path& file() const { return _file; }

private:
    void Load();
    // False, with a console error, when the file could not be written; the values stay in memory.
    bool Save() const;

    std::filesystem::path _file;
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace platform::prefs
