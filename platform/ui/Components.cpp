/*
 * Enters the widgets in the component registry from the initializer of a function-local static,
 * which the language runs once even when several threads call first together.
 */
#include "platform/ui/Components.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform::ui {

void RegisterComponents() {
    static const bool done = [] {
        engine::ComponentRegistry::Register<Text>("Text");
        engine::ComponentRegistry::Register<Slider>("Slider");
        engine::ComponentRegistry::Register<Button>("Button");
        return true;
    }();
    (void)done;
}

}  // namespace platform::ui
