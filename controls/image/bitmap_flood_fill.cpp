// The bucket fill's region, span by span: a span is filled whole, then the rows above and
// below it are searched under it for runs still to fill. The pending runs are a growing stack
// rather than a fixed table, so no part of the region is left out however ragged it is; each
// word of a row is pushed at most once from each filled span above or below it, so the stack
// stays within the picture.
//
// The search works on bits, 64 pixels a word: which pixels hold the value (worked out for a
// row's words as the fill first reaches them, so a small region costs little in a large
// picture) and which are filled already. A ragged region is runs of a few pixels, and finding
// their ends pixel by pixel is a mispredicted branch at every end; on words it is a count of
// zeros, and the runs a word of a row holds wait as one entry, their first pixels as bits.
// Two bits a pixel are a quarter of the mask and a sixteenth of the pixels, so they stay near
// in the cache however the fill wanders; the mask is written from them at the end, row by row.
//
// A run (the pixels of the value between two others in a row) is filled whole or not at all:
// the mask holds no 255 over the region to begin with, and the first span to reach a run
// spreads over all of it. So the runs still to fill are the runs of matching, unfilled bits,
// and beneath the span a run came from everything is filled already and nothing is found.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "controls/image/bitmap_edit.h"

namespace
{

// Runs waiting in one word of a row: bit k set for a run that starts at pixel 64 * word + k,
// taken highest first.
struct Pending
{
    uint64_t starts;
    int32_t y;
    uint32_t word;
};

// The matching bits of 64 pixels.
uint64_t MatchingWord(const uint32_t *pixels, uint32_t value)
{
#if defined(__SSE2__)
    __m128i wanted = _mm_set1_epi32(int32_t(value));
    uint64_t word = 0;
    for (uint32_t k = 0; k < 64; k += 4)
    {
        __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + k));
        __m128 equal = _mm_castsi128_ps(_mm_cmpeq_epi32(four, wanted));
        word |= uint64_t(uint32_t(_mm_movemask_ps(equal))) << k;
    }
    return word;
#else
    uint64_t word = 0;
    for (uint32_t k = 0; k < 64; k++)
        word |= uint64_t(pixels[k] == value) << k;
    return word;
#endif
}

// Eight mask bytes from eight bits: 255 for each bit set.
constexpr auto kByteSpread = []
{
    struct Table
    {
        uint64_t bytes[256];
    } table{};
    for (uint32_t bits = 0; bits < 256; bits++)
        for (uint32_t k = 0; k < 8; k++)
            if ((bits >> k & 1) != 0) table.bytes[bits] |= uint64_t{0xFF} << (8 * k);
    return table;
}();

// Bits first to last of a word, 0 <= first <= last <= 63.
uint64_t BitRange(uint32_t first, uint32_t last)
{
    return (~uint64_t{0} >> (63 - last)) & (~uint64_t{0} << first);
}

class Filler
{
  public:
    Filler(const RyBitmap *bitmap, uint32_t value, uint8_t *mask)
        : m_bitmap(bitmap), m_value(value), m_mask(mask), m_width(int32_t(bitmap->width)),
          m_height(int32_t(bitmap->height)), m_words((bitmap->width + 63) / 64),
          m_known(size_t(bitmap->height), {0, 0}), m_touched(size_t(bitmap->height), {0, 0})
    {
        // Zeroed pages come from the system untouched, so a small fill pays for few of them.
        m_cells = static_cast<Cell *>(std::calloc(size_t(m_words) * bitmap->height, sizeof(Cell)));
        if (m_cells == nullptr) throw std::bad_alloc();
    }
    Filler(const Filler &) = delete;
    Filler &operator=(const Filler &) = delete;
    ~Filler() { std::free(m_cells); }

    RyRectangle Fill(int32_t x, int32_t y)
    {
        int32_t left = x, right = x, top = y, bottom = y;
        m_pending.push_back({uint64_t{1} << (x & 63), y, uint32_t(x) >> 6});
        while (!m_pending.empty())
        {
            Pending &next = m_pending.back();
            uint32_t bit = 63 - uint32_t(std::countl_zero(next.starts));
            int32_t sy = next.y;
            uint32_t w = next.word;
            next.starts &= ~(uint64_t{1} << bit);
            if (next.starts == 0) m_pending.pop_back();
            for (;;)
            {
                Cell &cell = At(sy, w);
                if ((cell.filled >> bit & 1) != 0) break;
                // The run's ends, most often inside the word.
                uint64_t other = ~Matching(sy, w);
                uint64_t before = other & ((uint64_t{1} << bit) - 1);
                uint64_t after = other & ~((uint64_t{2} << bit) - 1);
                int32_t l = before != 0 ? int32_t(w * 64 + 64 - uint32_t(std::countl_zero(before)))
                                        : RunStart(sy, w);
                int32_t r = after != 0 ? int32_t(w * 64 + uint32_t(std::countr_zero(after))) - 1
                                       : RunEnd(sy, w);
                MarkFilled(sy, uint32_t(l), uint32_t(r));
                left = std::min(left, l);
                right = std::max(right, r);
                top = std::min(top, sy);
                bottom = std::max(bottom, sy);
                Scan(sy + 1, uint32_t(l), uint32_t(r));
                // The runs above, found in one word, would be the next taken: the highest is
                // taken at once, and only the others wait.
                uint64_t above = Found(sy - 1, uint32_t(l), uint32_t(r));
                if (above == 0) break;
                sy--;
                w = uint32_t(l) >> 6;
                bit = 63 - uint32_t(std::countl_zero(above));
                above &= ~(uint64_t{1} << bit);
                if (above != 0) m_pending.push_back({above, sy, w});
            }
        }
        WriteMask(top, bottom);
        return {int16_t(left), int16_t(top), uint16_t(right - left + 1),
                uint16_t(bottom - top + 1)};
    }

  private:
    struct Words
    {
        uint32_t begin;
        uint32_t end;
    };

    // The bits of one word of a row. A word's cells are kept row after row, so that the rows
    // above and below a span, and a column of the region climbed row by row, are near in memory.
    struct Cell
    {
        uint64_t matching;
        uint64_t filled;
    };

    Cell &At(int32_t y, uint32_t w) { return m_cells[size_t(w) * size_t(m_height) + size_t(y)]; }

    // Word w of row y's matching bits (pixels past the width do not match), working out the
    // words between it and those the row has already.
    uint64_t Matching(int32_t y, uint32_t w)
    {
        Words &known = m_known[size_t(y)];
        if (known.end == 0)
        {
            Compute(y, w, w + 1);
            known = {w, w + 1};
        }
        else if (w < known.begin)
        {
            Compute(y, w, known.begin);
            known.begin = w;
        }
        else if (w >= known.end)
        {
            Compute(y, known.end, w + 1);
            known.end = w + 1;
        }
        return At(y, w).matching;
    }

    void Compute(int32_t y, uint32_t begin, uint32_t end)
    {
        const uint32_t *row = RyBitmapRow(m_bitmap, uint32_t(y));
        for (uint32_t w = begin; w < end; w++)
        {
            const uint32_t *pixels = row + w * 64;
            uint64_t word = 0;
            if (w * 64 + 64 <= uint32_t(m_width))
                word = MatchingWord(pixels, m_value);
            else
                for (uint32_t k = 0; k < uint32_t(m_width) - w * 64; k++)
                    word |= uint64_t(pixels[k] == m_value) << k;
            At(y, w).matching = word;
        }
    }

    // The first pixel of a run that holds the first pixel of word w, and the last of one that
    // holds the word's last pixel.
    int32_t RunStart(int32_t y, uint32_t w)
    {
        while (w > 0)
        {
            uint64_t other = ~Matching(y, --w);
            if (other != 0) return int32_t(w * 64 + 64 - uint32_t(std::countl_zero(other)));
        }
        return 0;
    }

    int32_t RunEnd(int32_t y, uint32_t w)
    {
        while (w + 1 < m_words)
        {
            uint64_t other = ~Matching(y, ++w);
            if (other != 0) return int32_t(w * 64 + uint32_t(std::countr_zero(other))) - 1;
        }
        return m_width - 1;
    }

    void MarkFilled(int32_t y, uint32_t l, uint32_t r)
    {
        uint32_t first = l >> 6, last = r >> 6;
        Words &touched = m_touched[size_t(y)];
        touched = touched.end == 0
                      ? Words{first, last + 1}
                      : Words{std::min(touched.begin, first), std::max(touched.end, last + 1)};
        if (first == last)
        {
            At(y, first).filled |= BitRange(l & 63, r & 63);
            return;
        }
        At(y, first).filled |= BitRange(l & 63, 63);
        for (uint32_t w = first + 1; w < last; w++)
            At(y, w).filled = ~uint64_t{0};
        At(y, last).filled |= BitRange(0, r & 63);
    }

    // Keeps, a word at a time, the runs of matching and unfilled pixels of row y that start
    // within [from, to] or run into it from the left.
    void Scan(int32_t y, uint32_t from, uint32_t to)
    {
        uint64_t starts = Found(y, from, to);
        if (starts != 0) m_pending.push_back({starts, y, from >> 6});
    }

    // The same, but runs found in a single word are answered rather than kept.
    uint64_t Found(int32_t y, uint32_t from, uint32_t to)
    {
        if (y < 0 || y >= m_height) return 0;
        uint32_t first = from >> 6;
        if (first != to >> 6)
        {
            ScanWords(y, from, to);
            return 0;
        }
        uint64_t open = Matching(y, first) & ~At(y, first).filled & BitRange(from & 63, to & 63);
        return open & ~(open << 1);
    }

    // The same for a range over more than one word, a run going on from one word to the next.
    void ScanWords(int32_t y, uint32_t from, uint32_t to)
    {
        uint32_t first = from >> 6, last = to >> 6;
        uint64_t carry = 0;
        for (uint32_t w = first; w <= last; w++)
        {
            uint64_t open = Matching(y, w) & ~At(y, w).filled &
                            BitRange(w == first ? from & 63 : 0, w == last ? to & 63 : 63);
            uint64_t starts = open & ~(open << 1 | carry);
            carry = open >> 63;
            if (starts != 0) m_pending.push_back({starts, y, w});
        }
    }

    // Sets the mask byte of every filled pixel, over the words each row's spans reached.
    void WriteMask(int32_t top, int32_t bottom)
    {
        for (int32_t y = top; y <= bottom; y++)
        {
            uint8_t *mask_row = m_mask + size_t(y) * size_t(m_width);
            Words touched = m_touched[size_t(y)];
            for (uint32_t w = touched.begin; w < touched.end; w++)
            {
                uint64_t word = At(y, w).filled;
                if (word == 0) continue;
                uint8_t *bytes = mask_row + w * 64;
                uint32_t count = std::min(64u, uint32_t(m_width) - w * 64);
                if (count < 64)
                {
                    for (uint32_t k = 0; k < count; k++)
                        bytes[k] |= uint8_t(0 - (word >> k & 1));
                    continue;
                }
                // Or-ing keeps the bytes of unfilled pixels as they were.
                for (uint32_t k = 0; k < 64; k += 8)
                {
                    uint64_t eight;
                    std::memcpy(&eight, bytes + k, 8);
                    eight |= kByteSpread.bytes[word >> k & 0xFF];
                    std::memcpy(bytes + k, &eight, 8);
                }
            }
        }
    }

    const RyBitmap *m_bitmap;
    uint32_t m_value;
    uint8_t *m_mask;
    int32_t m_width, m_height;
    uint32_t m_words;
    // The matching bits of each row are valid over the words its entry of m_known says.
    std::vector<Words> m_known;
    // The words of each row that hold filled bits.
    std::vector<Words> m_touched;
    Cell *m_cells = nullptr;
    std::vector<Pending> m_pending;
};

} // namespace

RyRectangle RyBitmapFloodFillMask(const RyBitmap *bitmap, uint32_t value, uint8_t *mask, int32_t x,
                                  int32_t y)
{
    if (x < 0 || y < 0 || x >= int32_t(bitmap->width) || y >= int32_t(bitmap->height))
        return {0, 0, 0, 0};
    if (RyBitmapRow(bitmap, uint32_t(y))[x] != value) return {0, 0, 0, 0};
    Filler filler(bitmap, value, mask);
    return filler.Fill(x, y);
}
