// What the build variant adds to the script language: statement and function nodes that only
// some builds supply. The node factories ask here on their fallback paths; this build supplies
// none.
#pragma once

#include <cstdint>

class RyStatement;
class RyExpression;

// A statement node for a command id that only the build variant knows; null when none.
RyStatement *RyModeNewCommand(uint16_t id);
// A function node for a function id that only the build variant knows; null when none.
RyExpression *RyModeNewFunction(uint16_t id);
