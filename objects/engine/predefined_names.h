// The names the engine compares and sends many times a second (message names, option words,
// fixed texts) are made once at start-up and kept in globals, one per text, so that no send
// makes a name of its own. Each global is kRy<Stem>Name, as listed in predefined_names.txt;
// names compare caselessly, so a script's "MOUSEUP" is kRyMouseUpName.
#pragma once

#include "foundation/api.h"
#include "objects/predefined_name_variables.h"

// Makes every name in table order. When one cannot be made, the names already made are
// released again (every variable is null) and the answer is false with the error pending, so
// that start-up fails instead of leaving a null name for a later send.
RY_API [[nodiscard]] bool RyPredefinedNamesInitialize();
// Releases every name in table order and leaves the variables null.
RY_API void RyPredefinedNamesFinalize();
