// Answering a piece of a text from its kept advances: the piece must begin and end at cuts and
// lie in one shaping piece of the whole, and alone it must itemize as it did there (a piece of
// only neutral characters alone takes the common script, so its piece in the whole must have
// had none either). A piece of a right-to-left text alone puts its leading space in a
// left-to-right run of its own, shaped as a lone space is.
#include "graphics/text_advances.h"

namespace
{

// Sums of advances stay exact in single precision below this, in units of the scale's odd part.
constexpr int64_t kExactBound = int64_t(1) << 24;

} // namespace

bool RyGTextAdvancesMeasure(const RyGTextAdvances &advances, const char16_t *text, uint32_t start,
                            uint32_t end, float &r_width)
{
    const std::vector<uint8_t> &flags = advances.flags;
    if (flags.empty() || text == nullptr || start > end || end >= flags.size()) return false;
    if (start == end)
    {
        r_width = 0;
        return true;
    }
    int64_t sum = 0;
    uint32_t from = start;
    if (end == start + 1 && text[start] == u' ')
    {
        // A space alone, as a line's last piece often is: the lone space shaped so.
        if (advances.space < 0) return false;
        sum = advances.space;
        from = end;
    }
    else if (advances.right_to_left)
    {
        if (text[start] == u' ')
        {
            if (advances.space < 0) return false;
            sum = advances.space;
            from = start + 1;
        }
        // Alone, spaces after the first would be shaped in runs of their own.
        for (uint32_t u = from; u < end; u++)
            if (text[u] == u' ') return false;
    }
    if (from < end)
    {
        if ((flags[from] & kRyGTextAdvanceCut) == 0 || (flags[end] & kRyGTextAdvanceCut) == 0)
            return false;
        bool strong = false;
        for (uint32_t u = from; u < end; u++)
        {
            const uint8_t bits = flags[u];
            if ((bits & kRyGTextAdvanceUnknown) != 0) return false;
            if (u != from && (bits & kRyGTextAdvancePieceStart) != 0) return false;
            strong = strong || (bits & kRyGTextAdvanceStrong) != 0;
            sum += advances.advances[u];
        }
        if (!strong && (flags[from] & kRyGTextAdvanceNeutralPiece) == 0) return false;
    }
    if (sum * advances.scale_odd >= kExactBound) return false;
    r_width = float(double(sum) * double(advances.scale));
    return true;
}
