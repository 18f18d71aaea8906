// The engine's restricted mode, as the runtime's routines meet it: a routine about to do a
// guarded operation asks a check first; a refused check records its execution error at line 0,
// column 0 and the routine stops before touching anything. The permission word itself and its
// plain tests lie with the language core (script/secure_mode_mask.h).
#pragma once

#include "script/secure_mode_mask.h"

// Each answers true when its category is permitted; otherwise it records its code at line 0,
// column 0 (nothing while recording is locked) and answers false.
[[nodiscard]] bool RySecureModeCheckDisk();
[[nodiscard]] bool RySecureModeCheckNetwork();
[[nodiscard]] bool RySecureModeCheckProcess();
[[nodiscard]] bool RySecureModeCheckPrinting();
[[nodiscard]] bool RySecureModeCheckPrivacy();
[[nodiscard]] bool RySecureModeCheckAppleScript();
[[nodiscard]] bool RySecureModeCheckDoAlternate();
