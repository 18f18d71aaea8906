// The system layer's own parts of its start-up and shut-down.
#pragma once

#include "foundation/system/system.h"

// Parts of the system layer's start-up and shut-down.
bool RySLibraryInitialize(void);
void RySLibraryFinalize(void);
void RySCommandLineClear(void);
