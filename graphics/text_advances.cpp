// Answering a piece of a text from its kept advances: the piece must begin and end at cuts and
// lie in one shaping piece of the whole, and alone it must itemize as it did there (a piece of
// only neutral characters alone takes the common script, so its piece in the whole must have
// had none either). A piece of a right-to-left text alone puts its leading space in a
// left-to-right run of its own, shaped as a lone space is.
#include "graphics/text_advances.h"

#include "graphics/text_internal.h"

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
    // A space alone, as a line's last piece often is, and the leading space of a right-to-left
    // piece, are the lone space shaped so.
    if (text[start] == u' ' && (end == start + 1 || advances.right_to_left))
    {
        if (advances.space < 0) return false;
        sum = advances.space;
        from = start + 1;
    }
    if (from < end)
    {
        const uint8_t first = flags[from];
        if ((first & kRyGTextAdvanceCut) == 0 || (flags[end] & kRyGTextAdvanceCut) == 0 ||
            (first & kRyGTextAdvanceUnknown) != 0)
            return false;
        // Alone, a right-to-left piece's spaces after the first would run left to right.
        if (advances.right_to_left && text[from] == u' ') return false;
        if (advances.barriers[end] != advances.barriers[from + 1]) return false;
        // Alone, a piece without a letter of a script of its own is shaped as common.
        if ((first & kRyGTextAdvanceNeutralPiece) == 0 && !RyGTextHasOwnScript(text, from, end))
            return false;
        sum += advances.sums[end] - advances.sums[from];
    }
    if (sum * advances.scale_odd >= kExactBound) return false;
    r_width = float(double(sum) * double(advances.scale));
    return true;
}
