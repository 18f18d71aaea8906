// Library-wide objects made at start-up.
#pragma once

#include "graphics/paint.h"

// The opaque black paint of a new context's first state, or none before start-up.
RyGPaintRef RyGGetDefaultPaint(void);
