// The engine-wide values that every wait reads or writes: how deep waits nest, whether the engine
// is to stop, the abort key's interrupt that could not be taken, and the global properties that
// pace idle messages, motions and interrupts, and the stack the main loop runs on. Plain values
// of the main thread.
#pragma once

#include <cstdint>

// Non-zero ends the main loop; set when the engine is to stop (after "shutDown").
extern uint32_t RyQuitFlag;
// Set with the quit flag by a shut-down request that nobody refused.
extern bool RyQuitting;
// The number of waits in progress.
extern int32_t RyWaitDepth;
// The abort key was seen while aborting was not allowed.
extern bool RyPendingInterrupt;
// "allowinterrupts": whether the abort key stops a running script.
extern bool RyAllowInterrupts;
// Whether the default stack forbids aborting its scripts; null answers no.
extern bool (*RyDefaultStackCantAbort)();
// "idlerate", milliseconds between idle messages.
extern uint32_t RyIdleRate;
// "syncrate", milliseconds between two steps of the object motions.
extern uint16_t RySyncRate;
// "movespeed", path units per second of a motion given no duration.
extern uint16_t RyMoveSpeed;
// "stacklimit": the stack size scripts ask for, and the reserve of the main-loop fiber that runs
// now (0 when it took the default reserve).
extern uint32_t RyRequestedStackSize;
extern uint32_t RyEffectiveStackSize;
