// Calls posted to the driver from other threads: run on the driver's thread inside its wait,
// and the wait ends for them instead of running out its span.
#include "platform/http/TransferDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using platform::http::TransferDriver;

namespace {

TEST(TransferDriverTest, ACallPostedFromAnotherThreadRunsInsideTheWaitOnTheWaitingThreadAndEndsIt) {
    auto& driver = TransferDriver::Instance();
    auto waiting = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::atomic<bool> posted = false;
    std::thread poster([&] {
        driver.Post([&] { ranOn.push_back(std::this_thread::get_id()); });
        posted = true;
    });
    // A span far beyond anything the test may take: only the posted call ends the wait.
    constexpr auto kSpan = std::chrono::minutes(10);
    auto begin = std::chrono::steady_clock::now();
    while (ranOn.empty() && std::chrono::steady_clock::now() - begin < kSpan) driver.DriveFor(kSpan);
    poster.join();
    ASSERT_TRUE(posted);
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], waiting);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, kSpan);
    EXPECT_FALSE(driver.Perform()) << "a posted call runs once";
}

TEST(TransferDriverTest, APostedCallThatThrowsDoesNotKeepTheOthersFromRunning) {
    auto& driver = TransferDriver::Instance();
    int ran = 0;
    driver.Post([] { throw std::runtime_error("posted call failed"); });
    driver.Post([&] { ++ran; });
    EXPECT_THROW(driver.Perform(), std::runtime_error);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(driver.Perform());
}

}  // namespace
