/*
 * Builds a dialog from a JSON template and gives tests the means to open boxes in it, reach its
 * texts and step frames. SetUp registers the widget types after the base fixture is ready, and
 * before OpenDialog instantiates a template that names them. DialogLayout and ShowBox refer to
 * nodes of kDialog by name, so renaming a node there means changing them too.
 */
#pragma once
// A small window made of the UI widgets only, on a fresh player.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/engine/Instantiate.h"
#include "platform/engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Text.h"
#include "tests/support/PlayerFixture.h"

namespace uitest {

using platform::engine::GameObject;

// Box starts inactive because it serves as the template that ShowBox clones. The note is a text
// that DialogLayout gives no role.
inline const char* kDialog = R"({
  "name": "Dialog", "size": [800, 600],
  "children": [
    {"name": "status", "components": [{"type": "Text", "fields": {"text": "ready"}}]},
    {"name": "bar", "components": [{"type": "Slider", "fields": {"value": 0}}]},
    {"name": "note", "components": [{"type": "Text", "fields": {"text": "not a role"}}]},
    {"name": "Box", "active": false, "children": [
      {"name": "body", "components": [{"type": "Text"}]},
      {"name": "ok", "components": [{"type": "Button"}],
       "children": [{"name": "label", "components": [{"type": "Text", "fields": {"text": "OK"}}]}]}]}
  ]
})";

// The content, button and caption paths start at the box, not at the window: "ok/label" is the
// label under the ok button inside Box.
inline platform::ui::Layout DialogLayout() {
    return {.window = "Dialog",
            .status = "status",
            .progress = "bar",
            .box = "Box",
            .boxContent = "body",
            .boxButton = "ok",
            .boxCaption = "ok/label"};
}

class UiFixture : public platform::engine::testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        platform::ui::RegisterComponents();
    }

    GameObject* OpenDialog() {
        return platform::engine::Instantiate(platform::engine::Template::Parse(kDialog, "dialog"));
    }

    // A clone of the dialog's box template, shown with `body`; `pressed` counts its presses.
    GameObject* ShowBox(GameObject* dialog, const std::string& body, int* pressed = nullptr) {
        auto* box = platform::engine::Instantiate(dialog->Find("Box"), dialog);
        box->Find("body")->GetComponent<platform::ui::Text>()->SetText(body);
        // The listener keeps the pointer, so the counter must live as long as the box can be
        // pressed.
        if (pressed)
            box->Find("ok")->GetComponent<platform::ui::Button>()->onClick.AddListener([pressed] { ++*pressed; });
        // Activated last, so the box appears with its text and listener already in place.
        box->SetActive(true);
        return box;
    }

    // The path must lead to an existing node, as the result of Find is used at once.
    static platform::ui::Text* TextAt(GameObject* root, const char* path) {
        return root->Find(path)->GetComponent<platform::ui::Text>();
    }

    // Runs frames until `done` holds, for work that arrives from another thread; fails after
    // a generous real-time bound instead of hanging.
    bool RunFramesUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first frame, so one that already holds runs no frame
        // at all.
        while (!done()) {
            // The limit is looked at between frames; it does not interrupt a frame that blocks.
            if (std::chrono::steady_clock::now() > deadline) return false;
            platform::engine::Player::RunFrame();
            // A short sleep leaves the other thread time to work instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

}  // namespace uitest
