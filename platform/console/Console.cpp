#include "platform/console/Console.h"

#include <cstdio>
#include <mutex>

namespace platform::console {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Console::Sink& CurrentSink() {
    static Console::Sink sink;
    return sink;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Console::Write(LogLevel level, std::string_view message) {
    // The bundle loader may log from its own thread; a sink sees one entry at a time.
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

Console::Sink Console::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

ConsoleCapture::ConsoleCapture() {
    _previous = Console::SetSink([this](LogLevel level, std::string_view message) {
        _entries.push_back({level, std::string(message)});
    });
}

ConsoleCapture::~ConsoleCapture() { Console::SetSink(std::move(_previous)); }

std::vector<std::string> ConsoleCapture::Messages() const {
    std::vector<std::string> out;
    for (const auto& e : _entries) out.push_back(e.message);
    return out;
}

std::vector<std::string> ConsoleCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool ConsoleCapture::Contains(std::string_view message) const {
    for (const auto& e : _entries)
        if (e.message == message) return true;
    return false;
}

}  // namespace platform::console
