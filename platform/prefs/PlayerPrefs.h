#pragma once
// The player's preference store, as the game code calls it. By default a FilePrefs on
// Application::persistentDataPath + "/" + kFileName, opened at first use (and again when
// that path has changed); tests may install another store.
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/Prefs.h"

namespace platform::prefs {

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "PlayerPrefs.json";

    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // Replaces the store; an empty pointer returns to the file under persistent data.
    static void SetStore(std::shared_ptr<Prefs> store);
};

}  // namespace platform::prefs
