/*
 * Gives the scene and template tests two components whose fields show which step of building or
 * cloning has run. A template instance is filled by Bind and then woken by Awake, while a clone
 * takes its values through CopyFrom, which translates references with the CloneMap.
 * RegisterTestComponents puts both types in the registry, under the names that templates use for
 * them.
 */
#pragma once
// Small component types for the scene and template tests, registered under "Test.*" names.
#include <string>
#include <vector>

#include "platform/console/Console.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Template.h"

using platform::console::Console;

namespace platform::engine::testing {

class Label final : public Component {
public:
    Label() {
        // The handler captures this instance, so a message changes the text of the label that
        // received it.
        RegisterMessage("SetText", [this](const std::string& value) { text = value; });
    }
    void Bind(const TemplateFields& fields) override { text = fields.Text("text").value_or(""); }
    void Awake() override { awoken = true; }
    // Leaves awoken alone, so that on a copy the flag tells of its own Awake.
    void CopyFrom(const Component& original, const CloneMap&) override {
        text = static_cast<const Label&>(original).text;
    }
    std::string text;
    bool awoken = false;
};

// Holds references into its own tree, as a window holds its widgets.
class Panel final : public Component {
public:
    void Bind(const TemplateFields& fields) override {
        box = fields.Object("box");
        title = fields.Component<Label>("title");
        scale = fields.Number("scale").value_or(1.0);
        visible = fields.Bool("visible").value_or(false);
    }
    void Awake() override {
        if (!box) Console::LogError("Panel has no box");
        if (!title) Console::LogError("Panel has no title");
        // The whole instance is bound before anything wakes.
        titleAtAwake = title ? title->text : "";
    }
    void CopyFrom(const Component& original, const CloneMap& map) override {
        auto& o = static_cast<const Panel&>(original);
        // The original's pointers lead into the original's tree; copied as they are, the new panel
        // would read and change the old one's label.
        box = map.Map(o.box);
        title = map.Map(o.title);
        scale = o.scale;
        visible = o.visible;
    }
    GameObject* box = nullptr;
    Label* title = nullptr;
    double scale = 0;
    bool visible = false;
    std::string titleAtAwake;
};

inline void RegisterTestComponents() {
    // A static initialiser runs once per process, so many fixtures can call this without
    // registering a name twice.
    static bool done = [] {
        ComponentRegistry::Register<Label>("Test.Label");
        ComponentRegistry::Register<Panel>("Test.Panel");
        return true;
    }();
    (void)done;
}

}  // namespace platform::engine::testing
