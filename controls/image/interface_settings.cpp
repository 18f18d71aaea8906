// The interface settings and their start-up values.
#include "controls/image/interface_settings.h"

#include "objects/appearance/geometry.h"

namespace
{

// Holds process-wide values behind getters and setters, and fills the shared RyPaint record with
// one of two sets of defaults. Both paint functions drop the held patterns first;
// RyPaintSettingsStartUp then replaces the whole record, while RyPaintSettingsResetPaint writes
// named fields and leaves the others as they were.
RyPaintCompression s_paint_compression = kRyPaintCompressionRLE;
uint16_t s_jpeg_quality = 100;
double s_screen_gamma = 2.2;

// Clears the pointers after releasing them, so a second call cannot release the same reference
// twice.
void ReleasePatterns()
{
    RyPatternRelease(RyPaint.brush_pattern);
    RyPatternRelease(RyPaint.pen_pattern);
    RyPaint.brush_pattern = nullptr;
    RyPaint.pen_pattern = nullptr;
}

} // namespace

RyPaintSettings RyPaint;

RyPaintCompression RyInterfaceGetPaintCompression()
{
    return s_paint_compression;
}

void RyInterfaceSetPaintCompression(RyPaintCompression compression)
{
    s_paint_compression = compression;
}

uint16_t RyInterfaceGetJPEGQuality()
{
    return s_jpeg_quality;
}

void RyInterfaceSetJPEGQuality(uint32_t quality)
{
    // The limit is applied in 32 bits before narrowing: 65537 becomes 100, where a plain cast
    // would give 1.
    s_jpeg_quality = uint16_t(quality < 100 ? quality : 100);
}

double RyInterfaceGetScreenGamma()
{
    return s_screen_gamma;
}

void RyInterfaceSetScreenGamma(double gamma)
{
    s_screen_gamma = gamma;
}

void RyInterfaceSettingsReset()
{
    s_paint_compression = kRyPaintCompressionRLE;
    s_jpeg_quality = 100;
    s_screen_gamma = 2.2;
}

void RyPaintSettingsStartUp()
{
    // Must come before the record is overwritten, or the pattern references would be lost
    // unreleased.
    ReleasePatterns();
    RyPaint = RyPaintSettings{};
    RyGrid = true;
    RyGridSize = 4;
}

void RyPaintSettingsResetPaint()
{
    ReleasePatterns();
    RyPaint.brush_color = {0xFFFF, 0xFFFF, 0xFFFF};
    RyPaint.pen_color = {0, 0, 0};
    RyPaint.line_size = 1;
    RyPaint.filled = false;
    RyPaint.centered = false;
    RyPaint.round_ends = false;
    RyPaint.poly_sides = 4;
    RyPaint.slices = 16;
    RyPaint.brush = 108;
    RyPaint.eraser = 102;
    RyPaint.spray = 134;
    RyPaint.multiple = false;
    RyPaint.multi_space = 1;
    RyGrid = false;
    RyGridSize = 8;
}
