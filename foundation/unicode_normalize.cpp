// Normalisation to NFC over ICU.
#include <unicode/unorm2.h>

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/strings.h"
#include "foundation/unicode.h"

bool RyUnicodeNormalizeNFC(const char16_t *units, uint32_t count, char16_t *&r_units,
                           uint32_t &r_count)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return RyErrorThrowGeneric(RySTR("the NFC normaliser is not available"));
    // Composition seldom lengthens text, so the input's size is tried first.
    uint32_t capacity = count;
    char16_t *normal;
    if (!RyMemoryAllocateUnits(size_t(capacity) + 1, normal)) return false;
    int32_t length =
        unorm2_normalize(nfc, units, int32_t(count), normal, int32_t(capacity) + 1, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR)
    {
        capacity = uint32_t(length);
        char16_t *larger;
        if (!RyMemoryReallocateUnits(normal, size_t(capacity) + 1, larger))
        {
            RyMemoryDeallocate(normal);
            return false;
        }
        normal = larger;
        status = U_ZERO_ERROR;
        length =
            unorm2_normalize(nfc, units, int32_t(count), normal, int32_t(capacity) + 1, &status);
    }
    if (U_FAILURE(status))
    {
        // With a buffer of the size it asked for, ICU fails only for lack of memory.
        RyMemoryDeallocate(normal);
        return RyErrorThrowOutOfMemory();
    }
    normal[length] = 0;
    r_units = normal;
    r_count = uint32_t(length);
    return true;
}
