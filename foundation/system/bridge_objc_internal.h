// The Objective-C bridge's hooks into the foundation's start-up and shut-down.
#pragma once

#include "foundation/system/bridge_objc.h"

// Module lifecycle, run by the foundation's start-up and shut-down.
bool RyObjcInitialize(void);
void RyObjcFinalize(void);
