// What the graphics fuzz targets share: the foundation and the graphics library come up once for
// the whole run and go down at its end, so that the font machinery's own configuration is
// released and not reported as a leak.
#pragma once

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define RY_FUZZ_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RY_FUZZ_LEAK_CHECKER 1
#endif
#endif
#ifdef RY_FUZZ_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

#include "foundation/fuzz/fuzz_support.h"
#include "graphics/library.h"

// Pauses or resumes the leak checker; a build without the sanitizers has none to tell.
inline void RyFuzzPauseLeakChecks(bool pause)
{
#ifdef RY_FUZZ_LEAK_CHECKER
    if (pause)
        __lsan_disable();
    else
        __lsan_enable();
#else
    static_cast<void>(pause);
#endif
}

inline void RyFuzzStartGraphics()
{
    static const bool started = []
    {
        // The font configuration read at start-up holds its blocks in a form the leak checker
        // cannot follow, so they would count as leaks of the first input; shut-down releases them.
        RyFuzzPauseLeakChecks(true);
        bool up = RyFoundationStartup() && RyGInitialize();
        RyFuzzPauseLeakChecks(false);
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
