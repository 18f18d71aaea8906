// The paste keys of a stack (Shift+Insert, the paste key, Control+V) paste as the user would,
// through the dispatch root; the exec layer above installs it here.
#pragma once

// Pastes the clipboard as the paste keys do; null pastes nothing.
extern void (*RyStackPasteHook)();
