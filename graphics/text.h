// Text: the font files the engine loads for the running program, and the measuring and
// drawing of one line of UTF-16 text in a platform font. Lengths are in bytes (two per code
// unit). A missing font set-up or any failure of the font machinery ends an operation quietly:
// drawing draws nothing, measuring answers 0 or false.
#pragma once

#include "foundation/collections/proper_list.h"
#include "graphics/context.h"
#include "platform/host/host_fonts.h"

// The description callers pass with every measure and draw. Only the handle and the size pick
// the face; the rest matters to the width cache alone.
struct RyGFont
{
    HostFontRef handle;
    // The em size in pixels; 14 bits are used.
    uint16_t size;
    // Non-zero for a font whose characters all advance alike.
    uint16_t fixed_advance;
    float ascent;
    float descent;
    float leading;
    uint8_t printer;
};

// Makes a font file available to text, ahead of the system's fonts of the same family. Adding
// a path again changes nothing; a file that cannot be read as fonts fails and changes nothing.
RY_API bool RyGFontAddFile(RyStringRef path);
RY_API bool RyGFontRemoveFile(RyStringRef path);
// The family of the face text in the font is drawn with: the font's own face when an added
// file or the system has it, else the family that stands in for it. False when text is not
// set up or no face is found.
RY_API bool RyGFontGetFamily(const RyGFont &font, RyStringRef &r_family);
// The system's family names, then those of the added files (a family may so appear twice).
RY_API bool RyGFontListFamilies(RyProperListRef &r_families);

// The advance width of the text, trailing white space included; the widest line's when the
// text holds line breaks. Results are cached by text, font and the four components a, b, c, d
// of the transform, which does not change the result itself.
RY_API float RyGMeasureText(RyGContextRef context, const char16_t *text, uint32_t byte_length,
                            const RyGFont &font, RyGAffineTransform transform);
// The width RyGMeasureText has kept for the text, font and transform; false, measuring
// nothing, when it keeps none.
RY_API bool RyGMeasureTextIfCached(const char16_t *text, uint32_t byte_length, const RyGFont &font,
                                   RyGAffineTransform transform, float &r_width);
// The same, never cached.
RY_API float RyGMeasurePlatformText(const char16_t *text, uint32_t byte_length,
                                    const RyGFont &font);
// The ink-free bounds of one line: x and width without trailing white space, y the negated
// baseline, height the line's. False for a text with a line break.
RY_API bool RyGMeasurePlatformTextBounds(const char16_t *text, uint32_t byte_length,
                                         const RyGFont &font, RyGRectangle &r_bounds);
// Draws the text on one baseline from the location; right-to-left text ends at the location
// plus its width.
RY_API void RyGContextDrawPlatformText(RyGContextRef context, const char16_t *text,
                                       uint32_t byte_length, RyGPoint location, const RyGFont &font,
                                       bool right_to_left);

// One glyph of a shaped run: its index in the run's face and where it goes from the text's
// origin, in pixels at the font's size, y downwards.
struct RyGGlyph
{
    uint32_t index;
    float x;
    float y;
};

struct RyGFace;

// Glyphs of one face shaped from a piece of a line, in the order they are drawn, with the
// characters they show as UTF-8 and, for each byte of those, the index of the first glyph of
// its cluster. The face is the one the layout chose for the characters: the font's own, or the
// first fallback face that has them. Valid during the callback only.
struct RyGShapedRun
{
    const RyGFace *face;
    float size;
    const RyGGlyph *glyphs;
    uint32_t glyph_count;
    const char *text;
    uint32_t text_length;
    const uint32_t *clusters;
};
// Answering false stops the shaping, which then fails.
typedef bool (*RyGShapedRunCallback)(void *context, const RyGShapedRun &run);

// Shapes one line as RyGContextDrawPlatformText draws it, handing each run to the callback;
// the advance of the whole text goes to r_width. False when text is not set up, the layout
// fails or the callback stops it.
RY_API bool RyGShapePlatformText(const char16_t *text, uint32_t byte_length, const RyGFont &font,
                                 bool right_to_left, RyGShapedRunCallback callback, void *context,
                                 float &r_width);
// Draws a run from the origin in the context's fill; into a target that keeps text (a document
// page) the run's characters go along, for a cluster map that follows the text one way.
RY_API void RyGContextDrawShapedRun(RyGContextRef context, const RyGShapedRun &run,
                                    RyGPoint origin);
// The family name of a run's face (UTF-8, the face's); null for none.
RY_API const char *RyGFaceGetFamilyName(const RyGFace *face);

// The font's line metrics in pixels at its size, from the face its handle resolves to: ascent
// above and descent below the baseline, and the gap between lines. False when no face can be
// found.
struct RyGFontMetrics
{
    float ascent;
    float descent;
    float leading;
};
RY_API bool RyGFontGetMetrics(const RyGFont &font, RyGFontMetrics &r_metrics);

// Forgets every cached text width.
RY_API void RyGFlushCaches(void);
