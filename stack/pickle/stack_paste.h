// The paste keys of a stack (Shift+Insert, the paste key, Control+V) run the paste command,
// which lives in the exec layer above this one; it installs the command here.
#pragma once

// Pastes the clipboard's objects into the default stack; null pastes nothing.
extern void (*RyStackPasteHook)();
