/*
 * Looks up and destroys objects through the root list that SceneLoop owns. Each operation walks
 * the copy that Roots() returns, so removing a root does not disturb the walk.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoop.h"

namespace platform::engine {

std::vector<GameObject*> Scene::Roots() {
    std::vector<GameObject*> out;
    for (auto& r : SceneLoop::Roots())
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

namespace {

// Parents are tested before their children, and an inactive object hides its whole subtree.
GameObject* FindByName(GameObject& object, std::string_view name) {
    if (object.IsDestroyed() || !object.activeSelf()) return nullptr;
    if (object.name() == name) return &object;
    for (auto* child : object.children())
        if (auto* found = FindByName(*child, name)) return found;
    return nullptr;
}

}  // namespace

GameObject* Scene::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto* root : Roots())
            if (auto* found = FindByName(*root, nameOrPath)) return found;
        return nullptr;
    }
    auto rootName = nameOrPath.substr(0, slash);
    for (auto* root : Roots()) {
        if (root->name() != rootName || !root->activeSelf()) continue;
        // For "Canvas/Window/Title" the root is Canvas and "Window/Title" is searched below it; a
        // miss or an inactive hit moves on to the next root of that name.
        auto* found = root->Find(nameOrPath.substr(slash + 1));
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

void Scene::Load() {
    for (auto* root : Roots())
        if (!root->keptAcrossLoads()) Destroy(root);
}

void Scene::Clear() {
    for (auto* root : Roots()) Destroy(root);
    // Last, to drop starts queued during the destruction too.
    SceneLoop::ClearPending();
}

}  // namespace platform::engine
