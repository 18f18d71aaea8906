// What the graphics fuzz targets share: the foundation and the graphics library come up once for
// the whole run and go down at its end, so that the font machinery's own configuration is
// released and not reported as a leak.
#pragma once

#include <cstdlib>

#include "foundation/fuzz/fuzz_support.h"
#include "graphics/library.h"

inline void RyFuzzStartGraphics()
{
    static const bool started = []
    {
        if (!RyFoundationStartup() || !RyGInitialize()) return false;
        std::atexit(
            []
            {
                RyGFinalize();
                RyFoundationShutdown();
            });
        return true;
    }();
    RY_FUZZ_CHECK(started);
}
