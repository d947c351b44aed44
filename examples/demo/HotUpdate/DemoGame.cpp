// The demo game: one component that takes the launcher's hand-over and ends the run.
// Built as a code image (HotUpdate.dll) that the launcher loads from the code package.
#include <string>

#include "platform/code/ComponentRegistrar.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Console.h"

namespace demo {

class DemoGame final : public platform::engine::Component {
public:
    DemoGame() {
        RegisterMessage("AotToHotUpdate", [](const std::string& text) {
            platform::engine::Console::Log("AotToHotUpdate " + text);
            // A real game would start here; the demo shows the hand-over arrived and stops.
            platform::engine::Application::Quit();
        });
    }
};

}  // namespace demo

AOT_REGISTRATION_ENTRY(registrar) { registrar.Register<demo::DemoGame>("DemoGame"); }
