#pragma once
// A state of a Machine. The machine calls OnCreate once, when the node is added; OnEnter
// and OnExit on each change of state; OnUpdate on each Update while the node is current.
//
// A node's work belongs to its visit: routines started with StartRoutine and callbacks
// wrapped with WhileCurrent end when the machine leaves the node (before OnExit) or when the
// node is destroyed with its machine, so nothing of a node left behind runs again.
#include <utility>

#include "platform/engine/RoutineScope.h"

namespace platform::fsm {

class Machine;

class Node {
public:
    virtual ~Node() = default;
    virtual void OnCreate(Machine& machine) = 0;
    virtual void OnEnter() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnExit() = 0;

protected:
    // Runs `routine` on the routine host for this visit of the node.
    engine::RoutineHandle StartRoutine(engine::Routine routine) { return _visit.Start(std::move(routine)); }
    // `action` wrapped so that it does nothing once this visit of the node is over.
    template <class F>
    auto WhileCurrent(F action) const {
        return _visit.Guard(std::move(action));
    }

private:
    friend class Machine;
    void Leave() { _visit.StopAll(); }

    engine::RoutineScope _visit;
};

}  // namespace platform::fsm
