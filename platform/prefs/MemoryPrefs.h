/*
 * Keeps preferences in a map for the life of the object, with the same answers as a file store: an
 * absent key reads as the empty text and deleting it does nothing.
 */
#pragma once
// Preferences held in memory only (tests).
#include <map>

#include "platform/prefs/Prefs.h"

namespace platform::prefs {

class MemoryPrefs final : public Prefs {
public:
    std::string GetString(std::string_view key) const override {
        auto it = _values.find(key);
        return it == _values.end() ? std::string() : it->second;
    }
    void SetString(std::string_view key, std::string_view value) override {
        _values.insert_or_assign(std::string(key), std::string(value));
    }
    bool HasKey(std::string_view key) const override { return _values.find(key) != _values.end(); }
    void DeleteKey(std::string_view key) override {
        if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
    }

private:
    // std::less<> lets find take a string_view without building a std::string for it.
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace platform::prefs
