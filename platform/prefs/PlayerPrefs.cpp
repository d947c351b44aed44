/*
 * Sends each static call to the store that is current at that moment: the installed one if there
 * is one, otherwise a file store opened on demand.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/prefs/FilePrefs.h"

namespace platform::prefs {
namespace {

struct Store {
    std::shared_ptr<Prefs> installed;
    std::shared_ptr<FilePrefs> file;
};

Store& S() {
    static Store store;
    return store;
}

// The reference holds until the next SetStore or change of path, so callers use it at once and do
// not keep it.
Prefs& Current() {
    auto& s = S();
    if (s.installed) return *s.installed;
    auto path = std::filesystem::path(platform::engine::Application::persistentDataPath) / PlayerPrefs::kFileName;
    if (!s.file || s.file->file() != path) s.file = std::make_shared<FilePrefs>(path);
    return *s.file;
}

}  // namespace

std::string PlayerPrefs::GetString(std::string_view key) { return Current().GetString(key); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }

void PlayerPrefs::SetStore(std::shared_ptr<Prefs> store) {
    S().installed = std::move(store);
    // Dropping the file store makes its next use read the file again from disk.
    S().file.reset();
}

}  // namespace platform::prefs
