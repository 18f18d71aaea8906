// The stream module's hooks into the foundation's start-up and shut-down.
#pragma once

#include "foundation/io/stream.h"

// Module lifecycle, run by the foundation's start-up and shut-down.
bool RyStreamInitialize(void);
void RyStreamFinalize(void);
