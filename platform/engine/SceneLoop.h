#pragma once
// The player's side of the scene: ownership of roots and destroyed objects, the life-cycle
// passes of a frame. Used by the frame loop, Destroy and the object builders, not by games.
#include <exception>
#include <memory>
#include <vector>

namespace platform::engine {

class Component;
class GameObject;

class SceneLoop {
public:
    static std::vector<std::unique_ptr<GameObject>>& Roots();
    // Places an object as the last child of `parent`, or as the last root.
    static GameObject* Attach(std::unique_ptr<GameObject> object, GameObject* parent);
    // Takes an object out of its parent (or the roots); the caller owns it.
    static std::unique_ptr<GameObject> Detach(GameObject& object);

    // Binds nothing: runs Awake and schedules Start. Components are attached already.
    static void Awaken(Component& component);
    static void StartPending();
    static void UpdateAll();
    static void NotifyQuit();
    // Releases the memory of objects destroyed since the last call.
    static void CollectDestroyed();
    static void DestroyTree(GameObject& object);
    static void ClearPending();

    // Logs an error that escaped a hook or routine as a console error: its message.
    static void LogEscaped(std::exception_ptr error);
    template <class F>
    static void Guard(F&& call) {
        try {
            call();
        } catch (...) {
            LogEscaped(std::current_exception());
        }
    }
};

}  // namespace platform::engine
