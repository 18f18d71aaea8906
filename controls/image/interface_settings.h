// Engine-wide interface settings that the image code reads: how painted pixels are stored,
// the quality JPEG is written at and the gamma of the screen PNG pixels are corrected for.
// Plain process-wide values on the main thread; the global properties set and read them.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "objects/appearance/patterns.h"
#include "platform/interface/screen_types.h"

// The stored forms, named by their export format ids.
enum RyPaintCompression : uint32_t
{
    kRyPaintCompressionGIF = 4,
    kRyPaintCompressionJPEG = 5,
    kRyPaintCompressionRLE = 6,
    kRyPaintCompressionPNG = 7,
};

RY_API RyPaintCompression RyInterfaceGetPaintCompression();
RY_API void RyInterfaceSetPaintCompression(RyPaintCompression compression);
// 0 to 100; larger values are stored as 100.
RY_API uint16_t RyInterfaceGetJPEGQuality();
RY_API void RyInterfaceSetJPEGQuality(uint32_t quality);
RY_API double RyInterfaceGetScreenGamma();
RY_API void RyInterfaceSetScreenGamma(double gamma);
// Back to the start-up values: "rle", 100 and 2.2.
RY_API void RyInterfaceSettingsReset();

// The paint tools' settings, one record for the engine: colours and patterns they fill and
// stroke with, the shape options and the images brushes stamp. The grid and its step are the
// engine's RyGrid and RyGridSize, which pointer editing snaps to as well. The global
// properties read and write the fields; the patterns are references the record holds.
struct RyPaintSettings
{
    RyColor brush_color = {0, 0, 0};
    RyColor pen_color = {0, 0, 0};
    // Fill and stroke with these instead of the colours.
    RyPatternRef brush_pattern = nullptr;
    RyPatternRef pen_pattern = nullptr;
    // The stroke width; 0 strokes nothing for closed shapes and one pixel for lines.
    uint16_t line_size = 0;
    bool filled = false;
    // Shapes grow from the press point both ways.
    bool centered = false;
    bool round_ends = false;
    // Dash lengths in pixels; none while the count is 0.
    uint16_t dash_count = 0;
    uint8_t dashes[65535] = {};
    uint16_t poly_sides = 4;
    // Shift holds angles to multiples of 360 / slices.
    uint16_t slices = 16;
    uint16_t round_radius = 15;
    uint16_t start_angle = 0;
    uint16_t arc_angle = 360;
    // Image ids; 101 to 136 are the built-in shapes 1 to 36.
    uint32_t brush = 108;
    uint32_t eraser = 102;
    uint32_t spray = 134;
    bool multiple = false;
    uint16_t multi_space = 1;
};

extern RyPaintSettings RyPaint;

// The values the engine starts with (grid on, step 4), releasing any patterns.
RY_API void RyPaintSettingsStartUp();
// What reset paint leaves: a white brush, lines 1 wide, the built-in brushes 8, 2 and 34, the
// grid off with a step of 8, the dashes, corner radius and angles kept.
RY_API void RyPaintSettingsResetPaint();
