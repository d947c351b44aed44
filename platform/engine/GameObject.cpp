#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/console/Console.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/SceneLoop.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeName.h"
#include "platform/errors/Exceptions.h"

using platform::console::Console;

namespace platform::engine {
std::string Component::TypeName() const {
    if (auto name = ComponentRegistry::NameOf(typeid(*this))) return *name;
    return DemangledName(typeid(*this));
}

RoutineHandle Component::StartCoroutine(Routine routine) { return RoutineRunner::Start(std::move(routine), *this); }

void Component::StopAllCoroutines() { RoutineRunner::StopAllOf(*this); }

bool Component::AnswersMessage(std::string_view method) const {
    return std::any_of(_messages.begin(), _messages.end(), [&](const auto& m) { return m.first == method; });
}

bool Component::ReceiveMessage(std::string_view method, const std::string& value) {
    for (auto& [name, handler] : _messages)
        if (name == method) {
            // A copy: the handler may register or replace handlers of this component.
            auto call = handler;
            call(value);
            return true;
        }
    return false;
}

void Component::RegisterMessage(std::string method, MessageHandler handler) {
    for (auto& entry : _messages)
        if (entry.first == method) {
            entry.second = std::move(handler);
            return;
        }
    _messages.emplace_back(std::move(method), std::move(handler));
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return SceneLoop::Attach(std::unique_ptr<GameObject>(new GameObject(std::move(name))), parent);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (auto* o = this; o; o = o->_parent)
        if (!o->_active) return false;
    return true;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == _parent) return;
    for (auto* p = parent; p; p = p->_parent)
        if (p == this) throw ArgumentException("An object cannot become a child of its own tree.");
    if (IsDestroyed() || (parent && parent->IsDestroyed())) return;
    SceneLoop::Attach(SceneLoop::Detach(*this), parent);
}

GameObject* GameObject::GetChild(std::size_t index) const {
    if (index >= _children.size())
        throw ArgumentOutOfRangeException("Child index " + std::to_string(index) + " is out of range.");
    return _children[index].get();
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(_children.size());
    for (auto& c : _children) out.push_back(c.get());
    return out;
}

std::size_t GameObject::GetSiblingIndex() const {
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& o) { return o.get() == this; });
    return static_cast<std::size_t>(it - siblings.begin());
}

void GameObject::SetAsLastSibling() {
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& o) { return o.get() == this; });
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

void GameObject::SetAsFirstSibling() {
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& o) { return o.get() == this; });
    if (it != siblings.end()) std::rotate(siblings.begin(), it, it + 1);
}

const GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;  // tolerate "a//b" and a trailing "/"
        const GameObject* next = nullptr;
        for (auto& child : at->_children)
            if (!child->IsDestroyed() && child->_name == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

GameObject* GameObject::Find(std::string_view path) {
    return const_cast<GameObject*>(static_cast<const GameObject*>(this)->Find(path));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const TemplateFields* fields) {
    if (!component) throw ArgumentException("AddComponent was given no component.");
    if (IsDestroyed()) throw InvalidOperationException("Cannot add a component to a destroyed object.");
    auto* added = component.get();
    added->_gameObject = this;
    _components.push_back(std::move(component));
    if (fields) SceneLoop::Guard([&] { added->Bind(*fields); });
    SceneLoop::Awaken(*added);
    return added;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (auto& c : _components)
        if (!c->IsDestroyed() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (auto& c : _components)
        if (!c->IsDestroyed()) out.push_back(c.get());
    return out;
}

bool GameObject::SendMessage(std::string_view method, const std::string& value, SendMessageOptions options) {
    bool answered = false;
    std::vector<Ref<Component>> receivers;
    for (auto& c : _components) receivers.emplace_back(c.get());
    for (auto& ref : receivers)
        if (auto* c = ref.Get(); c && c->ReceiveMessage(method, value)) answered = true;
    if (!answered && options == SendMessageOptions::RequireReceiver)
        Console::LogError("SendMessage " + std::string(method) + " has no receiver!");
    return answered;
}

void Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    SceneLoop::DestroyTree(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    auto* root = object;
    while (root->_parent) root = root->_parent;
    root->_keptAcrossLoads = true;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return _parent ? _parent->_children : SceneLoop::Roots();
}

}  // namespace platform::engine
