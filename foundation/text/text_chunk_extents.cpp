// Resolution of 1-based chunk ranges and indices, negative values counting from the end,
// against a total that is counted only when needed.
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_index.h"
#include "foundation/text/text_chunk.h"

namespace
{

// The total of the units, asked of the callback at most once.
class Total
{
  public:
    // The pointer to the sub-range is kept, not a copy, so the range must outlive this object.
    // Both resolvers below pass a temporary, which lives until their call returns.
    Total(RyExtentsCountCallback count, void *context, const RyRange *sub_range)
        : m_count(count), m_context(context), m_sub_range(sub_range)
    {
    }

    // Later calls return the stored value, so a costly count such as that of graphemes runs once
    // even if both ends of a range are negative.
    int64_t operator()()
    {
        // A separate flag is needed because zero is a valid total and could not mark "not yet
        // counted".
        if (!m_known)
        {
            // The total is held as a signed 64-bit number, so negative indices can be added to it
            // without wrapping round.
            m_value = RyExtentsClampTotal(m_count(m_context, m_sub_range));
            m_known = true;
        }
        return m_value;
    }

  private:
    RyExtentsCountCallback m_count;
    void *m_context;
    const RyRange *m_sub_range;
    bool m_known = false;
    int64_t m_value = 0;
};

// The length of a value inside a sub-range of it. A sub-range that starts past the end holds
// nothing.
uint32_t LengthInside(uint32_t length, const RyRange *sub_range)
{
    if (sub_range == nullptr) return length;
    // The sum is made in 64 bits because offset 4 with length 0xFFFFFFFF would wrap to 3 in 32
    // bits and seem to fit. With length 10, a sub-range of offset 4 and length 3 ends at 7 and
    // keeps its 3.
    if (uint64_t(sub_range->offset) + sub_range->length <= length) return sub_range->length;
    // The sub-range is cut at the end: with length 10, offset 8 and length 5 leave 2, and offset
    // 12 leaves 0. The test also keeps the unsigned subtraction from wrapping.
    return sub_range->offset < length ? length - sub_range->offset : 0;
}

} // namespace

// Hands the limits on unchanged with a lazy total. The callback gets the context as a bare
// pointer, so the two must be of matching kinds.
bool RyExtentsResolveRange(bool strict, bool allow_before_first, bool allow_past_end, int32_t first,
                           int32_t last, RyExtentsCountCallback count, void *context,
                           const RyRange *sub_range, uint32_t &r_start, uint32_t &r_count)
{
    return RyExtentsResolveRangeOver(strict, allow_before_first, allow_past_end, first, last,
                                     Total(count, context, sub_range), r_start, r_count);
}

// An index is resolved against the whole value: the callback is given a null sub-range.
bool RyExtentsResolveIndex(bool strict, bool allow_before_first, bool allow_past_end, int32_t index,
                           RyExtentsCountCallback count, void *context, uint32_t &r_start,
                           uint32_t &r_count)
{
    return RyExtentsResolveIndexOver(strict, allow_before_first, allow_past_end, index,
                                     Total(count, context, nullptr), r_start, r_count);
}

// The context must be a RyDataRef, since the cast is unchecked.
uint32_t RyExtentsCountBytes(void *data, const RyRange *sub_range)
{
    return LengthInside(RyDataGetLength(static_cast<RyDataRef>(data)), sub_range);
}

uint32_t RyExtentsCountCodeunits(void *string, const RyRange *sub_range)
{
    return LengthInside(RyStringGetLength(static_cast<RyStringRef>(string)), sub_range);
}

// Unlike the other counters, this one has to map code units to graphemes, so its cost is the main
// reason for asking for the total late. An "e" followed by U+0301 is two code units but one
// grapheme.
uint32_t RyExtentsCountGraphemes(void *string, const RyRange *sub_range)
{
    // Without a sub-range the largest possible length stands for "to the end", which spares a
    // separate length lookup.
    RyRange range = sub_range != nullptr ? *sub_range : RyRange{0, 0xFFFFFFFF};
    RyRange graphemes;
    // A failed mapping counts as an empty text, because the callback has no way to report an
    // error.
    if (!RyStringUnmapGraphemeIndices(static_cast<RyStringRef>(string), range, graphemes)) return 0;
    return graphemes.length;
}

// The context must be a RyProperListRef.
uint32_t RyExtentsCountElements(void *list, const RyRange *sub_range)
{
    return LengthInside(RyProperListGetLength(static_cast<RyProperListRef>(list)), sub_range);
}

// The typed resolvers from here on pair each value with its own counter, which keeps the untyped
// context right. They take the flags after the limits, whereas the general resolvers take them
// first.
bool RyExtentsResolveByteRange(RyDataRef data, const RyRange *sub_range, int32_t first,
                               int32_t last, bool strict, bool allow_before_first,
                               bool allow_past_end, uint32_t &r_start, uint32_t &r_count)
{
    return RyExtentsResolveRange(strict, allow_before_first, allow_past_end, first, last,
                                 RyExtentsCountBytes, data, sub_range, r_start, r_count);
}

bool RyExtentsResolveByteIndex(RyDataRef data, int32_t index, bool strict, bool allow_before_first,
                               bool allow_past_end, uint32_t &r_start, uint32_t &r_count)
{
    return RyExtentsResolveIndex(strict, allow_before_first, allow_past_end, index,
                                 RyExtentsCountBytes, data, r_start, r_count);
}

// Limits count UTF-16 code units, so a surrogate pair takes up two positions.
bool RyExtentsResolveCodeunitRange(RyStringRef string, const RyRange *sub_range, int32_t first,
                                   int32_t last, bool strict, bool allow_before_first,
                                   bool allow_past_end, uint32_t &r_start, uint32_t &r_count)
{
    return RyExtentsResolveRange(strict, allow_before_first, allow_past_end, first, last,
                                 RyExtentsCountCodeunits, string, sub_range, r_start, r_count);
}

bool RyExtentsResolveCodeunitIndex(RyStringRef string, int32_t index, bool strict,
                                   bool allow_before_first, bool allow_past_end, uint32_t &r_start,
                                   uint32_t &r_count)
{
    return RyExtentsResolveIndex(strict, allow_before_first, allow_past_end, index,
                                 RyExtentsCountCodeunits, string, r_start, r_count);
}

// Limits count graphemes within the sub-range, while the sub-range itself is given in code units.
bool RyExtentsResolveGraphemeRange(RyStringRef string, const RyRange *sub_range, int32_t first,
                                   int32_t last, bool strict, bool allow_before_first,
                                   bool allow_past_end, uint32_t &r_start, uint32_t &r_count)
{
    return RyExtentsResolveRange(strict, allow_before_first, allow_past_end, first, last,
                                 RyExtentsCountGraphemes, string, sub_range, r_start, r_count);
}

bool RyExtentsResolveGraphemeIndex(RyStringRef string, int32_t index, bool strict,
                                   bool allow_before_first, bool allow_past_end, uint32_t &r_start,
                                   uint32_t &r_count)
{
    return RyExtentsResolveIndex(strict, allow_before_first, allow_past_end, index,
                                 RyExtentsCountGraphemes, string, r_start, r_count);
}

// Limits and sub-range are both in list elements, so the total comes from the list length alone.
bool RyExtentsResolveElementRange(RyProperListRef list, const RyRange *sub_range, int32_t first,
                                  int32_t last, bool strict, bool allow_before_first,
                                  bool allow_past_end, uint32_t &r_start, uint32_t &r_count)
{
    return RyExtentsResolveRange(strict, allow_before_first, allow_past_end, first, last,
                                 RyExtentsCountElements, list, sub_range, r_start, r_count);
}

bool RyExtentsResolveElementIndex(RyProperListRef list, int32_t index, bool strict,
                                  bool allow_before_first, bool allow_past_end, uint32_t &r_start,
                                  uint32_t &r_count)
{
    return RyExtentsResolveIndex(strict, allow_before_first, allow_past_end, index,
                                 RyExtentsCountElements, list, r_start, r_count);
}
