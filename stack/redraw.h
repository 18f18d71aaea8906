// Screen locking: while the lock count is above zero no screen update runs, so code that makes
// several visible changes locks around them and the screen shows only the end result.
#pragma once

#include <cstdint>

extern uint32_t RyLockScreenCount;

inline void RyRedrawLockScreen()
{
    RyLockScreenCount++;
}
// Never below zero.
inline void RyRedrawUnlockScreen()
{
    if (RyLockScreenCount > 0) RyLockScreenCount--;
}
