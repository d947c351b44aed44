// The demo game: one component that takes the launcher's hand-over and ends the run.
// Built as a code image (HotUpdate.dll) that the launcher loads from the code package.
//
// Template field `framesBeforeQuit` (number, default 0): frames the game keeps running after
// the hand-over before it quits, so that a test can see what the launcher does meanwhile; a
// negative number keeps it running until the player stops.
#include <cstdint>
#include <string>

#include "platform/code/ComponentRegistrar.h"
#include "platform/console/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace demo {

class DemoGame final : public platform::engine::Component {
public:
    DemoGame() {
        RegisterMessage("AotToHotUpdate", [this](const std::string& text) {
            platform::console::Console::Log("AotToHotUpdate " + text);
            // A real game would start here; the demo shows the hand-over arrived and stops.
            _handedOver = true;
            if (_framesBeforeQuit == 0) platform::engine::Application::Quit();
        });
    }

    void Bind(const platform::engine::TemplateFields& fields) override {
        if (auto frames = fields.Integer("framesBeforeQuit")) _framesBeforeQuit = *frames;
    }
    void CopyFrom(const Component& original, const platform::engine::CloneMap&) override {
        _framesBeforeQuit = static_cast<const DemoGame&>(original)._framesBeforeQuit;
    }
    void Update() override {
        if (!_handedOver || _framesBeforeQuit <= 0) return;
        if (++_frames == _framesBeforeQuit) {
            platform::console::Console::Log("DemoGame quits after " + std::to_string(_frames) + " frames");
            platform::engine::Application::Quit();
        }
    }

private:
    std::int64_t _framesBeforeQuit = 0;
    std::int64_t _frames = 0;
    bool _handedOver = false;
};

}  // namespace demo

AOT_REGISTRATION_ENTRY(registrar) { registrar.Register<demo::DemoGame>("DemoGame"); }
