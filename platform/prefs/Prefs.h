#pragma once
// The preference store: texts by key that outlive a run. An interface so that tests can
// use MemoryPrefs; FilePrefs is the real one.
#include <string>
#include <string_view>

namespace platform::prefs {

class Prefs {
public:
    virtual ~Prefs() = default;
    // The stored text, or the empty text when the key is absent.
    virtual std::string GetString(std::string_view key) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

}  // namespace platform::prefs
