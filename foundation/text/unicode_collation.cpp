// Collators over ICU, set up by collator flags, and the sort keys of the international sort.
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include "foundation/text/locale_internal.h"
#include "foundation/text/unicode_internal.h"
#include "foundation/values/memory.h"

namespace
{

// The reference is the ICU collator's own pointer under an opaque type, with no wrapper object
// around it.
UCollator *Collator(RyUnicodeCollatorRef collator)
{
    return reinterpret_cast<UCollator *>(collator);
}

// On false the collator stays open, and closing it is left to the caller.
bool SetUp(UCollator *collator, uint32_t flags)
{
    UErrorCode status = U_ZERO_ERROR;
    switch (flags & kRyUnicodeCollateStrengthMask)
    {
    case 1:
        ucol_setStrength(collator, UCOL_PRIMARY);
        break;
    case 2:
        ucol_setStrength(collator, UCOL_SECONDARY);
        break;
    case 3:
        ucol_setStrength(collator, UCOL_TERTIARY);
        break;
    case 4:
        ucol_setStrength(collator, UCOL_QUATERNARY);
        break;
    case 15:
        ucol_setStrength(collator, UCOL_IDENTICAL);
        break;
    // Any other strength, 0 included, keeps the one that the locale's rules set.
    default:
        break;
    }
    // The attribute calls share one status. ICU does nothing when handed a failed status, so the
    // first failure survives to the single test at the end.
    if ((flags & kRyUnicodeCollateNormalise) != 0)
        ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    if ((flags & kRyUnicodeCollateNumeric) != 0)
        ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    if ((flags & kRyUnicodeCollateShifted) != 0)
        ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
    return U_SUCCESS(status);
}

// ICU lengths are signed; longer runs cannot be passed.
bool FitsICU(uint32_t count)
{
    return count <= uint32_t(INT32_MAX);
}

} // namespace

bool RyUnicodeCreateCollator(RyLocaleRef locale, uint32_t flags, RyUnicodeCollatorRef &r_collator)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_open(RyLocaleGetICUName(locale), &status);
    if (U_FAILURE(status))
    {
        // The status must be cleared before the second attempt, as ucol_open returns at once on a
        // failed one.
        status = U_ZERO_ERROR;
        collator = ucol_open(uloc_getDefault(), &status);
    }
    if (U_FAILURE(status)) return false;
    if (!SetUp(collator, flags))
    {
        ucol_close(collator);
        return false;
    }
    // Ownership passes to the caller here, to be ended with RyUnicodeDestroyCollator; on failure
    // r_collator is left untouched.
    r_collator = reinterpret_cast<RyUnicodeCollatorRef>(collator);
    return true;
}

void RyUnicodeDestroyCollator(RyUnicodeCollatorRef collator)
{
    ucol_close(Collator(collator));
}

uint32_t RyUnicodeCollatorFlagsForOptions(uint32_t options)
{
    // The options are matched as a whole value and not bit by bit, so 3 takes the default branch:
    // strength 2 with normalisation.
    switch (options)
    {
    case 0:
        return 15;
    case 1:
        return 15 | kRyUnicodeCollateNormalise;
    case 2:
        return 3;
    default:
        return 2 | kRyUnicodeCollateNormalise;
    }
}

int32_t RyUnicodeCollateWithCollator(RyUnicodeCollatorRef collator, const char16_t *left,
                                     uint32_t left_count, const char16_t *right,
                                     uint32_t right_count)
{
    // A run too long for ICU gives 0, the same answer as for equal texts.
    if (!FitsICU(left_count) || !FitsICU(right_count)) return 0;
    return int32_t(
        ucol_strcoll(Collator(collator), left, int32_t(left_count), right, int32_t(right_count)));
}

// Opens and closes a collator on each call, so many comparisons are cheaper through one collator
// and RyUnicodeCollateWithCollator. It also answers 0 when no collator can be opened.
int32_t RyUnicodeCollate(RyLocaleRef locale, uint32_t flags, const char16_t *left,
                         uint32_t left_count, const char16_t *right, uint32_t right_count)
{
    RyUnicodeCollatorRef collator;
    if (!RyUnicodeCreateCollator(locale, flags, collator)) return 0;
    int32_t order = RyUnicodeCollateWithCollator(collator, left, left_count, right, right_count);
    RyUnicodeDestroyCollator(collator);
    return order;
}

bool RyUnicodeCollatorCreateSortKey(RyUnicodeCollatorRef collator, const char16_t *units,
                                    uint32_t count, uint8_t *&r_bytes, uint32_t &r_length)
{
    if (!FitsICU(count)) return false;
    // The first call, without a buffer, only measures; the length includes the key's terminating
    // zero byte. The second call must see the same text and collator settings for that length to
    // hold.
    int32_t length = ucol_getSortKey(Collator(collator), units, int32_t(count), nullptr, 0);
    // ICU reports a failure as length 0, since even an empty text has a key of some bytes.
    if (length <= 0) return false;
    uint8_t *bytes;
    if (!RyMemoryAllocateUnits(size_t(length), bytes)) return false;
    ucol_getSortKey(Collator(collator), units, int32_t(count), bytes, length);
    r_bytes = bytes;
    r_length = uint32_t(length);
    return true;
}

bool RyUnicodeCreateSortKey(RyLocaleRef locale, uint32_t flags, const char16_t *units,
                            uint32_t count, uint8_t *&r_bytes, uint32_t &r_length)
{
    RyUnicodeCollatorRef collator;
    if (!RyUnicodeCreateCollator(locale, flags, collator)) return false;
    // The result is kept so that the collator is closed on success and failure alike. Keys compare
    // meaningfully only when made with the same locale and flags.
    bool created = RyUnicodeCollatorCreateSortKey(collator, units, count, r_bytes, r_length);
    RyUnicodeDestroyCollator(collator);
    return created;
}
