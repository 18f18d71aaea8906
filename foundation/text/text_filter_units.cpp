// The classes of code points behind the text filters and their fast paths, worked out from
// ICU's own case folding and normalisation data, so that a fast path always agrees with the
// filters that it stands in for.
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include "foundation/text/text_filter_internal.h"

uint32_t g_ry_text_unit_classes[0x10000];

namespace
{

// Canonical decompositions take at most four code points; a segment's room is far larger.
constexpr int32_t kCodepointRoom = 32;

const UNormalizer2 *NFD()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *normaliser = unorm2_getNFDInstance(&status);
    return U_SUCCESS(status) ? normaliser : nullptr;
}

const UNormalizer2 *NFC()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *normaliser = unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? normaliser : nullptr;
}

UChar32 Fold(UChar32 codepoint)
{
    return u_foldCase(codepoint, U_FOLD_CASE_DEFAULT);
}

bool StartsSegment(UChar32 codepoint)
{
    // Everything below the combining marks is such a starter.
    return codepoint < 0x300 ||
           (u_getCombiningClass(codepoint) == 0 &&
            u_getIntPropertyValue(codepoint, UCHAR_NFC_QUICK_CHECK) == UNORM_YES);
}

UChar32 FirstCodepoint(const UChar *units, int32_t length)
{
    UChar32 codepoint;
    int32_t index = 0;
    U16_NEXT(units, index, length, codepoint);
    return codepoint;
}

// Replaces every code point by its simple case folding; false when the result does not fit.
bool FoldInto(const UChar *units, int32_t count, UChar *r_output, int32_t capacity,
              int32_t &r_length)
{
    int32_t written = 0;
    for (int32_t index = 0; index < count;)
    {
        UChar32 codepoint;
        U16_NEXT(units, index, count, codepoint);
        UChar32 folded = Fold(codepoint);
        if (written + U16_LENGTH(folded) > capacity) return false;
        U16_APPEND_UNSAFE(r_output, written, folded);
    }
    r_length = written;
    return true;
}

bool NormaliseInto(const UNormalizer2 *normaliser, const UChar *units, int32_t count,
                   UChar *r_output, int32_t capacity, int32_t &r_length)
{
    if (normaliser == nullptr) return false;
    UErrorCode status = U_ZERO_ERROR;
    r_length = unorm2_normalize(normaliser, units, count, r_output, capacity, &status);
    return U_SUCCESS(status) && r_length <= capacity;
}

struct Classes
{
    bool starts_caseless_segment;
    bool plain_when_folded;
};

// A code point is a caseless segment boundary when decomposing it, folding that and
// decomposing again yields a text that starts with a starter that never composes with what
// precedes it; the first decomposition must also start with a starter, so that no mark before
// the code point is reordered past it.
Classes ClassifyCaseless(UChar32 codepoint)
{
    if (!StartsSegment(codepoint)) return {false, false};
    UChar source[2];
    int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, codepoint);
    UChar decomposed[kCodepointRoom];
    UChar folded[kCodepointRoom];
    UChar again[kCodepointRoom];
    UChar composed[kCodepointRoom];
    int32_t decomposed_length, folded_length, again_length, composed_length;
    if (!NormaliseInto(NFD(), source, source_length, decomposed, kCodepointRoom,
                       decomposed_length) ||
        !FoldInto(decomposed, decomposed_length, folded, kCodepointRoom, folded_length) ||
        !NormaliseInto(NFD(), folded, folded_length, again, kCodepointRoom, again_length) ||
        !NormaliseInto(NFC(), again, again_length, composed, kCodepointRoom, composed_length))
        return {false, false};
    UChar32 first = FirstCodepoint(again, again_length);
    bool boundary = u_getCombiningClass(FirstCodepoint(decomposed, decomposed_length)) == 0 &&
                    u_getCombiningClass(first) == 0 &&
                    u_getIntPropertyValue(first, UCHAR_NFC_QUICK_CHECK) == UNORM_YES;
    UChar32 fold = Fold(codepoint);
    bool plain = boundary && U_IS_BMP(fold) && composed_length == 1 && composed[0] == fold;
    return {boundary, plain};
}

uint32_t Classify(char16_t unit)
{
    uint32_t found = kRyTextUnitClassified;
    if (U16_IS_SURROGATE(unit)) return found | unit;
    UChar32 fold = Fold(unit);
    if (U_IS_BMP(fold))
        found |= kRyTextUnitFoldsToOneUnit | uint32_t(fold);
    else
        found |= unit;
    if (StartsSegment(unit)) found |= kRyTextUnitStartsSegment;
    Classes caseless = ClassifyCaseless(unit);
    if (caseless.starts_caseless_segment) found |= kRyTextUnitStartsCaselessSegment;
    if (caseless.plain_when_folded) found |= kRyTextUnitPlainWhenFolded;
    return found;
}

} // namespace

uint32_t RyTextUnitClassifyBlock(char16_t unit)
{
    uint32_t first = uint32_t(unit) & ~uint32_t(0xFF);
    for (uint32_t i = first; i < first + 0x100; i++)
        g_ry_text_unit_classes[i] = Classify(char16_t(i));
    return g_ry_text_unit_classes[unit];
}

bool RyTextCodepointStartsSegment(uint32_t codepoint)
{
    if (codepoint <= 0xFFFF)
        return (RyTextUnitGetClass(char16_t(codepoint)) & kRyTextUnitStartsSegment) != 0;
    return StartsSegment(UChar32(codepoint));
}

bool RyTextCodepointStartsCaselessSegment(uint32_t codepoint)
{
    if (codepoint <= 0xFFFF)
        return (RyTextUnitGetClass(char16_t(codepoint)) & kRyTextUnitStartsCaselessSegment) != 0;
    if (codepoint > 0x10FFFF) return false;
    return ClassifyCaseless(UChar32(codepoint)).starts_caseless_segment;
}

bool RyTextFoldAndNormalise(const char16_t *units, uint32_t count, char16_t *r_output,
                            uint32_t capacity, uint32_t &r_length)
{
    // A segment is a few hundred units; its decomposition may take four times as many.
    constexpr int32_t kRoom = 1024;
    if (count > uint32_t(kRoom) || capacity > uint32_t(INT32_MAX)) return false;
    UChar decomposed[kRoom];
    UChar folded[kRoom];
    int32_t decomposed_length, folded_length, length;
    if (!NormaliseInto(NFD(), units, int32_t(count), decomposed, kRoom, decomposed_length) ||
        !FoldInto(decomposed, decomposed_length, folded, kRoom, folded_length) ||
        !NormaliseInto(NFC(), folded, folded_length, r_output, int32_t(capacity), length))
        return false;
    r_length = uint32_t(length);
    return true;
}
