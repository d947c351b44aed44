#include "Scripts/AOT/Utils/DebugLogUtils.h"

#include "Scripts/AOT/Utils/AppConfig.h"

namespace AOT::Utils {

bool& DebugLogUtils::isDebugMode() {
    // Initialised at the first call: the flag's value at the class's first use.
    static bool gate = AppConfig::isDebug();
    return gate;
}

void DebugLogUtils::Log(std::string_view message) {
    if (isDebugMode()) platform::console::Console::Log(message);
}

void DebugLogUtils::LogWarning(std::string_view message) {
    if (isDebugMode()) platform::console::Console::LogWarning(message);
}

void DebugLogUtils::LogError(std::string_view message) {
    if (isDebugMode()) platform::console::Console::LogError(message);
}

}  // namespace AOT::Utils
