// Mapping pixels to a given palette by nearest colour, with or without Floyd–Steinberg error
// diffusion over a serpentine scan, and the one-call quantiser that falls back to the screen's
// colour table. Squared channel differences come from one table built on first use.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "controls/image/indexed_bitmap.h"
#include "platform/interface/screen_context.h"

namespace
{

// Replaces pixel colours by the index of the closest palette entry, and reduces alpha to fully
// clear or fully opaque. RyIndexedBitmapCreateWithPalette walks the rows, asks Nearest for an
// index and, when dithering, hands the remaining difference to Spread, which stores it in an
// ErrorRows pair for pixels still to come. RyBitmapDitherAlpha uses the same pair and scan for the
// single alpha channel. ErrorRows::Advance has to follow each dithered row, since the shares meant
// for the row below wait in the second buffer.
struct SquaredDifferences
{
    // Indexed by two channel values of 0 to 255, in either order; at four bytes an entry it takes
    // 256 KB, too much to put on a stack lightly.
    uint32_t entries[256][256];
    SquaredDifferences()
    {
        for (int i = 0; i < 256; i++)
            for (int j = 0; j < 256; j++)
                entries[i][j] = uint32_t((i - j) * (i - j));
    }
};

// Kept for the life of the process; none when it could not be allocated.
const SquaredDifferences *Table()
{
    // The outcome of the single attempt is kept, null included: after a failed allocation later
    // calls return null too, so callers must test for it.
    static const SquaredDifferences *s_table = new (std::nothrow) SquaredDifferences;
    return s_table;
}

// Adds the squared differences channel by channel and drops an entry once its partial sum reaches
// the best so far. Equal distance does not replace an earlier entry: for a grey of 10 and greys 8
// and 12, both at 3 × 4 = 12, the first one wins. With a count of 0 the palette is not read and
// the result is 0. The three channels index the table, so they must not exceed 255.
uint32_t Nearest(const SquaredDifferences &t, uint32_t red, uint32_t green, uint32_t blue,
                 const RyColor *palette, uint32_t count)
{
    uint32_t best = 0xFFFFFFFF, index = 0;
    for (uint32_t i = 0; i < count && best != 0; i++)
    {
        // Palette channels are 16 bits wide; their high byte is what compares with a pixel's 8
        // bits.
        uint32_t d = t.entries[red][palette[i].red >> 8];
        if (d >= best) continue;
        d += t.entries[green][palette[i].green >> 8];
        if (d >= best) continue;
        d += t.entries[blue][palette[i].blue >> 8];
        if (d >= best) continue;
        best = d;
        index = i;
    }
    return index;
}

// Two rows of accumulated error, one value per pixel and channel, that change roles after
// each row of the serpentine scan.
class ErrorRows
{
  public:
    ErrorRows(uint32_t width, uint32_t channels) : m_size(size_t{width} * channels)
    {
        // The extra element keeps the request above zero bytes, for which calloc may return null;
        // ok() would then take an undithered mapping or a picture of width 0 for a failed
        // allocation.
        m_current = static_cast<int32_t *>(std::calloc(m_size + 1, sizeof(int32_t)));
        m_next = static_cast<int32_t *>(std::calloc(m_size + 1, sizeof(int32_t)));
    }
    ~ErrorRows()
    {
        std::free(m_current);
        std::free(m_next);
    }
    ErrorRows(const ErrorRows &) = delete;
    ErrorRows &operator=(const ErrorRows &) = delete;
    bool ok() const { return m_current != nullptr && m_next != nullptr; }
    int32_t *current() const { return m_current; }
    int32_t *next() const { return m_next; }
    // Call once a row is done: the errors gathered for the row below become current, and the spent
    // row is zeroed to gather the following ones. Without the clearing, old errors would be added
    // again.
    void Advance()
    {
        std::swap(m_current, m_next);
        std::memset(m_next, 0, m_size * sizeof(int32_t));
    }

  private:
    size_t m_size;
    int32_t *m_current = nullptr;
    int32_t *m_next = nullptr;
};

// Spreads error e of the pixel at x in the scan direction dir (+1 or −1), truncating towards
// zero: 7/16 ahead in this row, 3/16 behind, 5/16 below and 1/16 ahead in the next.
void Spread(const ErrorRows &rows, uint32_t channels, uint32_t channel, int64_t x, int dir,
            uint32_t width, bool last_row, int32_t e)
{
    // Ahead and behind change sides with the scan direction. A share that would fall outside the
    // row is dropped, not given to another neighbour.
    bool has_ahead = dir > 0 ? x + 1 < width : x > 0;
    bool has_behind = dir > 0 ? x > 0 : x + 1 < width;
    auto at = [&](int32_t *row, int64_t column) -> int32_t &
    { return row[size_t(column) * channels + channel]; };
    // Each share is rounded by itself: e = 10 gives 78 / 16 = 4 here, then 2, 3 and 1 in the next
    // row, while e = 1 gives 0 everywhere.
    if (has_ahead) at(rows.current(), x + dir) += (7 * e + 8) / 16;
    if (last_row) return;
    if (has_behind) at(rows.next(), x - dir) += (3 * e + 8) / 16;
    at(rows.next(), x) += (5 * e + 8) / 16;
    if (has_ahead) at(rows.next(), x + dir) += (e + 8) / 16;
}

} // namespace

// Ignores the pixel's top byte. A result of 0 can also mean that the table is missing or that
// count is 0.
uint32_t RyPaletteNearest(uint32_t pixel, const RyColor *palette, uint32_t count)
{
    const SquaredDifferences *table = Table();
    if (table == nullptr) return 0;
    return Nearest(*table, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF, palette, count);
}

// r_indexed is set only on success. Without transparency, fully transparent pixels are mapped by
// their colour bits like the others.
bool RyIndexedBitmapCreateWithPalette(const RyBitmap *bitmap, const RyColor *palette,
                                      uint32_t palette_count, bool dither, bool transparency,
                                      RyIndexedBitmap *&r_indexed)
{
    // The indexed bitmap holds room for 256 entries.
    if (bitmap == nullptr || palette_count > kRyPaletteMaxColors) return false;
    const SquaredDifferences *table = Table();
    if (table == nullptr) return false;
    ErrorRows errors(dither ? bitmap->width : 0, 3);
    if (!errors.ok()) return false;
    RyIndexedBitmap *indexed;
    if (!RyIndexedBitmapCreate(bitmap->width, bitmap->height, indexed)) return false;
    if (palette_count != 0) std::memcpy(indexed->palette, palette, palette_count * sizeof(RyColor));
    indexed->color_count = palette_count;
    uint32_t width = bitmap->width;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *row = RyBitmapRow(bitmap, y);
        uint8_t *to = indexed->indices + size_t{y} * indexed->stride;
        int dir = dither && (y & 1) ? -1 : 1;
        for (uint32_t step = 0; step < width; step++)
        {
            // Leftward rows count down: with a width of 4, steps 0 to 3 visit x = 3, 2, 1, 0.
            int64_t x = dir > 0 ? step : width - 1 - step;
            uint32_t pixel = row[x];
            // Such a pixel takes no part in the diffusion: error that has reached it is dropped,
            // and it passes none on.
            if ((pixel >> 24) == 0 && transparency)
            {
                if (!RyIndexedBitmapAddTransparent(indexed))
                {
                    RyIndexedBitmapDestroy(indexed);
                    return false;
                }
                to[x] = uint8_t(indexed->transparent_index);
                continue;
            }
            uint32_t channels[3] = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
            // The sum must be brought back to 0 to 255 because it indexes the table. The error
            // passed on is measured from the clamped value: 250 with an error of 20 becomes 255,
            // and against an entry of 240 it spreads 15, not 30.
            if (dither)
                for (uint32_t c = 0; c < 3; c++)
                    channels[c] = uint32_t(std::clamp<int32_t>(
                        int32_t(channels[c]) + errors.current()[size_t(x) * 3 + c], 0, 255));
            uint32_t index =
                Nearest(*table, channels[0], channels[1], channels[2], palette, palette_count);
            to[x] = uint8_t(index);
            // An empty palette has no entry to measure an error from, so this must come before
            // palette[index] is read; the index written is 0.
            if (!dither || palette_count == 0) continue;
            const RyColor &entry = palette[index];
            const uint32_t chosen[3] = {uint32_t(entry.red >> 8), uint32_t(entry.green >> 8),
                                        uint32_t(entry.blue >> 8)};
            for (uint32_t c = 0; c < 3; c++)
                Spread(errors, 3, c, x, dir, width, y + 1 == bitmap->height,
                       int32_t(channels[c]) - int32_t(chosen[c]));
        }
        if (dither) errors.Advance();
    }
    r_indexed = indexed;
    return true;
}

// When the exact conversion succeeds its result stands and dither plays no part.
bool RyBitmapQuantize(const RyBitmap *bitmap, bool dither, RyIndexedBitmap *&r_indexed)
{
    if (RyIndexedBitmapCreateExact(bitmap, r_indexed)) return true;
    // The screen's last entry, white, is left out so that a transparent entry fits.
    RyColor table[255];
    for (uint32_t i = 0; i < 255; i++)
        table[i] = RyScreenContextGet().GetPaletteColor(i);
    return RyIndexedBitmapCreateWithPalette(bitmap, table, 255, dither, true, r_indexed);
}

// Works in place, changing only the alpha byte; the rows are allocated first, so a failure leaves
// the picture untouched. For a first row of alpha 100, the first pixel becomes 0 and sends 708 /
// 16 = 44 ahead; the second then has 144, becomes 255 and spreads −111.
bool RyBitmapDitherAlpha(RyBitmap *bitmap)
{
    if (bitmap == nullptr) return false;
    uint32_t width = bitmap->width;
    ErrorRows errors(width, 1);
    if (!errors.ok()) return false;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        int dir = y & 1 ? -1 : 1;
        for (uint32_t step = 0; step < width; step++)
        {
            int64_t x = dir > 0 ? step : width - 1 - step;
            // No clamping is needed, as the sum indexes nothing; values outside 0 to 255 carry
            // their whole error on.
            int32_t a = int32_t(row[x] >> 24) + errors.current()[x];
            uint32_t alpha = a > 127 ? 255 : 0;
            row[x] = alpha << 24 | (row[x] & 0x00FFFFFF);
            Spread(errors, 1, 0, x, dir, width, y + 1 == bitmap->height, a - int32_t(alpha));
        }
        errors.Advance();
    }
    bitmap->has_alpha = false;
    return true;
}
