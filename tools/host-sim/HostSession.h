#pragma once
// What the host stand-in answers: the remote version, the base information, and its replies
// to found files (confirm) and to failures (retry), as a native host would.
#include <functional>
#include <string>
#include <vector>

namespace hostsim {

enum class Confirm { Auto, Ask, Never };

struct HostSettings {
    std::string appVersion = "1.0.0";
    bool release = false;
    std::string packageVersion;
    std::string predownloadDir;
    Confirm confirm = Confirm::Auto;
    std::string object = "Boot";
};

class HostSession {
public:
    // Asks a yes-or-no question (on the terminal); true for yes.
    using Asker = std::function<bool(const std::string& question)>;

    HostSession(HostSettings settings, Asker ask);

    // The envelopes (PatchNativeToUnityData JSON) that answer one envelope of the launcher;
    // `error` is set when the envelope cannot be read.
    std::vector<std::string> Answer(const std::string& envelope, std::string& error);

    const HostSettings& Settings() const { return _settings; }

private:
    bool Agree(const std::string& question);

    HostSettings _settings;
    Asker _ask;
};

}  // namespace hostsim
