// The gate of the launcher's log is process-wide and taken once, so each order of "first log"
// and "set the flag" has a test binary of its own. Here the log is used first, as Boot does.
#include <gtest/gtest.h>

#include "Scripts/AOT/Utils/AppConfig.h"
#include "Scripts/AOT/Utils/DebugLogUtils.h"
#include "platform/console/Console.h"

using platform::console::ConsoleCapture;

using AOT::Utils::AppConfig;
using AOT::Utils::DebugLogUtils;
using platform::console::ConsoleCapture;

namespace {

TEST(DebugLogGate, FirstUseBeforeTheFlagKeepsEveryFormSilent) {
    ConsoleCapture console;
    AppConfig::SetDebug(false);
    DebugLogUtils::Log("releasePackage default is True");
    EXPECT_FALSE(DebugLogUtils::isDebugMode());

    AppConfig::SetDebug(true);
    EXPECT_TRUE(AppConfig::isDebug());
    EXPECT_FALSE(DebugLogUtils::isDebugMode());
    DebugLogUtils::Log("info");
    DebugLogUtils::LogWarning("warning");
    DebugLogUtils::LogError("error");  // errors are gated like the rest
    DebugLogUtils::Log(42);
    DebugLogUtils::LogWarning(1.5);
    DebugLogUtils::LogError(std::string("text object"));
    EXPECT_TRUE(console.Entries().empty());
}

TEST(DebugLogGate, OnlyADirectWriteOpensIt) {
    AppConfig::SetDebug(false);
    DebugLogUtils::LogError("first use");
    ConsoleCapture console;
    DebugLogUtils::isDebugMode() = true;
    DebugLogUtils::LogError("now open");
    DebugLogUtils::isDebugMode() = false;
    DebugLogUtils::LogError("closed again");
    EXPECT_EQ(console.Messages(), std::vector<std::string>{"now open"});
}

}  // namespace
