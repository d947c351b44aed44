// A node's work belongs to its visit: what it started ends when the machine leaves it or when
// the node goes with its machine, whatever the node's own exit hook does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/fsm/Machine.h"
#include "tests/support/PlayerFixture.h"

using platform::engine::Routine;
using platform::fsm::Machine;

// Starts a routine that counts frames, and hands out a callback of its visit.
class WorkingNode final : public platform::fsm::Node {
public:
    void OnCreate(Machine& machine) override { _machine = &machine; }
    void OnEnter() override {
        ++entries;
        StartRoutine(Count());
        callback = WhileCurrent([this] { ++calls; });
    }
    void OnUpdate() override {}
    void OnExit() override {}

    Routine Count() {
        for (;;) {
            co_await platform::engine::NextFrame{};
            ++frames;
        }
    }

    int entries = 0;
    int frames = 0;
    int calls = 0;
    std::function<void()> callback;

private:
    Machine* _machine = nullptr;
};

class IdleNode final : public platform::fsm::Node {
public:
    void OnCreate(Machine&) override {}
    void OnEnter() override {}
    void OnUpdate() override {}
    void OnExit() override {}
};

// Leaves itself from its own routine, then goes on to its next suspension.
class LeavingNode final : public platform::fsm::Node {
public:
    void OnCreate(Machine& machine) override { _machine = &machine; }
    void OnEnter() override { StartRoutine(Leave()); }
    void OnUpdate() override {}
    void OnExit() override {}

    Routine Leave() {
        co_await platform::engine::NextFrame{};
        _machine->ChangeState<IdleNode>();
        ++afterLeaving;
        co_await platform::engine::NextFrame{};
        ++resumedLater;
    }
    int afterLeaving = 0;
    int resumedLater = 0;

private:
    Machine* _machine = nullptr;
};

class NodeVisitTest : public platform::engine::testing::PlayerFixture {
protected:
    platform::services::Settings ContextSettings() override {
        auto settings = PlayerFixture::ContextSettings();
        settings.services.routines = true;
        return settings;
    }
};

TEST_F(NodeVisitTest, LeavingANodeEndsItsRoutinesAndSilencesItsCallbacks) {
    Machine machine{std::any()};
    auto working = std::make_unique<WorkingNode>();
    auto* node = working.get();
    machine.AddNode(std::move(working));
    machine.AddNode(std::make_unique<IdleNode>());
    machine.Run<WorkingNode>();
    RunFrames(3);
    EXPECT_EQ(node->frames, 3);
    auto firstVisit = node->callback;

    machine.ChangeState<IdleNode>();
    RunFrames(3);
    EXPECT_EQ(node->frames, 3);
    firstVisit();
    EXPECT_EQ(node->calls, 0);
    EXPECT_EQ(platform::engine::RoutineRunner::RunningCount(), 0u);

    // Entered again: a new visit, and only its routine runs.
    machine.ChangeState<WorkingNode>();
    RunFrames(2);
    EXPECT_EQ(node->frames, 5);
    node->callback();
    firstVisit();
    EXPECT_EQ(node->calls, 1);
    // Re-entering the current node ends the visit before the new one starts.
    machine.ChangeState<WorkingNode>();
    RunFrames(2);
    EXPECT_EQ(node->frames, 7);
    EXPECT_EQ(platform::engine::RoutineRunner::RunningCount(), 1u);
}

TEST_F(NodeVisitTest, DestroyingTheMachineEndsTheRoutinesOfItsNodes) {
    {
        Machine machine{std::any()};
        machine.AddNode(std::make_unique<WorkingNode>());
        machine.Run<WorkingNode>();
        RunFrames(1);
        EXPECT_EQ(platform::engine::RoutineRunner::RunningCount(), 1u);
    }
    EXPECT_EQ(platform::engine::RoutineRunner::RunningCount(), 0u);
    // Nothing is left that could resume on the freed node.
    RunFrames(3);
}

TEST_F(NodeVisitTest, ARoutineThatLeavesItsOwnNodeFinishesItsStepAndEndsThere) {
    Machine machine{std::any()};
    auto leaving = std::make_unique<LeavingNode>();
    auto* node = leaving.get();
    machine.AddNode(std::move(leaving));
    machine.AddNode(std::make_unique<IdleNode>());
    machine.Run<LeavingNode>();
    RunFrames(4);
    EXPECT_EQ(machine.CurrentNode(), "IdleNode");
    EXPECT_EQ(node->afterLeaving, 1);
    EXPECT_EQ(node->resumedLater, 0);
    EXPECT_EQ(platform::engine::RoutineRunner::RunningCount(), 0u);
}
