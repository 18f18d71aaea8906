// What the graphics fuzz targets share: the foundation and the graphics library come up once for
// the whole run and go down at its end, so that the font machinery's own configuration is
// released and not reported as a leak.
#pragma once

#include <cstdlib>
#include <sanitizer/lsan_interface.h>

#include "foundation/fuzz/fuzz_support.h"
#include "graphics/library.h"

inline void RyFuzzStartGraphics()
{
    static const bool started = []
    {
        // The font configuration read at start-up holds its blocks in a form the leak checker
        // cannot follow, so they would count as leaks of the first input; shut-down releases them.
        __lsan_disable();
        bool up = RyFoundationStartup() && RyGInitialize();
        __lsan_enable();
        if (!up) return false;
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
