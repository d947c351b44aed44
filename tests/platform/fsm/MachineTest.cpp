/*
 * Exercises the state machine through nodes that write each hook call as text, such as "N1.enter",
 * into one shared list, so a test can compare the exact order of calls. The fixture points gCalls
 * at its own vector, and the nodes append through that pointer. A test adds nodes, runs an entry
 * node, changes state, and then checks the list against the current and previous node names.
 * Refused calls are observed through the captured console messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/Console.h"
#include "platform/fsm/Machine.h"

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

using platform::console::ConsoleCapture;
using platform::console::LogLevel;
using platform::fsm::Machine;
using ::testing::ElementsAre;

namespace {
// The node hooks dereference this without a check, so they may run only while a MachineTest is
// alive.
std::vector<std::string>* gCalls = nullptr;
}

// Global-namespace nodes, as the launcher's are: their key is the bare class name.
template <int N>
class RecordingNode : public platform::fsm::Node {
public:
    void OnCreate(Machine& machine) override {
        _machine = &machine;
        gCalls->push_back(Name() + ".create");
    }
    void OnEnter() override { gCalls->push_back(Name() + ".enter"); }
    void OnUpdate() override { gCalls->push_back(Name() + ".update"); }
    void OnExit() override { gCalls->push_back(Name() + ".exit"); }
    // This is the label for the call list, not the machine's key: FirstNode logs as "N1" but is
    // looked up as "FirstNode".
    static std::string Name() { return "N" + std::to_string(N); }
    Machine* _machine = nullptr;
};

class FirstNode final : public RecordingNode<1> {};
class SecondNode final : public RecordingNode<2> {};
// Changes state from inside its own entry, as a node whose routine finishes at once does.
class PassThroughNode final : public RecordingNode<3> {
public:
    void OnEnter() override {
        RecordingNode<3>::OnEnter();
        // The base call comes first so that "N3.enter" is in the list before this nested change
        // adds "N3.exit".
        _machine->ChangeState<SecondNode>();
    }
};

namespace demo {
class NamespacedNode final : public RecordingNode<4> {};
}  // namespace demo

class MachineTest : public ::testing::Test {
protected:
    // The body runs after the members are built, and the destructor clears the pointer before they
    // are destroyed. A hook called while the machine is being built or torn down would therefore
    // meet a null gCalls.
    MachineTest() { gCalls = &calls; }
    ~MachineTest() override { gCalls = nullptr; }

    std::vector<std::string> calls;
    // Declared before machine, so the capture is in place when the machine is built and outlives
    // it.
    ConsoleCapture console;
    int owner = 7;
    Machine machine{&owner};
};

TEST_F(MachineTest, NodesAreKeyedByTheirFullTypeName) {
    EXPECT_EQ(Machine::NodeName<FirstNode>(), "FirstNode");
    // The namespace is part of the key, so classes with the same bare name in different namespaces
    // do not clash.
    EXPECT_EQ(Machine::NodeName<demo::NamespacedNode>(), "demo::NamespacedNode");
    EXPECT_EQ(*std::any_cast<int*>(machine.Owner()), 7);
}

TEST_F(MachineTest, RunEntersTheEntryNodeWhichIsCurrentAndPrevious) {
    machine.AddNode<FirstNode>();
    machine.AddNode<SecondNode>();
    EXPECT_EQ(machine.CurrentNode(), "");
    EXPECT_EQ(machine.PreviousNode(), "");
    // An update before Run must reach no node: the list checked at the end holds no update entry.
    machine.Update();
    machine.Run<FirstNode>();
    EXPECT_EQ(machine.CurrentNode(), "FirstNode");
    EXPECT_EQ(machine.PreviousNode(), "FirstNode");
    EXPECT_THAT(calls, ElementsAre("N1.create", "N2.create", "N1.enter"));
}

TEST_F(MachineTest, ChangeExitsThenEntersInsideTheCall) {
    machine.AddNode<FirstNode>();
    machine.AddNode<SecondNode>();
    machine.Run<FirstNode>();
    calls.clear();
    machine.ChangeState<SecondNode>();
    EXPECT_THAT(calls, ElementsAre("N1.exit", "N2.enter"));
    EXPECT_EQ(machine.CurrentNode(), "SecondNode");
    EXPECT_EQ(machine.PreviousNode(), "FirstNode");
    machine.Update();
    EXPECT_EQ(calls.back(), "N2.update");
}

TEST_F(MachineTest, ChangingToTheCurrentNodeExitsAndEntersItAgain) {
    machine.AddNode<FirstNode>();
    machine.Run<FirstNode>();
    calls.clear();
    machine.ChangeState("FirstNode");
    EXPECT_THAT(calls, ElementsAre("N1.exit", "N1.enter"));
    EXPECT_EQ(machine.CurrentNode(), "FirstNode");
    EXPECT_EQ(machine.PreviousNode(), "FirstNode");
}

TEST_F(MachineTest, AChangeMadeInsideAnEntryHookIsCompleteWhenTheOuterCallReturns) {
    machine.AddNode<FirstNode>();
    machine.AddNode<SecondNode>();
    machine.AddNode<PassThroughNode>();
    machine.Run<FirstNode>();
    calls.clear();
    machine.ChangeState<PassThroughNode>();
    // The change to SecondNode runs inside N3's OnEnter. If the outer call wrote the node names
    // after that hook returned, it would overwrite "SecondNode" with "PassThroughNode".
    EXPECT_THAT(calls, ElementsAre("N1.exit", "N3.enter", "N3.exit", "N2.enter"));
    EXPECT_EQ(machine.CurrentNode(), "SecondNode");
    EXPECT_EQ(machine.PreviousNode(), "PassThroughNode");
}

TEST_F(MachineTest, UnknownNodesLogAnErrorAndChangeNothing) {
    machine.AddNode<FirstNode>();
    machine.Run<SecondNode>();
    EXPECT_EQ(machine.CurrentNode(), "");
    machine.Run<FirstNode>();
    calls.clear();
    machine.ChangeState<SecondNode>();
    machine.ChangeState("NoSuchNode");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(machine.CurrentNode(), "FirstNode");
    // One error comes from Run, one from the typed change and one from the change by string, so
    // all three report a missing node in the same form.
    EXPECT_THAT(console.Messages(LogLevel::Error),
                ElementsAre("State node not found : SecondNode", "State node not found : SecondNode",
                            "State node not found : NoSuchNode"));
}

TEST_F(MachineTest, ASecondNodeOfTheSameNameIsRefusedAndTheFirstKept) {
    machine.AddNode<FirstNode>();
    auto* first = gCalls;
    machine.AddNode<FirstNode>();
    EXPECT_EQ(first, gCalls);
    // The refused node gets no OnCreate; the single entry also shows that creation happens on
    // adding, without a Run.
    EXPECT_THAT(calls, ElementsAre("N1.create"));
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre("State node already exists : FirstNode"));
    machine.Run<FirstNode>();
    EXPECT_EQ(calls.back(), "N1.enter");
}

TEST_F(MachineTest, BlackboardSetsReplacesAndWarnsOnMissingKeys) {
    machine.SetBlackboardValue("PackageName", std::string("DefaultPackage"));
    machine.SetBlackboardValue("PlayMode", 1);
    machine.SetBlackboardValue("PlayMode", 2);
    machine.SetBlackboardValue("PackageVersion", std::string());
    EXPECT_EQ(std::any_cast<std::string>(machine.GetBlackboardValue("PackageName")), "DefaultPackage");
    EXPECT_EQ(std::any_cast<int>(machine.GetBlackboardValue("PlayMode")), 2);
    EXPECT_EQ(machine.GetBlackboardValueAs<std::string>("PackageVersion"), std::string());
    EXPECT_TRUE(console.Entries().empty());

    EXPECT_FALSE(machine.GetBlackboardValue("Downloader").has_value());
    EXPECT_EQ(machine.GetBlackboardValueAs<std::string>("localPreDownResDir"), std::nullopt);
    EXPECT_THAT(console.Messages(LogLevel::Warning), ElementsAre("Not found blackboard value : Downloader",
                                                                 "Not found blackboard value : localPreDownResDir"));
    // A wrong type is treated differently from a missing key: "PlayMode" holds the int 2, so
    // asking for a string throws instead of returning nullopt.
    EXPECT_THROW(machine.GetBlackboardValueAs<std::string>("PlayMode"), platform::InvalidCastException);
}
