// Start-up of the Unicode library and the pairwise grapheme-cluster rule.
#include "foundation/unicode.h"

#include <unicode/uchar.h>
#include <unicode/uclean.h>

bool RyUnicodeInitialize(void)
{
    // The system's ICU data stands in for data built into the executable.
    UErrorCode status = U_ZERO_ERROR;
    u_init(&status);
    // ICU warnings are non-zero too, so they count as failure here just as errors do.
    return status == U_ZERO_ERROR;
}

void RyUnicodeFinalize(void)
{
}

bool RyUnicodeIsGraphemeBoundary(uint32_t first, uint32_t second)
{
    // Classes numbered above the regional indicator are folded into OTHER, so the rules below deal
    // with a fixed set of classes.
    auto gcb = [](uint32_t codepoint) {
        int32_t value = u_getIntPropertyValue(UChar32(codepoint), UCHAR_GRAPHEME_CLUSTER_BREAK);
        return value > U_GCB_REGIONAL_INDICATOR ? U_GCB_OTHER : value;
    };
    int32_t a = gcb(first);
    int32_t b = gcb(second);
    auto is_control = [](int32_t value) {
        return value == U_GCB_CONTROL || value == U_GCB_CR || value == U_GCB_LF;
    };
    if (is_control(a) || is_control(b))
        return true;
    // Hangul jamo join into syllables in the order L, V, T: U+1100 then U+1161 gives no boundary,
    // nor does U+AC00 (LV) then U+11A8 (T). A pair that does not join falls through to the general
    // rules.
    switch (a)
    {
    case U_GCB_L:
        if (b == U_GCB_L || b == U_GCB_V || b == U_GCB_LV || b == U_GCB_LVT)
            return false;
        break;
    case U_GCB_LV:
    case U_GCB_V:
        if (b == U_GCB_V || b == U_GCB_T)
            return false;
        break;
    case U_GCB_LVT:
    case U_GCB_T:
        if (b == U_GCB_T)
            return false;
        break;
    default:
        break;
    }
    // Extending and spacing marks attach to whatever precedes them, controls excepted, since those
    // have already returned.
    if ((a == U_GCB_REGIONAL_INDICATOR && b == U_GCB_REGIONAL_INDICATOR) || b == U_GCB_EXTEND ||
        b == U_GCB_SPACING_MARK)
        return false;
    return a != U_GCB_PREPEND;
}

namespace
{

// The code point that starts at an index, and the index after it.
uint32_t ReadCodepoint(const char16_t *units, uint32_t count, uint32_t &x_index)
{
    // Needs x_index below count. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600; an unpaired surrogate is returned as it is, one unit long.
    char16_t unit = units[x_index++];
    if (unit >= 0xD800 && unit <= 0xDBFF && x_index < count && units[x_index] >= 0xDC00 &&
        units[x_index] <= 0xDFFF)
        return 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (units[x_index++] - 0xDC00);
    return unit;
}

} // namespace

uint32_t RyUnicodeNextGraphemeBoundary(const char16_t *units, uint32_t count, uint32_t index)
{
    // Read without a bounds check, so index must be below count.
    uint32_t previous = ReadCodepoint(units, count, index);
    while (index < count)
    {
        // A separate index lets the loop stop with index still at the end of the cluster: for "e",
        // U+0301, "x" from 0, the answer is 2.
        uint32_t next_index = index;
        uint32_t next = ReadCodepoint(units, count, next_index);
        if (RyUnicodeIsGraphemeBoundary(previous, next))
            break;
        previous = next;
        index = next_index;
    }
    return index;
}
