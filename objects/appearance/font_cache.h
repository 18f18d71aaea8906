// The fonts objects measure and draw text with, shared engine-wide: one record per font name,
// font flags and size for as long as someone holds it, so every object of a stack drawing in
// the same font measures through one platform font. A record may have no platform font; it is
// still valid and measures 0. Main thread only.
#pragma once

#include <cstdint>

#include "foundation/values/name.h"
#include "graphics/context.h"
#include "graphics/geometry.h"
#include "graphics/text.h"

struct RyFont;
typedef RyFont *RyFontRef;
struct RyPlatformFont;
struct HostFont;

// The font flags of a record: what the text style asks of the face, and whether the font
// measures with printer metrics.
enum : uint32_t
{
    kRyFontFlagBold = 0x01,
    kRyFontFlagItalic = 0x02,
    kRyFontFlagOblique = 0x04,
    kRyFontFlagExpanded = 0x08,
    kRyFontFlagCondensed = 0x10,
    kRyFontFlagPrinter = 0x20,
};

// A 16-bit text style (weight in bits 0-3, width in bits 4-7, italic 0x100, oblique 0x200)
// and the font flags it asks for: bold above the middle weight, expanded from width 6,
// condensed below width 5. The reverse starts from the plain style 0x55.
uint32_t RyTextStyleToFontFlags(uint16_t style);
uint16_t RyFontFlagsToTextStyle(uint32_t flags);

// Finds the record of the name (family before any comma), flags and size in points, or makes
// it; the caller owns one reference. False, with the error pending, only without memory.
[[nodiscard]] bool RyFontCreate(RyNameRef name, uint32_t flags, uint16_t size, RyFontRef &r_font);
// The record of a platform font: any record already holding it (null matches null), whatever
// its key, else a new one for the key.
[[nodiscard]] bool RyFontCreateWithPlatformFont(RyNameRef name, uint32_t flags, uint16_t size,
                                                RyPlatformFont *platform, RyFontRef &r_font);
RyFontRef RyFontRetain(RyFontRef font);
// A null record is ignored; the last release frees the record (its platform font stays in the
// root's list).
void RyFontRelease(RyFontRef font);

RyNameRef RyFontGetName(RyFontRef font);
uint32_t RyFontGetStyle(RyFontRef font);
uint16_t RyFontGetSize(RyFontRef font);
// Whether the record's flags ask for printer metrics; false for null.
bool RyFontIsPrinterFont(RyFontRef font);
// The advance of every character in whole pixels when the font is monospaced, else 0.
int32_t RyFontGetFixedAdvance(RyFontRef font);
// Borrowed from the dispatch root's list; null for null or a record without one.
RyPlatformFont *RyFontGetPlatformFont(RyFontRef font);
// The typeface of the record's platform font, which it must have.
HostFont *RyFontGetPlatformHandle(RyFontRef font);
// Line metrics in pixels; 0 for null or a record without a platform font.
float RyFontGetAscent(RyFontRef font);
float RyFontGetDescent(RyFontRef font);
float RyFontGetLeading(RyFontRef font);
float RyFontGetAverageCharWidth(RyFontRef font);

// Long text goes to the graphics library in segments (see font_segments.h): the callback gets
// each segment's units in turn, front to back, or back to front with from_end. An empty range
// or a record without a platform font calls nothing.
typedef void (*RyFontSegmentCallback)(RyFontRef font, const char16_t *units, uint32_t length,
                                      void *data);
void RyFontForEachSegment(RyFontRef font, RyStringRef text, RyRange range,
                          RyFontSegmentCallback callback, void *data, bool from_end);

// The advance width of a range of the text's code units (clamped to the text) under the
// transform, the sum of its segments' widths; the rounded forms floor it. An empty text or a
// record without a platform font measures 0.
float RyFontMeasureTextSubstring(RyFontRef font, RyStringRef text, RyRange range,
                                 const RyGAffineTransform &transform);
float RyFontMeasureText(RyFontRef font, RyStringRef text, const RyGAffineTransform &transform);
int32_t RyFontMeasureTextRounded(RyFontRef font, RyStringRef text,
                                 const RyGAffineTransform &transform);
int32_t RyFontMeasureTextSubstringRounded(RyFontRef font, RyStringRef text, RyRange range,
                                          const RyGAffineTransform &transform);
// The union of the segments' ink-free bounds, each placed at the advance of those before it;
// {0, 0, 0, 0} for nothing to measure. Always true.
bool RyFontMeasureTextSubstringBounds(RyFontRef font, RyStringRef text, RyRange range,
                                      const RyGAffineTransform &transform, RyGRectangle &r_bounds);
bool RyFontMeasureTextBounds(RyFontRef font, RyStringRef text, const RyGAffineTransform &transform,
                             RyGRectangle &r_bounds);
// Draws a range of the text on one baseline from the location into the graphics context, in
// its fill paint; right-to-left text ends at the location plus its width. Segmented, each
// segment is drawn where the pen has got to (right-to-left from the last segment), the pen
// moving by the segment's width under the context's device transform; unsegmented, the range
// is drawn in one piece. A record without a platform font draws nothing.
void RyFontDrawTextSubstring(RyFontRef font, RyGContextRef context, RyStringRef text, RyRange range,
                             RyGPoint location, bool right_to_left, bool segmented);
void RyFontDrawText(RyFontRef font, RyGContextRef context, RyStringRef text, RyGPoint location,
                    bool right_to_left, bool segmented);
// Shapes the range as RyFontDrawTextSubstring draws it, handing each glyph run to the callback
// with the origin its glyphs are placed from; false when shaping failed or the callback
// stopped it.
typedef bool (*RyFontShapedRunCallback)(void *data, const RyGShapedRun &run, RyGPoint origin);
[[nodiscard]] bool RyFontShapeTextSubstring(RyFontRef font, RyStringRef text, RyRange range,
                                            RyGPoint location, bool right_to_left, bool segmented,
                                            RyFontShapedRunCallback callback, void *data);

// Every record lets go of its platform font; the root calls it before destroying its list.
void RyFontForgetPlatformFonts();
// After font files come or go: the root's list is made again and every record asks it anew
// for the platform font of its key.
void RyFontReloadPlatformFonts();

// How many records are alive: the cache is empty once every holder has let go.
uint32_t RyFontCacheCount();
