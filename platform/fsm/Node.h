#pragma once
// A state of a Machine. The machine calls OnCreate once, when the node is added; OnEnter
// and OnExit on each change of state; OnUpdate on each Update while the node is current.
namespace platform::fsm {

class Machine;

class Node {
public:
    virtual ~Node() = default;
    virtual void OnCreate(Machine& machine) = 0;
    virtual void OnEnter() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnExit() = 0;
};

}  // namespace platform::fsm
