// The runtime library's part in the engine's life cycle: the settings it resets with the
// engine's, and the font files, interface state and date formats shut-down lets go; and the
// date reading it lends the extension library's date-time sort.
#pragma once

// Installs the runtime library's hooks into start-up and shut-down (RyEngineRuntime); once,
// before start-up.
void RyExecInstallEngineHooks();
