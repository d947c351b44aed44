#include "platform/engine/Instantiate.h"

#include "platform/console/Console.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneLoop.h"
#include "platform/errors/Exceptions.h"

using platform::console::Console;

namespace platform::engine {

GameObject* CloneMap::Map(GameObject* original) const {
    auto it = _objects.find(original);
    return it == _objects.end() ? original : it->second;
}

// Builds object trees off-scene, then places them and runs the components' first hooks.
class ObjectBuilder {
public:
    static GameObject* FromTemplate(const Template& original, GameObject* parent) {
        CheckParent(parent);
        std::vector<std::pair<Component*, const TemplateComponent*>> made;
        auto root = Build(original.root(), original, made);
        root->_name += "(Clone)";
        auto* placed = SceneLoop::Attach(std::move(root), parent);
        for (auto& [component, source] : made) {
            TemplateFields fields(source->fields, placed, source->type + " in " + original.origin());
            // A structured binding is named through a copy: clang 14 cannot capture it.
            SceneLoop::Guard([component = component, &fields] { component->Bind(fields); });
        }
        WakeAll(made);
        return placed;
    }

    static GameObject* FromObject(const GameObject& original, GameObject* parent) {
        if (original.IsDestroyed()) throw ArgumentException("The object to instantiate has been destroyed.");
        CheckParent(parent);
        CloneMap map;
        std::vector<std::pair<Component*, const Component*>> made;
        auto root = Clone(original, map, made);
        root->_name += "(Clone)";
        auto* placed = SceneLoop::Attach(std::move(root), parent);
        for (auto& [copy, source] : made) SceneLoop::Guard([&, c = copy, s = source] { c->CopyFrom(*s, map); });
        WakeAll(made);
        return placed;
    }

private:
    static void CheckParent(GameObject* parent) {
        if (parent && parent->IsDestroyed()) throw ArgumentException("The parent object has been destroyed.");
    }

    template <class Source>
    static void WakeAll(const std::vector<std::pair<Component*, Source>>& made) {
        std::vector<Ref<Component>> refs;
        for (auto& entry : made) refs.emplace_back(entry.first);
        for (auto& ref : refs)
            if (auto* c = ref.Get()) SceneLoop::Awaken(*c);
    }

    static std::unique_ptr<GameObject> Build(const TemplateNode& node, const Template& original,
                                             std::vector<std::pair<Component*, const TemplateComponent*>>& made) {
        std::unique_ptr<GameObject> object(new GameObject(node.name));
        object->_active = node.active;
        object->_rectSize = node.size;
        for (auto& source : node.components) {
            auto component = ComponentRegistry::Create(source.type);
            if (!component) {
                Console::LogError("Unknown component type \"" + source.type + "\" on \"" + node.name + "\" in " +
                                  original.origin());
                continue;
            }
            component->_gameObject = object.get();
            made.emplace_back(component.get(), &source);
            object->_components.push_back(std::move(component));
        }
        for (auto& child : node.children) {
            auto built = Build(child, original, made);
            built->_parent = object.get();
            object->_children.push_back(std::move(built));
        }
        return object;
    }

    static std::unique_ptr<GameObject> Clone(const GameObject& original, CloneMap& map,
                                             std::vector<std::pair<Component*, const Component*>>& made) {
        std::unique_ptr<GameObject> object(new GameObject(original._name));
        object->_active = original._active;
        object->_rectSize = original._rectSize;
        map._objects.emplace(&original, object.get());
        for (auto& source : original._components) {
            if (source->IsDestroyed()) continue;
            auto type = source->TypeName();
            auto component = ComponentRegistry::Create(type);
            if (!component) {
                Console::LogError("Cannot clone component \"" + type + "\" of \"" + original._name +
                                  "\": its type is not registered");
                continue;
            }
            component->_gameObject = object.get();
            map._components.emplace(source.get(), component.get());
            made.emplace_back(component.get(), source.get());
            object->_components.push_back(std::move(component));
        }
        for (auto& child : original._children) {
            if (child->IsDestroyed()) continue;
            auto cloned = Clone(*child, map, made);
            cloned->_parent = object.get();
            object->_children.push_back(std::move(cloned));
        }
        return object;
    }
};

GameObject* Instantiate(const Template& original, GameObject* parent) {
    return ObjectBuilder::FromTemplate(original, parent);
}

GameObject* Instantiate(const std::shared_ptr<const Template>& original, GameObject* parent) {
    if (!original) throw ArgumentException("The Object you want to instantiate is null.");
    return ObjectBuilder::FromTemplate(*original, parent);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    return ObjectBuilder::FromObject(original, parent);
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) throw ArgumentException("The Object you want to instantiate is null.");
    return ObjectBuilder::FromObject(*original, parent);
}

}  // namespace platform::engine
