// Screen locking: while the lock count is above zero no screen update runs, so code that makes
// several visible changes locks around them and the screen shows only the end result. Dirtying a
// window marks the screen dirty; at count zero that asks for an update, which the next wait's
// pending-actions step serves by bringing every open stack window up to date.
#pragma once

#include <cstdint>

extern uint32_t RyLockScreenCount;
// Some open stack window has a pending update or a deferred change.
extern bool RyScreenDirty;

inline void RyRedrawLockScreen()
{
    RyLockScreenCount++;
}
// Never below zero; reaching zero asks for an update. Answers the new count.
uint32_t RyRedrawUnlockScreen();
// Back to zero, and an update is asked for.
void RyRedrawForceUnlockScreen();
inline bool RyRedrawIsScreenLocked()
{
    return RyLockScreenCount > 0;
}
// A saved count put back; zero asks for an update.
void RyRedrawRestoreLockScreen(uint32_t count);
// Sets the screen dirty and asks for an update.
void RyRedrawSetScreenDirty();
// Asks for an update when the screen is dirty and not locked: the update bit of the engine's
// pending actions.
void RyRedrawRequestUpdate();
// Every open stack: its layers computed again and its whole window dirty.
void RyRedrawDirtyAllStacks();
// Nothing while locked or clean; otherwise every open stack, from the last of the list to the
// first, applies its updates, and the screen is clean.
void RyRedrawUpdateScreen();
