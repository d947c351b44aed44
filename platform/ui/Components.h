#pragma once
// Registers the UI widgets in the component registry under "Text", "Slider" and "Button",
// so that templates can name them. Safe to call more than once.
namespace platform::ui {

void RegisterComponents();

}  // namespace platform::ui
