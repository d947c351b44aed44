// Object templates: a template of the asset package arrives from the CDN and is parsed and
// instantiated at the hand-over. Any text gives a template or a format error; a template
// holds no object deeper than the limit, and instantiating it (with the launcher's window and
// widget types registered, so that bindings are resolved and read) and cloning the instance
// end in objects or one of the system's errors.
#include <string>

#include "FuzzSupport.h"
#include "Scripts/AOT/PatchLogic/PatchWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Player.h"
#include "platform/engine/Template.h"

namespace {

using platform::engine::Template;
using platform::engine::TemplateNode;

int Depth(const TemplateNode& node) {
    int deepest = 0;
    for (const TemplateNode& child : node.children) deepest = std::max(deepest, Depth(child));
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    static const bool registered = [] {
        PatchWindow::Register();
        return true;
    }();
    (void)registered;

    std::shared_ptr<const Template> parsed;
    fuzz::Expect([&] { parsed = Template::Parse(fuzz::Text(data, size), "fuzz"); });
    if (!parsed) return 0;
    fuzz::Check(Depth(parsed->root()) <= Template::kMaxDepth, "a template nested deeper than the limit");

    fuzz::Expect([&] {
        platform::engine::GameObject* instance = platform::engine::Instantiate(parsed);
        platform::engine::GameObject* clone = platform::engine::Instantiate(instance);
        platform::engine::Destroy(clone);
        platform::engine::Destroy(instance);
    });
    // Releases what was destroyed.
    platform::engine::Player::RunFrame();
    return 0;
}
