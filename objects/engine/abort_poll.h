// How the engine's short steps (a loop's pass, a handler call, a message) ask for the abort
// key. A press the engine itself records (the abort key seen by a wait or an event) raises the
// flag that every step reads, so it stops the step it came in; the interrupt signal is polled
// only every sixteenth step, which is a few microseconds of short steps.
#pragma once

#include <cstdint>

#include "platform/interface/screen_context.h"

extern uint32_t RyStepsToAbortPoll;

// Polls the signal and answers the abort key, starting the count again.
bool RyAbortKeyPolled();

// Whether the abort key stops the step about to run; the answer lowers the key, as
// RyScreenContext::AbortKeyPressed does.
inline bool RyAbortKeyStopsStep()
{
    if (!RyScreenContext::AbortKeyIsRaised() && --RyStepsToAbortPoll != 0) [[likely]]
        return false;
    return RyAbortKeyPolled();
}
