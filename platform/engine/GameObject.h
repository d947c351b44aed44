#pragma once
// A scene object: name, active flag, parent and ordered children, components, a rectangle
// size, and whether it is kept across scene loads. Objects are owned by their parent (roots
// by the scene); hold a Ref<GameObject> where a pointer must outlive the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class TemplateFields;

struct RectSize {
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const RectSize&) const = default;
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
public:
    // A new empty object, the last child of `parent`, or a root of the scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _active; }
    bool activeInHierarchy() const;
    void SetActive(bool active) { _active = active; }

    GameObject* parent() const { return _parent; }
    // Moves the object under `parent` (last child), or to the scene's roots when null.
    // Refuses (argument error) a parent inside the object's own tree.
    void SetParent(GameObject* parent);
    std::size_t childCount() const { return _children.size(); }
    GameObject* GetChild(std::size_t index) const;
    std::vector<GameObject*> children() const;
    std::size_t GetSiblingIndex() const;
    // Drawn above its siblings.
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // The descendant at a "a/b" path of child names (first match at each level, inactive
    // ones included); "" is the object itself; null when there is none.
    GameObject* Find(std::string_view path);
    const GameObject* Find(std::string_view path) const;

    RectSize rectSize() const { return _rectSize; }
    void SetRectSize(RectSize size) { _rectSize = size; }
    void SetRectSize(float width, float height) { _rectSize = {width, height}; }

    bool keptAcrossLoads() const { return _keptAcrossLoads; }

    // Adds a component that is built already: it is bound to `fields` when given, then
    // woken. It gets Start before the next frame in which the object is active.
    Component* AddComponent(std::unique_ptr<Component> component, const TemplateFields* fields = nullptr);
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* match = dynamic_cast<T*>(c.get()); match && !c->IsDestroyed()) return match;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* match = dynamic_cast<T*>(c.get()); match && !c->IsDestroyed()) out.push_back(match);
        return out;
    }
    // The first component whose TypeName() is `typeName`.
    Component* GetComponent(std::string_view typeName) const;
    // This object's component of type T, or the first one found depth-first below it.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* own = GetComponent<T>()) return own;
        for (auto& child : _children)
            if (auto* found = child->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    std::vector<Component*> components() const;

    // Calls the handler of `method` on every component of this object that registered one.
    // With RequireReceiver, no handler at all writes a console error. True when one answered.
    bool SendMessage(std::string_view method, const std::string& value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

private:
    explicit GameObject(std::string name) : _name(std::move(name)) {}
    // The list this object is kept in: its parent's children, or the scene's roots.
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    friend class SceneLoop;
    friend class ObjectBuilder;
    friend void Destroy(GameObject* object);
    friend void DontDestroyOnLoad(GameObject* object);

    std::string _name;
    bool _active = true;
    bool _keptAcrossLoads = false;
    RectSize _rectSize;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroys the object, its children and their components: OnDestroy runs at once, their
// routines end, every Ref to them reads null. The memory is released at the end of the
// frame, so destroying while iterating, or from inside one's own hook, is safe.
void Destroy(GameObject* object);
// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace platform::engine
