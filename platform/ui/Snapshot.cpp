/*
 * Turns the live scene into a value that can be compared and drawn: it finds the windows, reads
 * their role widgets and gathers the boxes in drawing order. A press does not reuse an earlier
 * capture but takes a fresh one and clicks the button of its last box.
 */
#include "platform/ui/Snapshot.h"

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform::ui {
namespace {

using engine::GameObject;

bool Shown(const GameObject* object) { return object && !object->IsDestroyed() && object->activeInHierarchy(); }

// The component T of the object at `path` below `from`, when that object is shown.
template <class T>
T* Widget(GameObject* from, const std::string& path) {
    if (path.empty()) return nullptr;
    auto* object = from->Find(path);
    return Shown(object) ? object->GetComponent<T>() : nullptr;
}

// Shown objects named `name` below `from` (itself included), depth-first in drawing order,
// not looking inside a match.
void CollectNamed(GameObject* from, const std::string& name, std::vector<GameObject*>& out) {
    // Testing activeSelf is enough: the walk starts at a root or below a shown window and stops at
    // an inactive object.
    if (from->IsDestroyed() || !from->activeSelf()) return;
    if (BaseName(from->name()) == name) {
        out.push_back(from);
        return;
    }
    for (auto* child : from->children()) CollectNamed(child, name, out);
}

std::vector<GameObject*> Windows(const Layout& layout) {
    std::vector<GameObject*> windows;
    for (auto* root : engine::Scene::Roots()) {
        if (layout.window.empty()) {
            if (Shown(root)) windows.push_back(root);
        } else {
            CollectNamed(root, layout.window, windows);
        }
    }
    return windows;
}

// Texts are copied, so a view keeps what was shown even after the labels change. A missing label
// leaves an empty text and revision 0.
BoxView ViewOf(GameObject* box, const Layout& layout) {
    BoxView view;
    view.object = box;
    view.button = Widget<Button>(box, layout.boxButton);
    if (auto* content = Widget<Text>(box, layout.boxContent)) {
        view.content = content->text();
        view.contentRevision = content->revision();
    }
    if (auto* caption = Widget<Text>(box, layout.boxCaption)) {
        view.caption = caption->text();
        view.captionRevision = caption->revision();
    }
    return view;
}

}  // namespace

// Repeated suffixes go too: "Box(Clone)(Clone)" gives "Box", while "Box(Clone)2" stays whole.
std::string BaseName(const std::string& name) {
    static const std::string suffix = "(Clone)";
    std::string_view base = name;
    while (base.size() >= suffix.size() && base.substr(base.size() - suffix.size()) == suffix)
        base.remove_suffix(suffix.size());
    return std::string(base);
}

// Identity counts, so a second box with the same words is a different showing.
bool BoxView::SameShowing(const BoxView& other) const {
    return object.Get() == other.object.Get() && contentRevision == other.contentRevision &&
           captionRevision == other.captionRevision;
}

bool operator==(const BoxView& a, const BoxView& b) {
    return a.SameShowing(b) && a.button.Get() == b.button.Get() && a.content == b.content && a.caption == b.caption;
}

bool operator==(const Snapshot& a, const Snapshot& b) {
    return a.status == b.status && a.progress == b.progress && a.boxes == b.boxes;
}

Snapshot Capture(const Layout& layout) {
    Snapshot snapshot;
    for (auto* window : Windows(layout)) {
        // A later window overwrites the value only if it has the widget: with "A" in the first
        // window and no shown status in the second, "A" stays.
        if (auto* status = Widget<Text>(window, layout.status)) snapshot.status = status->text();
        if (auto* progress = Widget<Slider>(window, layout.progress)) snapshot.progress = progress->value();
        if (layout.box.empty()) continue;
        std::vector<GameObject*> boxes;
        // Starts at the children, so a window whose own name matches the box name is not taken for
        // a box.
        for (auto* child : window->children()) CollectNamed(child, layout.box, boxes);
        for (auto* box : boxes) snapshot.boxes.push_back(ViewOf(box, layout));
    }
    return snapshot;
}

bool PressTopBox(const Layout& layout) {
    auto snapshot = Capture(layout);
    if (snapshot.boxes.empty()) return false;
    // When the top box has no button the press ends here; it does not fall through to a box
    // beneath.
    auto* button = snapshot.boxes.back().button.Get();
    return button && button->Click();
}

}  // namespace platform::ui
