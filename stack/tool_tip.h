// The tool-tip stack: the engine's own stack that shows an object's tool tip after the
// pointer rests on it. It sits among the dispatch root's internal stacks, so no script finds it
// by name, and lives from start-up to shut-down.
#pragma once

#include "stack/stack.h"

class RyToolTip : public RyStack
{
  public:
    RyToolTip() = default;
    // Closes the tip and cancels its pending messages, so that no tip opens over a stack about
    // to go.
    void Clear();
};

// The engine's tool-tip stack, null before start-up and after shut-down.
extern RyObjectHandle *RyToolTipStack;
// Makes the tool-tip stack and puts it among the root's internal stacks; false when it cannot
// be had.
[[nodiscard]] bool RyToolTipCreate();
// Clears the tip of the engine's tool-tip stack, when there is one.
void RyToolTipClearCurrent();
// Takes the tool-tip stack off the root's internal stacks and deletes it.
void RyToolTipFree();
