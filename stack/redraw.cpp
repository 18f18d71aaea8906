/*
 * Holds the screen-lock count that the header's inline functions change.
 */
#include "stack/redraw.h"

uint32_t RyLockScreenCount = 0;
