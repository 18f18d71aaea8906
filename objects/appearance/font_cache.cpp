// The font records: a list, newest first, searched by name value, flags and size. Each record
// borrows its platform font from the dispatch root's list and measures through the graphics
// library's width cache.
#include "objects/appearance/font_cache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "graphics/text.h"
#include "graphics/text_draw.h"
#include "objects/appearance/font_segments.h"
#include "objects/dispatch/dispatch.h"
#include "platform/interface/font_list.h"

struct RyFont
{
    int32_t references;
    RyFont *next;
    RyNameRef name;
    uint32_t flags;
    uint16_t size;
    // kUnmeasured until the record first measures or draws.
    int32_t fixed_advance;
    // Borrowed from the dispatch root's platform font list; null when the request gave no
    // face the platform can describe, or the list was flushed. The record still measures. It
    // may be pending until the record is first asked about its text (PlatformOf).
    RyPlatformFont *platform;
};

namespace
{

RyFont *s_fonts = nullptr;

constexpr int32_t kUnmeasured = -1;

enum : uint16_t
{
    kStylePlain = 0x55,
    kStyleWeightMask = 0x0F,
    kStyleWidthMask = 0xF0,
    kStyleItalic = 0x100,
    kStyleOblique = 0x200,
    kWeightMedium = 5,
    kWeightBold = 7,
    kWidthNormal = 5,
    kWidthExpanded = 0x70,
    kWidthCondensed = 0x30,
};

// The record's platform font, completed: a record opened with its object measures nothing until
// it is asked to.
RyPlatformFont *PlatformOf(const RyFont &font)
{
    return RyPlatformFontSettle(font.platform);
}

RyGFont DescriptionOf(const RyFont &font, int32_t fixed_advance)
{
    RyPlatformFont *platform = PlatformOf(font);
    if (platform == nullptr) return {};
    return {platform->font,
            font.size,
            uint16_t(fixed_advance),
            platform->ascent,
            platform->descent,
            platform->leading,
            uint8_t((font.flags & kRyFontFlagPrinter) != 0 ? 1 : 0)};
}

int32_t FixedAdvanceOf(RyFont &font);

RyGFont GraphicsFontOf(RyFont &font)
{
    return DescriptionOf(font, FixedAdvanceOf(font));
}

// The code units of a range of a text, clamped to it, and where its spaces are. Text held as
// UTF-16 is read where it lies; native text is widened into the holder itself when the range
// is short, as lines are, and only longer ranges take memory of their own.
class RangeUnits
{
  public:
    RangeUnits(RyStringRef text, RyRange range)
    {
        uint32_t total = RyStringGetLength(text);
        uint32_t offset = std::min(range.offset, total);
        m_length = std::min(range.length, total - offset);
        if (m_length == 0) return;
        const char16_t *held = RyStringGetUnicodeCharPtr(text);
        m_units = held != nullptr ? held + offset : m_inline;
        if (m_length > kInline)
        {
            m_heap_spaces.reset(new (std::nothrow) uint64_t[RyFontSpaceWords(m_length)]);
            if (held == nullptr)
            {
                m_heap.reset(new (std::nothrow) char16_t[m_length]);
                m_units = m_heap.get();
            }
            if (m_units == nullptr || m_heap_spaces == nullptr)
            {
                m_length = 0;
                return;
            }
        }
        if (held == nullptr)
            RyStringGetChars(text, {offset, m_length}, m_heap != nullptr ? m_heap.get() : m_inline);
        RyFontFindSpaces(m_units, m_length, Spaces());
    }
    const char16_t *Units() const { return m_units; }
    uint64_t *Spaces() { return m_heap_spaces != nullptr ? m_heap_spaces.get() : m_inline_spaces; }
    // 0 for an empty range or without memory.
    uint32_t Length() const { return m_length; }

  private:
    static constexpr uint32_t kInline = 256;
    const char16_t *m_units = nullptr;
    char16_t m_inline[kInline];
    uint64_t m_inline_spaces[RyFontSpaceWords(kInline)];
    std::unique_ptr<char16_t[]> m_heap;
    std::unique_ptr<uint64_t[]> m_heap_spaces;
    uint32_t m_length = 0;
};

// Walks the segments of a range of the text for the measuring and drawing here, which visit
// each one inline rather than through a callback.
template <typename Visit>
void ForEachSegmentOf(RyFontRef font, RyStringRef text, RyRange range, bool from_end, Visit &&visit)
{
    if (font == nullptr || font->platform == nullptr) return;
    RangeUnits units(text, range);
    const char16_t *begin = units.Units();
    RyFontWalkSegments(begin, units.Length(), units.Spaces(), from_end,
                       [&](uint32_t offset, uint32_t length) { visit(begin + offset, length); });
}

// Each segment's bounds, placed at the advance of the segments before it: trailing white space
// moves what follows though the bounds leave it out.
struct BoundsState
{
    RyGRectangle bounds;
    float advance;
    const RyGAffineTransform *transform;
};

void BoundSegment(RyFontRef font, const char16_t *units, uint32_t length, void *data)
{
    auto &state = *static_cast<BoundsState *>(data);
    RyGFont description = GraphicsFontOf(*font);
    RyGRectangle bounds;
    if (RyGMeasurePlatformTextBounds(units, length * 2, description, bounds))
    {
        bounds.x += state.advance;
        state.bounds = RyGRectangleUnion(state.bounds, bounds);
    }
    state.advance += RyGMeasureText(nullptr, units, length * 2, description, *state.transform);
}

// Drawing goes into the context; shaping, with a callback, hands the runs to it instead and
// measures without a context.
struct DrawState
{
    RyGContextRef context;
    RyGPoint pen;
    bool right_to_left;
    RyFontShapedRunCallback shaped = nullptr;
    void *data = nullptr;
    bool failed = false;
};

void DrawSegment(RyFontRef font, const char16_t *units, uint32_t length, void *data)
{
    auto &state = *static_cast<DrawState *>(data);
    RyGFont description = GraphicsFontOf(*font);
    RyGAffineTransform device = state.context != nullptr
                                    ? RyGContextGetDeviceTransform(state.context)
                                    : RyGAffineTransformMakeIdentity();
    const char16_t *whole = units;
    const uint32_t whole_length = length;
    RyGPoint at = state.pen;
    if (state.right_to_left)
    {
        // Spaces at the ends of a right-to-left piece would be laid out at the wrong side of
        // it, as if they ran left to right: the piece's own spaces are left out and its letters
        // drawn where the whole line would have them, after the trailing spaces, which come
        // first from the left.
        uint32_t first = 0, end = length;
        while (first < end && units[first] == u' ')
            first++;
        while (end > first && units[end - 1] == u' ')
            end--;
        if (end != length)
            at.x +=
                RyGMeasureText(state.context, units + end, (length - end) * 2, description, device);
        units += first;
        length = end - first;
    }
    // Left to right the whole segment is laid out to be drawn or shaped, and that layout's
    // advance is the segment's width: it is measured apart only when it was not laid out.
    float width = 0;
    bool laid_out = false;
    if (length != 0 && state.shaped != nullptr)
    {
        struct Origin
        {
            DrawState *state;
            RyGPoint at;
        } origin{&state, at};
        auto hand = [](void *data, const RyGShapedRun &run)
        {
            auto &o = *static_cast<Origin *>(data);
            return o.state->shaped(o.state->data, run, o.at);
        };
        laid_out = RyGShapePlatformText(units, length * 2, description, state.right_to_left, hand,
                                        &origin, width);
        if (!laid_out) state.failed = true;
    }
    else if (length != 0)
        laid_out = RyGContextDrawPlatformTextMeasured(state.context, units, length * 2, at,
                                                      description, state.right_to_left, width);
    if (!laid_out || state.right_to_left)
        width = RyGMeasureText(state.context, whole, whole_length * 2, description, device);
    state.pen.x += width;
}

RyPlatformFont *AskPlatformFont(RyNameRef name, uint32_t flags, uint16_t size)
{
    if (RyDispatcher == nullptr) return nullptr;
    RyFontListDeferral deferral;
    uint16_t request = size;
    return RyDispatcher->GetPlatformFont(name, &request, RyFontFlagsToTextStyle(flags),
                                         (flags & kRyFontFlagPrinter) != 0 ? 1 : 0);
}

float MeasureUnits(const RyGFont &font, const char16_t *units, uint32_t count)
{
    return RyGMeasurePlatformText(units, count * 2, font);
}

// A font is monospaced when a space and "i", "l", "m" and "w" all advance alike.
int32_t MeasureFixedAdvance(const RyFont &font)
{
    RyGFont description = DescriptionOf(font, 0);
    const char16_t space = u' ';
    float width = std::max(MeasureUnits(description, &space, 1), 0.0f);
    if (width == 0) return 0;
    for (char16_t probe : {u'i', u'l', u'm', u'w'})
        if (MeasureUnits(description, &probe, 1) != width) return 0;
    return int32_t(std::floor(width + 0.5f));
}

// Measured with the platform font the record first uses, and kept when the fonts reload.
int32_t FixedAdvanceOf(RyFont &font)
{
    if (font.fixed_advance == kUnmeasured) font.fixed_advance = MeasureFixedAdvance(font);
    return font.fixed_advance;
}

} // namespace

uint32_t RyTextStyleToFontFlags(uint16_t style)
{
    uint32_t flags = 0;
    if ((style & kStyleItalic) != 0) flags |= kRyFontFlagItalic;
    if ((style & kStyleOblique) != 0) flags |= kRyFontFlagOblique;
    if ((style & kStyleWeightMask) > kWeightMedium) flags |= kRyFontFlagBold;
    uint32_t width = (style & kStyleWidthMask) >> 4;
    if (width > kWidthNormal) flags |= kRyFontFlagExpanded;
    if (width < kWidthNormal) flags |= kRyFontFlagCondensed;
    return flags;
}

uint16_t RyFontFlagsToTextStyle(uint32_t flags)
{
    uint16_t style = kStylePlain;
    if ((flags & kRyFontFlagItalic) != 0) style |= kStyleItalic;
    if ((flags & kRyFontFlagOblique) != 0) style |= kStyleOblique;
    if ((flags & kRyFontFlagBold) != 0) style |= kWeightBold;
    if ((flags & kRyFontFlagExpanded) != 0) style |= kWidthExpanded;
    // Condensed wins over expanded.
    if ((flags & kRyFontFlagCondensed) != 0)
        style = uint16_t((style & ~kStyleWidthMask) | kWidthCondensed);
    return style;
}

bool RyFontCreate(RyNameRef name, uint32_t flags, uint16_t size, RyFontRef &r_font)
{
    for (RyFont *font = s_fonts; font != nullptr; font = font->next)
        if (font->name == name && font->flags == flags && font->size == size)
        {
            r_font = RyFontRetain(font);
            return true;
        }
    return RyFontCreateWithPlatformFont(name, flags, size, AskPlatformFont(name, flags, size),
                                        r_font);
}

bool RyFontCreateWithPlatformFont(RyNameRef name, uint32_t flags, uint16_t size,
                                  RyPlatformFont *platform, RyFontRef &r_font)
{
    // Requests the platform answers alike share one record, which keeps the first request's
    // key.
    for (RyFont *font = s_fonts; font != nullptr; font = font->next)
        if (font->platform == platform)
        {
            r_font = RyFontRetain(font);
            return true;
        }
    RyFont *font = new (std::nothrow) RyFont{};
    if (font == nullptr) return RyErrorThrowOutOfMemory();
    font->references = 1;
    font->name = RyValueRetain(name);
    font->flags = flags;
    font->size = size;
    font->platform = platform;
    font->fixed_advance = font->platform != nullptr ? kUnmeasured : 0;
    font->next = s_fonts;
    s_fonts = font;
    r_font = font;
    return true;
}

RyFontRef RyFontRetain(RyFontRef font)
{
    if (font != nullptr) font->references += 1;
    return font;
}

void RyFontRelease(RyFontRef font)
{
    if (font == nullptr || --font->references > 0) return;
    for (RyFont **link = &s_fonts; *link != nullptr; link = &(*link)->next)
        if (*link == font)
        {
            *link = font->next;
            break;
        }
    // The platform font stays in the root's list.
    RyValueRelease(font->name);
    delete font;
}

RyNameRef RyFontGetName(RyFontRef font)
{
    return font->name;
}

uint32_t RyFontGetStyle(RyFontRef font)
{
    return font->flags;
}

uint16_t RyFontGetSize(RyFontRef font)
{
    return font->size;
}

bool RyFontIsPrinterFont(RyFontRef font)
{
    return font != nullptr && (font->flags & kRyFontFlagPrinter) != 0;
}

int32_t RyFontGetFixedAdvance(RyFontRef font)
{
    return font != nullptr ? FixedAdvanceOf(*font) : 0;
}

RyPlatformFont *RyFontGetPlatformFont(RyFontRef font)
{
    return font != nullptr ? PlatformOf(*font) : nullptr;
}

HostFont *RyFontGetPlatformHandle(RyFontRef font)
{
    return PlatformOf(*font)->font;
}

float RyFontGetAscent(RyFontRef font)
{
    RyPlatformFont *platform = RyFontGetPlatformFont(font);
    return platform != nullptr ? platform->ascent : 0;
}

float RyFontGetDescent(RyFontRef font)
{
    RyPlatformFont *platform = RyFontGetPlatformFont(font);
    return platform != nullptr ? platform->descent : 0;
}

float RyFontGetLeading(RyFontRef font)
{
    RyPlatformFont *platform = RyFontGetPlatformFont(font);
    return platform != nullptr ? platform->leading : 0;
}

float RyFontGetAverageCharWidth(RyFontRef font)
{
    RyPlatformFont *platform = RyFontGetPlatformFont(font);
    return platform != nullptr ? platform->average_width : 0;
}

void RyFontForEachSegment(RyFontRef font, RyStringRef text, RyRange range,
                          RyFontSegmentCallback callback, void *data, bool from_end)
{
    ForEachSegmentOf(font, text, range, from_end,
                     [&](const char16_t *units, uint32_t length)
                     { callback(font, units, length, data); });
}

float RyFontMeasureTextSubstring(RyFontRef font, RyStringRef text, RyRange range,
                                 const RyGAffineTransform &transform)
{
    if (font == nullptr) return 0;
    RyGFont description = GraphicsFontOf(*font);
    float width = 0;
    ForEachSegmentOf(font, text, range, false,
                     [&](const char16_t *units, uint32_t length) {
                         width +=
                             RyGMeasureText(nullptr, units, length * 2, description, transform);
                     });
    return width;
}

float RyFontMeasureText(RyFontRef font, RyStringRef text, const RyGAffineTransform &transform)
{
    return RyFontMeasureTextSubstring(font, text, {0, RyStringGetLength(text)}, transform);
}

int32_t RyFontMeasureTextRounded(RyFontRef font, RyStringRef text,
                                 const RyGAffineTransform &transform)
{
    return int32_t(std::floor(RyFontMeasureText(font, text, transform)));
}

int32_t RyFontMeasureTextSubstringRounded(RyFontRef font, RyStringRef text, RyRange range,
                                          const RyGAffineTransform &transform)
{
    return int32_t(std::floor(RyFontMeasureTextSubstring(font, text, range, transform)));
}

bool RyFontMeasureTextSubstringBounds(RyFontRef font, RyStringRef text, RyRange range,
                                      const RyGAffineTransform &transform, RyGRectangle &r_bounds)
{
    BoundsState state{{0, 0, 0, 0}, 0, &transform};
    ForEachSegmentOf(font, text, range, false,
                     [&](const char16_t *units, uint32_t length)
                     { BoundSegment(font, units, length, &state); });
    r_bounds = state.bounds;
    return true;
}

bool RyFontMeasureTextBounds(RyFontRef font, RyStringRef text, const RyGAffineTransform &transform,
                             RyGRectangle &r_bounds)
{
    return RyFontMeasureTextSubstringBounds(font, text, {0, RyStringGetLength(text)}, transform,
                                            r_bounds);
}

void RyFontDrawTextSubstring(RyFontRef font, RyGContextRef context, RyStringRef text, RyRange range,
                             RyGPoint location, bool right_to_left, bool segmented)
{
    DrawState state{context, location, right_to_left};
    if (segmented)
    {
        // The segments follow one pen: their glyphs go to the back end as one draw.
        RyGContextBeginTextBatch(context);
        ForEachSegmentOf(font, text, range, right_to_left,
                         [&](const char16_t *units, uint32_t length)
                         { DrawSegment(font, units, length, &state); });
        RyGContextEndTextBatch(context);
        return;
    }
    if (font == nullptr || font->platform == nullptr) return;
    RangeUnits units(text, range);
    if (units.Length() != 0) DrawSegment(font, units.Units(), units.Length(), &state);
}

void RyFontDrawText(RyFontRef font, RyGContextRef context, RyStringRef text, RyGPoint location,
                    bool right_to_left, bool segmented)
{
    RyFontDrawTextSubstring(font, context, text, {0, RyStringGetLength(text)}, location,
                            right_to_left, segmented);
}

bool RyFontShapeTextSubstring(RyFontRef font, RyStringRef text, RyRange range, RyGPoint location,
                              bool right_to_left, bool segmented, RyFontShapedRunCallback callback,
                              void *data)
{
    DrawState state{nullptr, location, right_to_left, callback, data};
    if (segmented)
    {
        ForEachSegmentOf(font, text, range, right_to_left,
                         [&](const char16_t *units, uint32_t length)
                         { DrawSegment(font, units, length, &state); });
        return !state.failed;
    }
    if (font == nullptr || font->platform == nullptr) return true;
    RangeUnits units(text, range);
    if (units.Length() != 0) DrawSegment(font, units.Units(), units.Length(), &state);
    return !state.failed;
}

uint32_t RyFontCacheCount()
{
    uint32_t count = 0;
    for (RyFont *font = s_fonts; font != nullptr; font = font->next)
        count += 1;
    return count;
}

void RyFontForgetPlatformFonts()
{
    for (RyFont *font = s_fonts; font != nullptr; font = font->next)
        font->platform = nullptr;
}

void RyFontReloadPlatformFonts()
{
    RyGFlushCaches();
    if (RyDispatcher == nullptr) return;
    RyDispatcher->FlushPlatformFonts();
    // Fixed advances stay as they were measured.
    for (RyFont *font = s_fonts; font != nullptr; font = font->next)
        font->platform = AskPlatformFont(font->name, font->flags, font->size);
}
