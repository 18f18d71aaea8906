// The variables the engine makes at start-up: the message box "msg", "each", and the variable
// behind "the result" with its kind word.
#pragma once

#include <cstdint>

class RyVariable;

extern RyVariable *RyTheResult;
// 0 normal; 1 and 2 for the two forms of return that give a result kind.
extern uint32_t RyTheResultKind;

// Makes the globals and the result variable; false, with an error pending, when out of memory.
[[nodiscard]] bool RyEngineGlobalsInitialize();
// Destroys every global and the result variable.
void RyEngineGlobalsFinalize();
