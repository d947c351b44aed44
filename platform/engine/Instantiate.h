#pragma once
// Making live objects: from a template, or as a deep clone of a live object. The new tree
// is the last child of `parent` (a root without one) and is named after its original with
// "(Clone)" appended. Every component is bound (templates) or copied (clones) before any of
// them wakes, so Awake sees the whole tree.
#include <memory>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"

namespace platform::engine {

// The originals of a clone mapped to their copies; anything outside the cloned tree maps
// to itself.
class CloneMap {
public:
    GameObject* Map(GameObject* original) const;
    template <class T>
    requires std::is_base_of_v<Component, T> T* Map(T* original) const {
        auto it = _components.find(original);
        return it == _components.end() ? original : dynamic_cast<T*>(it->second);
    }

private:
    friend class ObjectBuilder;
    std::unordered_map<const GameObject*, GameObject*> _objects;
    std::unordered_map<const Component*, Component*> _components;
};

// Argument errors for a null original or a destroyed original or parent.
GameObject* Instantiate(const Template& original, GameObject* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

}  // namespace platform::engine
