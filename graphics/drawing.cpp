// Vector drawing playback. The drawing operations are not read yet, so playback draws
// nothing; image representations already route their vector data here.
#include "graphics/drawing.h"

void RyGContextDrawDrawing(RyGContextRef, const void *, uint32_t, RyGRectangle, RyGRectangle,
                           RyGPaintRef)
{
}
