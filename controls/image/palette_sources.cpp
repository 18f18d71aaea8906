// Palettes that do not come from a picture: the web palette, and one colour per line of
// script text as the screen parses colours.
#include <cstdlib>

#include "controls/image/indexed_bitmap.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/interface/screen_context.h"

// Fills colour arrays with 16-bit channels, either from a fixed cube of levels or from text split
// at newlines. The text path converts the whole string to native characters first, then hands each
// line to the screen context for parsing. Arrays allocated here come from calloc and go back
// through RyPaletteDestroy. On failure the output parameters are left untouched, and the parser
// also clears the pending error.
bool RyPaletteGetWeb(RyColor *&x_palette, uint32_t &r_count)
{
    RyColor *palette = x_palette;
    if (palette == nullptr)
    {
        palette = static_cast<RyColor *>(std::calloc(216, sizeof(RyColor)));
        if (palette == nullptr) return false;
    }
    uint32_t i = 0;
    // Steps of 51 give six levels a channel, so 6 * 6 * 6 = 216 entries, white first and black
    // last. Multiplying by 257 repeats the byte: 51 * 257 = 13107, or 0x3333.
    for (int red = 255; red >= 0; red -= 51)
        for (int green = 255; green >= 0; green -= 51)
            for (int blue = 255; blue >= 0; blue -= 51)
                palette[i++] = {uint16_t(red * 257), uint16_t(green * 257), uint16_t(blue * 257)};
    x_palette = palette;
    r_count = 216;
    return true;
}

bool RyPaletteParse(RyStringRef text, uint32_t &r_count, RyColor *&r_palette)
{
    char *chars = nullptr;
    uint32_t length = 0;
    if (!RyStringConvertToNative(text, chars, length))
    {
        RyErrorReset();
        return false;
    }
    // One more than the newlines, so text ending in a newline has an empty last line that is
    // parsed too.
    uint32_t lines = 1;
    for (uint32_t i = 0; i < length; i++)
        lines += chars[i] == '\n';
    auto *palette = static_cast<RyColor *>(std::calloc(lines, sizeof(RyColor)));
    bool ok = length != 0 && palette != nullptr;
    uint32_t start = 0, line = 0;
    // Running to i == length lets the end of the text close the last line, which keeps line below
    // lines.
    for (uint32_t i = 0; ok && i <= length; i++)
    {
        if (i < length && chars[i] != '\n') continue;
        RyStringRef piece;
        ok = RyStringCreateWithNativeChars(chars + start, i - start, piece);
        if (!ok) break;
        ok = RyScreenContextGet().ParseColor(piece, palette[line++]);
        RyValueRelease(piece);
        start = i + 1;
    }
    RyMemoryDeallocate(chars);
    if (!ok)
    {
        RyErrorReset();
        std::free(palette);
        return false;
    }
    r_count = lines;
    r_palette = palette;
    return true;
}

void RyPaletteDestroy(RyColor *palette)
{
    std::free(palette);
}
