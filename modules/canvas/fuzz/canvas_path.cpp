// Path data read from any bytes: a text that reads must read the same a second time, and a path
// with points has bounds that hold its last point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "modules/canvas/canvas_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    RyGPathRef first = nullptr, second = nullptr;
    if (!RyGPathCreateMutable(first) || !RyGPathCreateMutable(second)) std::abort();
    bool read = RyCanvasPathReadInstructions(bytes, size, first);
    if (RyCanvasPathReadInstructions(bytes, size, second) != read) std::abort();
    if (read && !RyGPathIsEqual(first, second)) std::abort();
    RyGPoint last;
    RyGRectangle bounds;
    if (read && RyGPathGetLastPoint(first, last) && RyGPathGetBounds(first, bounds) &&
        (last.x < bounds.x - 0.01f * (1 + std::abs(bounds.x)) ||
         last.y < bounds.y - 0.01f * (1 + std::abs(bounds.y))))
        std::abort();
    RyGPathRelease(first);
    RyGPathRelease(second);
    return 0;
}
