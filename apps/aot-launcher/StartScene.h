#pragma once
// The start scene of the launcher: a JSON file naming the scene object that carries Boot,
// the settings stored with Boot, and whether the in-game debug console is in the scene:
//
//   {"objectName": "Boot",
//    "Boot": {"PlayMode": 2, "releasePackage": false, "appVersion": "1.0.0",
//             "hostServerIP": "http://127.0.0.1:8080", "backupHostServerIP": "http://127.0.0.1:8081"},
//    "debugConsole": true}
//
// Every member is optional; a missing setting keeps Boot's default, one of another kind (null
// included) or named twice is an error. PlayMode takes any 32-bit integer. Members the
// launcher does not know are reported and ignored.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

struct StartScene {
    std::string objectName = "Boot";
    std::optional<std::string> hostServerIP;
    std::optional<std::string> backupHostServerIP;
    std::optional<std::string> appVersion;
    std::optional<bool> releasePackage;
    std::optional<std::int32_t> PlayMode;
    bool debugConsole = false;
    // Members that were ignored, as "Boot.name" or "name".
    std::vector<std::string> unknownMembers;

    // Throws platform::FormatException saying what is wrong (and where).
    static StartScene Parse(std::string_view json);
    // Throws platform::FormatException (also for a file that cannot be read).
    static StartScene Load(const std::filesystem::path& file);

    // Builds the scene: the Boot object with its stored settings (applied right after
    // construction, before Boot is created in the scene), and the debug console's object
    // when the scene has one.
    void Instantiate() const;
};

}  // namespace launcher
