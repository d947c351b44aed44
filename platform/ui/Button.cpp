/*
 * Keeps the click listeners of a button and runs them when a press is accepted. Click checks the
 * button and its object first and then hands over to ClickEvent, while Bind and CopyFrom set the
 * interactable flag through SetInteractable, so a change from either is marked like any other.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/Revision.h"

namespace platform::ui {

std::uint64_t ClickEvent::AddListener(Listener listener) {
    auto id = _nextId++;
    // An empty function would throw when invoked, so it is not stored; its id is still used up,
    // and RemoveListener returns false for it.
    if (listener) _listeners.emplace_back(id, std::move(listener));
    return id;
}

bool ClickEvent::RemoveListener(std::uint64_t id) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(), [id](const auto& l) { return l.first == id; });
    if (it == _listeners.end()) return false;
    _listeners.erase(it);
    return true;
}

void ClickEvent::Invoke() const {
    // A copy: a listener may add or remove listeners, or hide the button's object.
    auto listeners = _listeners;
    for (auto& [id, listener] : listeners) listener();
}

void Button::SetInteractable(bool interactable) {
    // Setting the same value again does not mark the button as changed.
    if (interactable == _interactable) return;
    _interactable = interactable;
    MarkChanged();
}

bool Button::Click() {
    if (IsDestroyed() || !_interactable) return false;
    auto* object = gameObject();
    if (!object || object->IsDestroyed() || !object->activeInHierarchy()) return false;
    onClick.Invoke();
    return true;
}

void Button::Bind(const engine::TemplateFields& fields) {
    if (auto interactable = fields.Bool("interactable")) SetInteractable(*interactable);
}

void Button::CopyFrom(const engine::Component& original, const engine::CloneMap&) {
    SetInteractable(static_cast<const Button&>(original)._interactable);
}

}  // namespace platform::ui
