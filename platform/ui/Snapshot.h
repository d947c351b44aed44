#pragma once
// What a presenter shows of the scene's active UI. The widgets are generic; a Layout names
// which objects play the window's roles, by object name and paths below the window. Only
// objects active in the scene count. Names match with any "(Clone)" suffixes removed, so
// instances of a template and clones of a box count as the original.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform::ui {

class Button;

struct Layout {
    // Name of the window's root object; "" takes every root of the scene as a window.
    std::string window;
    // Paths below the window: the Text of the status line, the Slider of the progress bar.
    std::string status;
    std::string progress;
    // Name of the message-box objects below the window, and paths below a box of its content
    // Text, its Button and the Text of the button's caption.
    std::string box;
    std::string boxContent;
    std::string boxButton;
    std::string boxCaption;
};

struct BoxView {
    engine::Ref<engine::GameObject> object;
    engine::Ref<Button> button;  // null when the box has none
    std::string content;
    std::string caption;
    // Revisions of the two labels: a box hidden and shown again between two looks differs.
    std::uint64_t contentRevision = 0;
    std::uint64_t captionRevision = 0;

    bool SameShowing(const BoxView& other) const;
};

struct Snapshot {
    // The last window (in drawing order) that has each role wins: it is drawn on top.
    std::optional<std::string> status;
    std::optional<float> progress;
    // Shown boxes in drawing order: the last one is the top-most.
    std::vector<BoxView> boxes;
};

bool operator==(const BoxView& a, const BoxView& b);
bool operator==(const Snapshot& a, const Snapshot& b);

// Name without trailing "(Clone)" suffixes.
std::string BaseName(const std::string& name);

Snapshot Capture(const Layout& layout);

// Presses the button of the top-most shown box (see Capture). False when no box is shown,
// or it has no button that takes the press.
bool PressTopBox(const Layout& layout);

}  // namespace platform::ui
