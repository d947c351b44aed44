#pragma once
// A button with click listeners. Template field: "interactable" (true/false, default true).
// Listeners added at run time belong to this button only: a clone starts without them, as
// they usually hold the object that added them.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace platform::ui {

class ClickEvent {
public:
    using Listener = std::function<void()>;

    // The id removes the listener again.
    std::uint64_t AddListener(Listener listener);
    bool RemoveListener(std::uint64_t id);
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t Count() const { return _listeners.size(); }
    // Runs the listeners in the order they were added; listeners added or removed meanwhile
    // take effect with the next call.
    void Invoke() const;

private:
    std::vector<std::pair<std::uint64_t, Listener>> _listeners;
    std::uint64_t _nextId = 1;
};

class Button final : public engine::Component {
public:
    ClickEvent onClick;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);

    // A press by the user: runs onClick when the button's object is active in the scene and
    // the button is interactable. False when nothing ran.
    bool Click();

    void Bind(const engine::TemplateFields& fields) override;
    void CopyFrom(const engine::Component& original, const engine::CloneMap& map) override;

private:
    bool _interactable = true;
};

}  // namespace platform::ui
