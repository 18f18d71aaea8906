// The variable behind "the result", with its kind word. The engine makes the variable at
// start-up (RyEngineGlobalsInitialize); until then, and in a context of a test or a tool
// without it, the result is dropped.
#pragma once

#include <cstdint>

class RyVariable;

extern RyVariable *RyTheResult;
// 0 normal; 1 and 2 for the two forms of return that give a result kind.
extern uint32_t RyTheResultKind;
