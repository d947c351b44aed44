#include "Scripts/AOT/ComponentTypes.h"

#include "Scripts/AOT/Behaviour/ApplicationQuit.h"
#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/CppPlugin.h"
#include "Scripts/AOT/NativeHelper.h"
#include "Scripts/AOT/PatchLogic/PatchWindow.h"
#include "platform/debugconsole/DebugConsole.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterAotComponentTypes() {
    using platform::engine::ComponentRegistry;
    // A second call finds the names taken and changes nothing.
    ComponentRegistry::Register<ApplicationQuit>("ApplicationQuit");
    ComponentRegistry::Register<NativeHelper>("NativeHelper");
    ComponentRegistry::Register<CppPlugin>("CppPlugin");
    ComponentRegistry::Register<Boot>("Boot");
    // The window and its widgets, for the built-in resource "PatchWindow".
    PatchWindow::Register();
    platform::debugconsole::DebugConsole::Register();
}
