// The font records: a list, newest first, searched by name value, flags and size. Each record
// borrows its platform font from the dispatch root's list and measures through the graphics
// library's width cache.
#include "objects/appearance/font_cache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "graphics/text.h"
#include "objects/dispatch/dispatch.h"
#include "platform/interface/font_list.h"

struct RyFont
{
    int32_t references;
    RyFont *next;
    RyNameRef name;
    uint32_t flags;
    uint16_t size;
    int32_t fixed_advance;
    // Borrowed from the dispatch root's platform font list; null when the request gave no
    // face the platform can describe, or the list was flushed. The record still measures.
    RyPlatformFont *platform;
};

namespace
{

RyFont *s_fonts = nullptr;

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

RyGFont GraphicsFontOf(const RyFont &font)
{
    if (font.platform == nullptr) return {};
    return {font.platform->font,
            font.size,
            uint16_t(font.fixed_advance),
            font.platform->ascent,
            font.platform->descent,
            font.platform->leading,
            uint8_t((font.flags & kRyFontFlagPrinter) != 0 ? 1 : 0)};
}

// The code units of the range, clamped to the text; null for an empty range or without memory.
std::unique_ptr<char16_t[]> CopyRange(RyStringRef text, RyRange range, uint32_t &r_length)
{
    uint32_t total = RyStringGetLength(text);
    uint32_t offset = std::min(range.offset, total);
    uint32_t length = std::min(range.length, total - offset);
    if (length == 0) return nullptr;
    std::unique_ptr<char16_t[]> units(new (std::nothrow) char16_t[length]);
    if (units != nullptr) RyStringGetChars(text, {offset, length}, units.get());
    r_length = length;
    return units;
}

float MeasureRange(RyFontRef font, RyStringRef text, RyRange range,
                   const RyGAffineTransform &transform)
{
    if (font == nullptr || font->platform == nullptr) return 0;
    uint32_t length = 0;
    std::unique_ptr<char16_t[]> units = CopyRange(text, range, length);
    if (units == nullptr) return 0;
    return RyGMeasureText(nullptr, units.get(), length * 2, GraphicsFontOf(*font), transform);
}

RyPlatformFont *AskPlatformFont(RyNameRef name, uint32_t flags, uint16_t size)
{
    if (RyDispatcher == nullptr) return nullptr;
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
    RyGFont description = GraphicsFontOf(font);
    description.fixed_advance = 0;
    const char16_t space = u' ';
    float width = std::max(MeasureUnits(description, &space, 1), 0.0f);
    if (width == 0) return 0;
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
    return font != nullptr ? font->fixed_advance : 0;
}

RyPlatformFont *RyFontGetPlatformFont(RyFontRef font)
{
    return font != nullptr ? font->platform : nullptr;
}

float RyFontGetAscent(RyFontRef font)
{
    return font != nullptr && font->platform != nullptr ? font->platform->ascent : 0;
}

float RyFontGetDescent(RyFontRef font)
{
    return font != nullptr && font->platform != nullptr ? font->platform->descent : 0;
}

float RyFontGetLeading(RyFontRef font)
{
    return font != nullptr && font->platform != nullptr ? font->platform->leading : 0;
}

float RyFontGetAverageCharWidth(RyFontRef font)
{
    return font != nullptr && font->platform != nullptr ? font->platform->average_width : 0;
}

float RyFontMeasureText(RyFontRef font, RyStringRef text, const RyGAffineTransform &transform)
{
    return MeasureRange(font, text, {0, RyStringGetLength(text)}, transform);
}

int32_t RyFontMeasureTextRounded(RyFontRef font, RyStringRef text,
                                 const RyGAffineTransform &transform)
{
    return int32_t(std::floor(RyFontMeasureText(font, text, transform)));
}

int32_t RyFontMeasureTextSubstringRounded(RyFontRef font, RyStringRef text, RyRange range,
                                          const RyGAffineTransform &transform)
{
    return int32_t(std::floor(MeasureRange(font, text, range, transform)));
}

void RyFontDrawTextSubstring(RyFontRef font, RyGContextRef context, RyStringRef text, RyRange range,
                             RyGPoint location, bool right_to_left)
{
    if (font == nullptr || font->platform == nullptr) return;
    uint32_t length = 0;
    std::unique_ptr<char16_t[]> units = CopyRange(text, range, length);
    if (units == nullptr) return;
    RyGContextDrawPlatformText(context, units.get(), length * 2, location, GraphicsFontOf(*font),
                               right_to_left);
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
