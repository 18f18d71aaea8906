// The canvas module's fonts: a font value holds one record of the engine's font cache, found or
// made by name, style (bit 0 bold, bit 1 italic) and size. The font cache lives above this
// library, so it is reached through hooks that the engine installs at start-up; until then no
// font can be made and text operations fail with "no fonts".
#pragma once

#include "foundation/api.h"
#include "graphics/context.h"

// What the canvas asks of the font cache. A font is the cache's record, held by reference.
struct RyCanvasFontHooks
{
    bool (*create)(RyNameRef name, uint32_t style, uint16_t size, void *&r_font);
    void (*release)(void *font);
    float (*ascent)(void *font);
    float (*descent)(void *font);
    float (*measure)(void *font, RyStringRef text, const RyGAffineTransform &transform);
    // False when the font cannot say where its glyphs land.
    bool (*image_bounds)(void *font, RyStringRef text, const RyGAffineTransform &transform,
                         RyGRectangle &r_bounds);
    // Draws on one baseline from the location, in the context's fill paint.
    void (*draw)(void *font, RyGContextRef context, RyStringRef text, RyGPoint location);
    void *(*handle)(void *font);
};

// Installs the font cache's hooks; once, before start-up.
RY_API void RyCanvasInstallFontHooks(const RyCanvasFontHooks &hooks);

RY_API [[nodiscard]] bool RyCanvasFontMake(RyStringRef name, RyCustomValueRef &r_font);
RY_API [[nodiscard]] bool RyCanvasFontMakeWithStyle(RyStringRef name, bool bold, bool italic,
                                                    RyCustomValueRef &r_font);
RY_API [[nodiscard]] bool RyCanvasFontMakeWithSize(RyStringRef name, bool bold, bool italic,
                                                   uint32_t size, RyCustomValueRef &r_font);
RY_API [[nodiscard]] bool RyCanvasFontGetName(RyCustomValueRef font, RyStringRef &r_name);
RY_API [[nodiscard]] bool RyCanvasFontGetBold(RyCustomValueRef font, bool &r_bold);
RY_API [[nodiscard]] bool RyCanvasFontGetItalic(RyCustomValueRef font, bool &r_italic);
RY_API [[nodiscard]] bool RyCanvasFontGetSize(RyCustomValueRef font, uint32_t &r_size);
RY_API [[nodiscard]] bool RyCanvasFontSetName(RyStringRef name, RyCustomValueRef &x_font);
RY_API [[nodiscard]] bool RyCanvasFontSetBold(bool bold, RyCustomValueRef &x_font);
RY_API [[nodiscard]] bool RyCanvasFontSetItalic(bool italic, RyCustomValueRef &x_font);
RY_API [[nodiscard]] bool RyCanvasFontSetSize(uint32_t size, RyCustomValueRef &x_font);
RY_API [[nodiscard]] bool RyCanvasFontGetHandle(RyCustomValueRef font, void *&r_handle);
// {0, -ascent, width, ascent + descent} under the identity transform.
RY_API [[nodiscard]] bool RyCanvasFontMeasureTextTypographicBounds(RyStringRef text,
                                                                   RyCustomValueRef font,
                                                                   RyCustomValueRef &r_rect);
RY_API [[nodiscard]] bool RyCanvasFontMeasureTextImageBounds(RyStringRef text,
                                                             RyCustomValueRef font,
                                                             RyCustomValueRef &r_rect);
// The same with the canvas's font and device transform.
RY_API [[nodiscard]] bool
RyCanvasFontMeasureTextTypographicBoundsOnCanvas(RyStringRef text, RyCustomValueRef canvas,
                                                 RyCustomValueRef &r_rect);
RY_API [[nodiscard]] bool RyCanvasFontMeasureTextImageBoundsOnCanvas(RyStringRef text,
                                                                     RyCustomValueRef canvas,
                                                                     RyCustomValueRef &r_rect);

// The canvas's font and text.
RY_API [[nodiscard]] bool RyCanvasGetFont(RyCustomValueRef canvas, RyCustomValueRef &r_font);
RY_API [[nodiscard]] bool RyCanvasSetFont(RyCustomValueRef font, RyCustomValueRef canvas);
// Draws from the point, the start of the baseline.
RY_API [[nodiscard]] bool RyCanvasFillText(RyStringRef text, RyCustomValueRef point,
                                           RyCustomValueRef canvas);
// Aligned in the rectangle by an alignment code of RyCanvasAlignmentEvaluate; a code outside
// the nine draws nothing.
RY_API [[nodiscard]] bool RyCanvasFillTextAligned(RyStringRef text, uint32_t alignment,
                                                  RyCustomValueRef rect, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasMeasureText(RyStringRef text, RyCustomValueRef canvas,
                                              RyCustomValueRef &r_rect);
