#pragma once
// Registers the launcher's component types under their class names, so that the start scene
// and templates can name them. Called once by the executable before any scene is built
// (static registrars would be dropped by the linker from a static library).
void RegisterAotComponentTypes();
