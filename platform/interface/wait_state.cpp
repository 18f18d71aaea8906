// The defaults of the wait's engine-wide values.
#include "platform/interface/wait_state.h"

// Plain constants, so they are in place before any constructor runs: no quit, no wait nested, and
// both stack sizes equal at 8388608 bytes.
uint32_t RyQuitFlag = 0;
bool RyQuitting = false;
int32_t RyWaitDepth = 0;
bool RyPendingInterrupt = false;
bool RyAllowInterrupts = true;
bool (*RyDefaultStackCantAbort)() = nullptr;
uint32_t RyIdleRate = 200;
uint16_t RySyncRate = 20;
uint16_t RyMoveSpeed = 200;
uint32_t RyRequestedStackSize = 8 * 1024 * 1024;
uint32_t RyEffectiveStackSize = 8 * 1024 * 1024;
