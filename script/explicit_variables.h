// The explicitVariables setting: while it is set, the script parser rejects words that name
// no declared variable instead of reading them as their own text.
#pragma once

// Engine-wide, one byte; script text run by "do" clears it for its own parse and restores it.
extern bool RyExplicitVariables;
