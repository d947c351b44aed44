#pragma once
// The scene: its root objects in order. Objects marked with DontDestroyOnLoad survive Load().
#include <string_view>
#include <vector>

namespace platform::engine {

class GameObject;

class Scene {
public:
    static std::vector<GameObject*> Roots();
    // With a "/", the path from a root ("Canvas/Window"); otherwise the first object of that
    // name, depth-first from the roots. Only active objects are found; null when none is.
    static GameObject* Find(std::string_view nameOrPath);
    // Loading a new (empty) scene: destroys every root that is not kept across loads.
    static void Load();
    // Destroys every root, kept ones included (tests, a reset of the player).
    static void Clear();
};

}  // namespace platform::engine
