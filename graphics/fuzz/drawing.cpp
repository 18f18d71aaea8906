// Compiled drawings come from stack files. Whatever the bytes, playing them reads nothing
// beyond the data and leaves the context valid, with its states restored and no path open,
// so that later drawing into it works.
#include <cstdio>
#include <cstdlib>

#include "foundation/values/value.h"
#include "graphics/drawing.h"
#include "graphics/fuzz/graphics_fuzz_support.h"
#include "graphics/library.h"

namespace
{

void Check(bool condition, const char *what)
{
    if (condition) return;
    std::fprintf(stderr, "drawing fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartGraphics();
    RyGContextRef context;
    Check(RyGContextCreate(24, 24, true, context), "no context");
    RyGPaintRef current;
    Check(RyGPaintCreateWithSolidColor(0, 0, 1, 1, current), "no paint");
    RyGContextDrawDrawing(context, data, size, {0, 0, 100, 100}, {0, 0, 24, 24}, current);
    Check(RyGContextIsValid(context), "the context was invalidated");
    // Beginning a path while one is open is misuse that invalidates the context.
    RyGContextBeginPath(context);
    Check(RyGContextIsValid(context), "a path was left open");
    RyGContextAddRectangle(context, {0, 0, 2, 2});
    RyGContextFill(context);
    Check(RyGContextIsValid(context), "later drawing failed");
    // So is restoring the first state: it fails only when no saved state was left behind.
    RyGContextRestore(context);
    Check(!RyGContextIsValid(context), "a state was left saved");
    RyGPaintRelease(current);
    RyGContextRelease(context);
    return 0;
}
