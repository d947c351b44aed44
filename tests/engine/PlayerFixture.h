#pragma once
// A fresh player on a fake clock for each test, with the console captured.
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/FakeClock.h"
#include "platform/engine/Player.h"

namespace platform::engine::testing {

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override { Player::Reset(); }
    void TearDown() override { Player::Reset(); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Player::RunFrame();
    }

    FakeClockScope fake;
    ConsoleCapture console;
};

}  // namespace platform::engine::testing
