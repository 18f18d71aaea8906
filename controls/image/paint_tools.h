// The paint tools' images and cursors: the brushes, sprays and eraser that painting draws with,
// taken from images of the loaded stacks that carry the tools' ids, else from the built-in ones.
#pragma once

#include <cstdint>

class RyImage;

// Reloads the tools' images and cursors from the loaded stacks. The painting tools are not
// built yet, so there is nothing to reload.
void RyPaintToolsRefresh();

// A press of the paint tool on the image at the point (card coordinates) begins the tool's
// stroke there; answers whether the press was taken. Painting is not built yet: nothing is
// drawn and the press is left to the image's caller.
bool RyPaintToolsPress(RyImage &image, uint32_t tool, int16_t x, int16_t y);
