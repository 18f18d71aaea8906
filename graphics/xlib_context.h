// Contexts that draw straight onto an X drawable, for the window layer to put a stack surface's
// pixels on the screen. The connection, the drawable and its visual are the window layer's own
// handles, passed through untouched: this library never opens a connection or names an X type.
#pragma once

#include "graphics/context.h"

// A context over the drawable, which is width × height pixels of the visual; false when the
// back end cannot make it. The connection must outlive the context.
RY_API [[nodiscard]] bool RyGContextCreateWithXlibDrawable(void *display, unsigned long drawable,
                                                           void *visual, uint32_t width,
                                                           uint32_t height,
                                                           RyGContextRef &r_context);
// The drawable was resized; later drawing covers the new size. RyGContextFlush hands what was
// drawn to the connection's output, which the window layer then syncs.
RY_API void RyGContextSetXlibDrawableSize(RyGContextRef context, uint32_t width, uint32_t height);
