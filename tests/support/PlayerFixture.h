#pragma once
// A fresh player on a fake clock for each test, with the console captured. The services come
// from a context built in SetUp and ended in TearDown (or with the fixture); a derived fixture
// names the fakes and services it needs in ContextSettings.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/console/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/FakeClock.h"
#include "platform/engine/Player.h"
#include "platform/services/Context.h"

using platform::console::ConsoleCapture;

namespace platform::engine::testing {

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override { context.emplace(ContextSettings()); }
    void TearDown() override { context.reset(); }

    virtual services::Settings ContextSettings() {
        services::Settings settings;
        settings.clock = fakeClock;
        return settings;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Player::RunFrame();
    }

    std::shared_ptr<FakeClock> fakeClock = std::make_shared<FakeClock>();
    ConsoleCapture console;
    std::optional<services::Context> context;
};

}  // namespace platform::engine::testing
