/*
 * Holds the object tree and carries components through their life. Attach places an object under a
 * parent or among the roots; Awaken runs Awake and queues the component, StartPending starts it
 * once its object is active, and from then on UpdateAll can reach it. DestroyTree takes objects
 * out of the tree but parks them in the graveyard, so pointers held during the frame stay valid
 * until CollectDestroyed frees them. Hooks may change the tree, so the passes work on lists
 * collected beforehand.
 */
#include "platform/engine/SceneLoop.h"

#include <string>

#include "platform/console/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/errors/Exceptions.h"

using platform::console::Console;

namespace platform::engine {
namespace {

std::vector<std::unique_ptr<GameObject>>& Graveyard() {
    static std::vector<std::unique_ptr<GameObject>> graveyard;
    return graveyard;
}

std::vector<Ref<Component>>& PendingStarts() {
    static std::vector<Ref<Component>> pending;
    return pending;
}

// Skips components not yet started, so UpdateAll does not reach one before its Start; an inactive
// object cuts off its whole subtree.
void CollectActive(GameObject& object, std::vector<Ref<Component>>& out) {
    if (object.IsDestroyed() || !object.activeSelf()) return;
    for (auto* c : object.components())
        if (c->started()) out.emplace_back(c);
    for (auto* child : object.children()) CollectActive(*child, out);
}

// Unlike CollectActive this includes inactive objects and unstarted components, which also hear of
// quitting.
void CollectAll(GameObject& object, std::vector<Ref<Component>>& out) {
    if (object.IsDestroyed()) return;
    for (auto* c : object.components()) out.emplace_back(c);
    for (auto* child : object.children()) CollectAll(*child, out);
}

std::vector<GameObject*> RootPointers() {
    std::vector<GameObject*> roots;
    for (auto& r : SceneLoop::Roots()) roots.push_back(r.get());
    return roots;
}

}  // namespace

void SceneLoop::LogEscaped(std::exception_ptr error) {
    // Rethrown to recover its type, so `error` must hold an exception.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::string message = e.what();
        if (message.empty())
            if (auto* known = dynamic_cast<const platform::Exception*>(&e)) message = known->Kind();
        Console::LogError(message);
    } catch (...) {
        Console::LogError("unknown error");
    }
}

std::vector<std::unique_ptr<GameObject>>& SceneLoop::Roots() {
    static std::vector<std::unique_ptr<GameObject>> roots;
    return roots;
}

GameObject* SceneLoop::Attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    auto* raw = object.get();
    raw->_parent = parent;
    if (parent)
        parent->_children.push_back(std::move(object));
    else
        Roots().push_back(std::move(object));
    return raw;
}

std::unique_ptr<GameObject> SceneLoop::Detach(GameObject& object) {
    auto& siblings = object.Siblings();
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == &object) {
            // Moved out first, as erasing the slot would otherwise delete the object.
            auto owned = std::move(*it);
            siblings.erase(it);
            owned->_parent = nullptr;
            return owned;
        }
    return nullptr;
}

void SceneLoop::Awaken(Component& component) {
    // Taken before Awake, which may destroy the component; only a survivor is queued.
    Ref<Component> ref(&component);
    Guard([&] { component.Awake(); });
    if (ref) PendingStarts().push_back(ref);
}

void SceneLoop::StartPending() {
    // Start may create components that must start in this same frame; a bounded number of
    // rounds keeps a component that creates another in every Start from hanging the frame.
    for (int round = 0; round < 64 && !PendingStarts().empty(); ++round) {
        // Taking the list lets Start queue new components for the next round: if A's Start creates
        // B, round one starts A and round two starts B.
        auto pending = std::exchange(PendingStarts(), {});
        std::vector<Ref<Component>> waiting;
        for (auto& ref : pending) {
            auto* c = ref.Get();
            if (!c) continue;
            if (!c->gameObject()->activeInHierarchy()) {
                waiting.push_back(ref);
                continue;
            }
            c->_started = true;
            Guard([&] { c->Start(); });
        }
        // Read before the waiting ones go back; otherwise one inactive component would use up all
        // 64 rounds.
        bool grew = !PendingStarts().empty();
        auto& now = PendingStarts();
        // Put in front, so that older components keep their turn ahead of newer ones.
        now.insert(now.begin(), waiting.begin(), waiting.end());
        if (!grew) break;
    }
}

void SceneLoop::UpdateAll() {
    std::vector<Ref<Component>> active;
    for (auto* root : RootPointers()) CollectActive(*root, active);
    for (auto& ref : active) {
        auto* c = ref.Get();
        // An earlier Update in this pass may have destroyed the component or deactivated its
        // object.
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        Guard([&] { c->Update(); });
    }
}

void SceneLoop::NotifyQuit() {
    std::vector<Ref<Component>> all;
    for (auto* root : RootPointers()) CollectAll(*root, all);
    for (auto& ref : all)
        if (auto* c = ref.Get()) Guard([&] { c->OnApplicationQuit(); });
}

void SceneLoop::CollectDestroyed() {
    // Destructors may destroy more; loop until nothing is left.
    while (!Graveyard().empty()) {
        auto dead = std::exchange(Graveyard(), {});
        dead.clear();
    }
}

void SceneLoop::DestroyTree(GameObject& object) {
    if (object.IsDestroyed()) return;
    if (auto owned = Detach(object)) Graveyard().push_back(std::move(owned));
    // Marked first, so that a hook destroying the object again does nothing.
    object.MarkDestroyed();
    std::vector<Component*> components;
    for (auto& c : object._components) components.push_back(c.get());
    for (auto* c : components) {
        if (c->IsDestroyed()) continue;
        Guard([&] { c->OnDestroy(); });
        // After OnDestroy, so that routines the hook started end too.
        RoutineRunner::StopAllOf(*c);
        c->MarkDestroyed();
    }
    // Children follow after their parent's components, each with its own graveyard entry.
    for (auto* child : object.children()) DestroyTree(*child);
}

void SceneLoop::ClearPending() { PendingStarts().clear(); }

}  // namespace platform::engine
