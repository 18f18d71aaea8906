// The extension module's part in the engine's life cycle and message path: its registry made at
// start-up and emptied at shut-down, and the loaded libraries' handlers at the end of the path.
#pragma once

// Installs the extension module's hooks (RyEngineExtensions) and the canvas module's fonts and
// images; once, before start-up.
void RyExtensionInstallEngineHooks();
// Gives the canvas module the engine's font cache.
void RyExtensionInstallCanvasFonts();
// Gives the canvas module the engine's image representations.
void RyExtensionInstallCanvasImages();
