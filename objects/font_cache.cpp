// The font records: a list, newest first, searched by name value, flags and size. Each record
// makes its platform font from the family before any comma of its name, at the cell height of
// its size at 96 pixels an inch, bold past the middle weight and slanted for italic or
// oblique, and measures through the graphics library's width cache.
#include "objects/font_cache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "graphics/text.h"
#include "platform/host/host_fonts.h"

// Shares one counted record between equal font requests, so that the platform font, its metrics
// and the fixed-advance probe are worked out once. RyFontCreate looks through s_fonts and, on a
// miss, builds a record in a fixed order: platform font, metrics, fixed advance, link. The getters
// then read stored fields, while text measuring hands the graphics library a description built
// from the record. RyFontRelease undoes it all when the last reference goes.
struct RyFont
{
    int32_t references;
    RyFont *next;
    RyNameRef name;
    uint32_t flags;
    uint16_t size;
    int32_t fixed_advance;
    // Null when the name gave no face the platform can describe; the record still measures.
    HostFontRef platform;
    RyGFontMetrics metrics;
};

namespace
{

// The list holds no reference of its own: a record stays here just as long as callers hold it, and
// RyFontRelease unlinks it.
RyFont *s_fonts = nullptr;

// A style packs the weight in its low four bits, the width in the next four and the slant bits
// above them, so 0x55 is weight 5 and width 5. The expanded and condensed values are already
// shifted into place; kWidthNormal is compared after shifting down.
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
    kObliqueOrientation = 3450,
};

RyGFont GraphicsFontOf(const RyFont &font)
{
    return {font.platform,
            font.size,
            uint16_t(font.fixed_advance),
            font.metrics.ascent,
            font.metrics.descent,
            font.metrics.leading,
            uint8_t((font.flags & kRyFontFlagPrinter) != 0 ? 1 : 0)};
}

// No platform font for a face the platform cannot name (too long); the record then measures 0.
HostFontRef CreatePlatformFont(RyNameRef name, uint32_t flags, uint16_t size)
{
    RyStringRef text = RyNameGetString(name);
    uint32_t length;
    // With a comma the search sets length to its index, so "Body,Bold" gives 4; otherwise the
    // whole name is the face.
    if (!RyStringFirstIndexOfChar(text, ',', 0, kRyStringOptionExact, length))
        length = RyStringGetLength(text);
    if (length == 0 || length >= kHostFontFaceCapacity) return nullptr;
    HostLogicalFont logical{};
    RyStringGetChars(text, {0, length}, logical.face);
    // The size in points as a cell height, rounded as the platform's integer scaling does.
    logical.height = int32_t((((uint32_t(size) * 7 + 4) / 8) * 96 + 36) / 72);
    logical.weight = ((flags & kRyFontFlagBold) != 0 ? kWeightBold : kWeightMedium) * 100;
    logical.italic = (flags & kRyFontFlagItalic) != 0;
    logical.orientation = (flags & kRyFontFlagOblique) != 0 ? kObliqueOrientation : 0;
    logical.charset = kHostFontCharsetDefault;
    HostFontRef handle = nullptr;
    return HostFontCreate(logical, handle) ? handle : nullptr;
}

float MeasureUnits(const RyGFont &font, const char16_t *units, uint32_t count)
{
    // The library takes a length in bytes, two for each UTF-16 unit.
    return RyGMeasurePlatformText(units, count * 2, font);
}

// A font is monospaced when a space and "i", "l", "m" and "w" all advance alike.
int32_t MeasureFixedAdvance(const RyFont &font)
{
    RyGFont description = GraphicsFontOf(font);
    description.fixed_advance = 0;
    const char16_t space = u' ';
    float width = std::max(MeasureUnits(description, &space, 1), 0.0f);
    if (width == 0) return 0;
    // The comparison is exact, so even a fraction of a unit's difference makes the font
    // proportional, reported as 0.
    for (char16_t probe : {u'i', u'l', u'm', u'w'})
        if (MeasureUnits(description, &probe, 1) != width) return 0;
    return int32_t(std::floor(width + 0.5f));
}

} // namespace

uint32_t RyTextStyleToFontFlags(uint16_t style)
{
    uint32_t flags = 0;
    if ((style & kStyleItalic) != 0) flags |= kRyFontFlagItalic;
    if ((style & kStyleOblique) != 0) flags |= kRyFontFlagOblique;
    // Weight 6 already counts as bold and comes back from RyFontFlagsToTextStyle as 7: 0x56 turns
    // into 0x57.
    if ((style & kStyleWeightMask) > kWeightMedium) flags |= kRyFontFlagBold;
    uint32_t width = (style & kStyleWidthMask) >> 4;
    if (width > kWidthNormal) flags |= kRyFontFlagExpanded;
    // A width of 0 is below normal too, so a style of 0 reads as condensed; plain text needs 0x55.
    if (width < kWidthNormal) flags |= kRyFontFlagCondensed;
    return flags;
}

// The printer flag has no style bit and is lost here.
uint16_t RyFontFlagsToTextStyle(uint32_t flags)
{
    uint16_t style = kStylePlain;
    if ((flags & kRyFontFlagItalic) != 0) style |= kStyleItalic;
    if ((flags & kRyFontFlagOblique) != 0) style |= kStyleOblique;
    // OR is enough here, since 5 | 7 is 7, and likewise for expanded. Condensed must clear the
    // width first, because 0x50 | 0x30 would give 0x70, which is expanded.
    if ((flags & kRyFontFlagBold) != 0) style |= kWeightBold;
    if ((flags & kRyFontFlagExpanded) != 0) style |= kWidthExpanded;
    // Condensed wins over expanded.
    if ((flags & kRyFontFlagCondensed) != 0)
        style = uint16_t((style & ~kStyleWidthMask) | kWidthCondensed);
    return style;
}

// Success gives the caller one reference to release, whether the record was found or made. A name
// without a platform font still succeeds; a failed allocation leaves r_font untouched.
bool RyFontCreate(RyNameRef name, uint32_t flags, uint16_t size, RyFontRef &r_font)
{
    for (RyFont *font = s_fonts; font != nullptr; font = font->next)
        if (font->name == name && font->flags == flags && font->size == size)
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
    font->platform = CreatePlatformFont(name, flags, size);
    if (font->platform != nullptr && !RyGFontGetMetrics(GraphicsFontOf(*font), font->metrics))
        font->metrics = {};
    // Must follow the metrics, which GraphicsFontOf copies into the description used for probing.
    if (font->platform != nullptr) font->fixed_advance = MeasureFixedAdvance(*font);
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
    // Walking the links rather than the records lets the head and later records be unlinked alike.
    for (RyFont **link = &s_fonts; *link != nullptr; link = &(*link)->next)
        if (*link == font)
        {
            *link = font->next;
            break;
        }
    RyValueRelease(font->name);
    if (font->platform != nullptr) HostFontDestroy(font->platform);
    delete font;
}

// The name is borrowed from the record, and font must not be null.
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
    return font != nullptr ? font->fixed_advance : 0;
}

float RyFontGetAscent(RyFontRef font)
{
    return font != nullptr ? font->metrics.ascent : 0;
}

float RyFontGetDescent(RyFontRef font)
{
    return font != nullptr ? font->metrics.descent : 0;
}

float RyFontGetLeading(RyFontRef font)
{
    return font != nullptr ? font->metrics.leading : 0;
}

float RyFontMeasureText(RyFontRef font, RyStringRef text, const RyGAffineTransform &transform)
{
    uint32_t length = RyStringGetLength(text);
    // A failed buffer allocation below also gives 0, so 0 does not prove the text empty.
    if (font == nullptr || font->platform == nullptr || length == 0) return 0;
    std::unique_ptr<char16_t[]> units(new (std::nothrow) char16_t[length]);
    if (units == nullptr) return 0;
    RyStringGetChars(text, {0, length}, units.get());
    return RyGMeasureText(nullptr, units.get(), length * 2, GraphicsFontOf(*font), transform);
}

// Rounds down, so 7.9 gives 7, whereas the fixed advance goes to the nearest whole number.
int32_t RyFontMeasureTextRounded(RyFontRef font, RyStringRef text,
                                 const RyGAffineTransform &transform)
{
    return int32_t(std::floor(RyFontMeasureText(font, text, transform)));
}

uint32_t RyFontCacheCount()
{
    uint32_t count = 0;
    for (RyFont *font = s_fonts; font != nullptr; font = font->next)
        count += 1;
    return count;
}
