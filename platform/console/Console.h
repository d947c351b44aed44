#pragma once
// The console log: three levels, one entry per call. By default entries go to
// standard error; a sink can take them instead (the executables and the tests do).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::console {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Console {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message) { Write(LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink and returns the one it replaced; an empty sink restores standard error.
    static Sink SetSink(Sink sink);
};

// Collects every console entry while it lives (tests), and restores the previous sink after.
class ConsoleCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
        bool operator==(const Entry&) const = default;
    };

    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<Entry>& Entries() const { return _entries; }
    std::vector<std::string> Messages() const;
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(std::string_view message) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
    Console::Sink _previous;
};

}  // namespace platform::console
