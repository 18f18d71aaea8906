// The stack layer's part in the engine's life cycle: the lists start-up makes, the open stacks
// the main loop's quit rule asks about, and what shut-down closes and frees.
#pragma once

// Installs the stack layer's hooks into start-up, the main loop and the event queue; once,
// before start-up.
void RyStackInstallEngineHooks();
