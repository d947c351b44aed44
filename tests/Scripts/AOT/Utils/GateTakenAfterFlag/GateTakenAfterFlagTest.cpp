// The gate of the launcher's log is process-wide and taken once, so each order of "first log"
// and "set the flag" has a test binary of its own. Here the flag is set before the first use.
#include <gtest/gtest.h>

#include <ostream>

#include "Scripts/AOT/Utils/AppConfig.h"
#include "Scripts/AOT/Utils/DebugLogUtils.h"
#include "platform/console/Console.h"

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

using AOT::Utils::AppConfig;
using AOT::Utils::DebugLogUtils;
using platform::console::ConsoleCapture;
using platform::console::LogLevel;

namespace {

struct Point {
    int x, y;
    friend std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << "," << p.y << ")"; }
};

TEST(DebugLogGate, FlagSetBeforeFirstUseOpensEveryFormForGood) {
    AppConfig::SetDebug(true);
    ConsoleCapture console;
    DebugLogUtils::Log("info 信息");
    AppConfig::SetDebug(false);  // too late for the gate
    EXPECT_TRUE(DebugLogUtils::isDebugMode());
    DebugLogUtils::LogWarning("warning");
    DebugLogUtils::LogError("error");
    DebugLogUtils::Log(42);
    DebugLogUtils::LogWarning(Point{1, 2});
    DebugLogUtils::LogError(std::string("text object"));
    using Entry = ConsoleCapture::Entry;
    EXPECT_EQ(console.Entries(), (std::vector<Entry>{{LogLevel::Info, "info 信息"},
                                                     {LogLevel::Warning, "warning"},
                                                     {LogLevel::Error, "error"},
                                                     {LogLevel::Info, "42"},
                                                     {LogLevel::Warning, "(1,2)"},
                                                     {LogLevel::Error, "text object"}}));
}

}  // namespace
