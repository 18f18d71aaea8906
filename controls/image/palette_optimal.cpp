// The optimal palette by a weighted median cut. Distinct colours are counted after a radix
// sort of their 24-bit values (blue most significant); boxes split at a threshold near the
// weighted median of their longest axis, the box with the highest count × volume first.
// Counts, priorities and sums are 64-bit so that pictures of any allowed size cannot wrap.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "controls/image/palette_optimal_internal.h"

namespace
{

// Reduces a picture's colours to a palette of at most a requested number of entries, each the
// average of a group of similar colours. CountColors lists the distinct colours with their pixel
// counts, and Cut starts from one box around them all, dividing boxes with Split until there are
// enough. All boxes share the one colour array and own separate ranges of it, which Split reorders
// only inside the box being divided. When the colours already fit, no cutting takes place.
struct ColorCount
{
    // Red, green and blue, in that order.
    uint8_t channels[3];
    uint64_t count;
};

// A range of the colour array with the tight bounds of its colours; count is its number of pixels,
// not of distinct colours. The volume is the product of the three extents plus one, at most 256³,
// so it fits 32 bits.
struct Box
{
    uint64_t count;
    uint32_t first;
    // One past the last entry.
    uint32_t end;
    uint8_t low[3];
    uint8_t high[3];
    uint32_t axis;
    uint32_t volume;
};

// The range must not be empty, or low would stay above high and the extents would wrap. Of equally
// long axes the first is chosen, in the order red, green, blue.
Box MakeBox(const std::vector<ColorCount> &colors, uint32_t first, uint32_t end)
{
    Box box = {0, first, end, {255, 255, 255}, {0, 0, 0}, 0, 1};
    for (uint32_t i = first; i < end; i++)
    {
        box.count += colors[i].count;
        for (int c = 0; c < 3; c++)
        {
            box.low[c] = std::min(box.low[c], colors[i].channels[c]);
            box.high[c] = std::max(box.high[c], colors[i].channels[c]);
        }
    }
    uint32_t longest = 0;
    for (uint32_t c = 0; c < 3; c++)
    {
        uint32_t extent = uint32_t(box.high[c] - box.low[c]);
        box.volume *= extent + 1;
        if (extent > longest) longest = extent, box.axis = c;
    }
    return box;
}

// Counts are scaled to the larger of the two before weighing by volume, so the result means
// something only for this pair. Counts 1000 and 500 with volumes 64 and 200 give 255 × 64 / 256 =
// 63 and 127 × 200 / 256 = 99, a difference of −36.
int64_t PriorityDifference(const Box &a, const Box &b)
{
    uint64_t most = std::max(a.count, b.count);
    if (most == 0) return 0;
    uint64_t pa = (a.count * 255 / most) * a.volume >> 8;
    uint64_t pb = (b.count * 255 / most) * b.volume >> 8;
    return int64_t(pa) - int64_t(pb);
}

// A volume of 1 means a single colour, which cannot be divided, so such a box goes straight to the
// finished ones.
void Place(std::vector<Box> &splittable, std::vector<Box> &finished, const Box &box)
{
    if (box.volume <= 1)
    {
        finished.insert(finished.begin(), box);
        return;
    }
    auto at = std::find_if(splittable.begin(), splittable.end(),
                           [&](const Box &other) { return PriorityDifference(box, other) <= 0; });
    splittable.insert(at, box);
}

// Needs a box with a volume above 1. The cut falls halfway between the median value h and the
// farther end of the axis: for bounds 10 and 200 with h = 50 it is (200 + 50) / 2 = 125. The
// threshold is thus at least the low bound and below the high one, so neither half is empty.
void Split(std::vector<ColorCount> &colors, const Box &box, std::vector<Box> &splittable,
           std::vector<Box> &finished)
{
    uint32_t axis = box.axis;
    uint64_t histogram[256] = {};
    for (uint32_t i = box.first; i < box.end; i++)
        histogram[colors[i].channels[axis]] += colors[i].count;
    // The zero-based rank of the lower median pixel: 5 pixels give rank 2, the third. If the loop
    // finds nothing below 255, h ends as 255.
    uint64_t rank = (box.count - 1) / 2, seen = 0;
    uint32_t h = 0;
    for (; h < 255; h++)
    {
        seen += histogram[h];
        if (seen > rank) break;
    }
    uint32_t m0 = box.low[axis], m1 = box.high[axis];
    uint32_t threshold = m1 - h < h - m0 ? (h + m0) / 2 : (m1 + h) / 2;
    auto middle =
        std::partition(colors.begin() + box.first, colors.begin() + box.end,
                       [&](const ColorCount &c) { return c.channels[axis] <= threshold; });
    uint32_t split = uint32_t(middle - colors.begin());
    Place(splittable, finished, MakeBox(colors, box.first, split));
    Place(splittable, finished, MakeBox(colors, split, box.end));
}

// Distinct colours of the pixels that are not fully transparent, in order of their value.
std::vector<ColorCount> CountColors(const RyBitmap *bitmap)
{
    std::vector<uint32_t> keys, sorted;
    keys.reserve(size_t{bitmap->width} * bitmap->height);
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
            if ((row[x] >> 24) != 0)
            {
                uint32_t p = row[x];
                // Exchanges red and blue, so that blue is most significant: 0xFF102030 becomes
                // 0x302010. Alpha is dropped, and partly transparent pixels count in full.
                keys.push_back(((p >> 16) & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16);
            }
    }
    sorted.resize(keys.size());
    // Sorts by one byte at a time, lowest first. Each pass keeps the order of equal bytes, on
    // which the result of the earlier passes depends.
    for (int shift = 0; shift < 24; shift += 8)
    {
        size_t starts[257] = {};
        for (uint32_t key : keys)
            starts[((key >> shift) & 0xFF) + 1]++;
        // Turns the counts into the position where each byte value's keys begin.
        for (int i = 0; i < 256; i++)
            starts[i + 1] += starts[i];
        for (uint32_t key : keys)
            sorted[starts[(key >> shift) & 0xFF]++] = key;
        keys.swap(sorted);
    }
    std::vector<ColorCount> colors;
    for (size_t i = 0; i < keys.size(); i++)
    {
        if (!colors.empty() && i > 0 && keys[i] == keys[i - 1])
        {
            colors.back().count++;
            continue;
        }
        colors.push_back({{uint8_t(keys[i]), uint8_t(keys[i] >> 8), uint8_t(keys[i] >> 16)}, 1});
    }
    return colors;
}

// Multiplying by 257 repeats the byte, so 0x12 becomes 0x1212 and 255 becomes 65535.
RyColor Widen(uint64_t red, uint64_t green, uint64_t blue)
{
    return {uint16_t(red * 257), uint16_t(green * 257), uint16_t(blue * 257)};
}

std::vector<RyMedianCutBox> Cut(std::vector<ColorCount> &colors, uint32_t n)
{
    std::vector<Box> splittable, finished;
    Place(splittable, finished, MakeBox(colors, 0, uint32_t(colors.size())));
    // A split replaces one box by two, so the total grows by one a turn and stops at n exactly
    // when n is at least 1.
    while (splittable.size() + finished.size() < n && !splittable.empty())
    {
        // Copied, because the erase and the insertions in Split would invalidate a reference.
        Box box = splittable.front();
        splittable.erase(splittable.begin());
        Split(colors, box, splittable, finished);
    }
    for (const Box &box : splittable)
        finished.insert(finished.begin(), box);
    std::vector<RyMedianCutBox> boxes;
    for (const Box &box : finished)
    {
        uint64_t sums[3] = {};
        for (uint32_t e = box.first; e < box.end; e++)
            for (int c = 0; c < 3; c++)
                sums[c] += uint64_t{colors[e].channels[c]} * colors[e].count;
        // Never 0, since no box is empty. Adding half of it rounds the mean: three pixels of 10
        // and one of 20 give (50 + 2) / 4 = 13.
        uint64_t total = box.count;
        boxes.push_back({{box.low[0], box.low[1], box.low[2]},
                         {box.high[0], box.high[1], box.high[2]},
                         Widen((sums[0] + total / 2) / total, (sums[1] + total / 2) / total,
                               (sums[2] + total / 2) / total)});
    }
    return boxes;
}

void MedianCut(const RyBitmap *bitmap, uint32_t n, RyColor *palette)
{
    std::vector<ColorCount> colors = CountColors(bitmap);
    // Entries beyond the number of colours found stay black.
    std::fill_n(palette, n, RyColor{0, 0, 0});
    if (colors.size() <= n)
    {
        for (size_t i = 0; i < colors.size(); i++)
            palette[i] = Widen(colors[i].channels[0], colors[i].channels[1], colors[i].channels[2]);
        return;
    }
    std::vector<RyMedianCutBox> boxes = Cut(colors, n);
    // The bound on n matters for n = 0, where Cut still returns its starting box.
    for (size_t i = 0; i < boxes.size() && i < n; i++)
        palette[i] = boxes[i].color;
}

} // namespace

// An empty result also tells that the colours fit in n without cutting. The bitmap must not be
// null, and std::bad_alloc passes to the caller.
std::vector<RyMedianCutBox> RyBitmapMedianCut(const RyBitmap *bitmap, uint32_t n)
{
    std::vector<ColorCount> colors = CountColors(bitmap);
    if (colors.size() <= n) return {};
    return Cut(colors, n);
}

// With a null x_palette a block is allocated, which the caller must release with free; otherwise
// the caller's array is filled and needs room for count entries.
bool RyBitmapBuildOptimalPalette(const RyBitmap *bitmap, uint32_t count, RyColor *&x_palette)
{
    if (bitmap == nullptr) return false;
    RyColor *palette = x_palette;
    if (palette == nullptr)
    {
        // One entry more than asked for, so that a count of 0 does not request zero bytes.
        palette = static_cast<RyColor *>(std::calloc(count + 1, sizeof(RyColor)));
        if (palette == nullptr) return false;
    }
    try
    {
        MedianCut(bitmap, count, palette);
    }
    catch (const std::bad_alloc &)
    {
        // Only a block allocated here is freed; x_palette has not been assigned yet, so the
        // comparison tells the two cases apart.
        if (palette != x_palette) std::free(palette);
        return false;
    }
    x_palette = palette;
    return true;
}
