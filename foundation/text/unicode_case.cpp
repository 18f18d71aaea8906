// Case mapping of runs: the full mappings under a locale's rules, and the simple lowercase fold.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "foundation/strings/utf16.h"
#include "foundation/text/locale_internal.h"
#include "foundation/text/unicode_internal.h"
#include "foundation/values/memory.h"

namespace
{

enum Mapping
{
    kLower,
    kUpper,
    kTitle,
};

int32_t Map(Mapping mapping, const char *locale, const char16_t *units, uint32_t count,
            char16_t *r_output, uint32_t capacity, UErrorCode &x_status)
{
    switch (mapping)
    {
    case kLower:
        return u_strToLower(r_output, int32_t(capacity), units, int32_t(count), locale, &x_status);
    case kUpper:
        return u_strToUpper(r_output, int32_t(capacity), units, int32_t(count), locale, &x_status);
    case kTitle:
        // A null iterator is ICU's default word break iterator.
        return u_strToTitle(r_output, int32_t(capacity), units, int32_t(count), nullptr, locale,
                            &x_status);
    }
    return 0;
}

// The mapping into a new buffer one unit longer than the text, ending with a NUL unit.
bool MapCase(Mapping mapping, RyLocaleRef locale, const char16_t *units, uint32_t count,
             char16_t *&r_units, uint32_t &r_count)
{
    // ICU takes a negative length for a NUL-terminated text, so longer runs cannot be passed.
    if (count >= uint32_t(INT32_MAX)) return false;
    const char *name = RyLocaleGetICUName(locale);
    // Most mappings keep the length, so the input's size is tried first.
    uint32_t capacity = count;
    char16_t *output;
    if (!RyMemoryAllocateUnits(size_t(capacity) + 1, output)) return false;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = Map(mapping, name, units, count, output, capacity, status);
    if (status == U_BUFFER_OVERFLOW_ERROR && length < INT32_MAX)
    {
        capacity = uint32_t(length);
        char16_t *larger;
        if (!RyMemoryReallocateUnits(output, size_t(capacity) + 1, larger))
        {
            RyMemoryDeallocate(output);
            return false;
        }
        output = larger;
        status = U_ZERO_ERROR;
        length = Map(mapping, name, units, count, output, capacity, status);
    }
    // A result that exactly fills the buffer is reported as not terminated, which is fine here.
    if (U_FAILURE(status))
    {
        RyMemoryDeallocate(output);
        return false;
    }
    output[length] = 0;
    r_units = output;
    r_count = uint32_t(length);
    return true;
}

} // namespace

bool RyUnicodeLowercase(RyLocaleRef locale, const char16_t *units, uint32_t count,
                        char16_t *&r_units, uint32_t &r_count)
{
    return MapCase(kLower, locale, units, count, r_units, r_count);
}

bool RyUnicodeUppercase(RyLocaleRef locale, const char16_t *units, uint32_t count,
                        char16_t *&r_units, uint32_t &r_count)
{
    return MapCase(kUpper, locale, units, count, r_units, r_count);
}

bool RyUnicodeTitlecase(RyLocaleRef locale, const char16_t *units, uint32_t count,
                        char16_t *&r_units, uint32_t &r_count)
{
    return MapCase(kTitle, locale, units, count, r_units, r_count);
}

bool RyUnicodeFold(const char16_t *units, uint32_t count, char16_t *&r_units, uint32_t &r_count)
{
    // A simple mapping is one code point for one, but not always of the same width in units.
    size_t length = 0;
    for (uint32_t index = 0; index < count;)
        length += U16_LENGTH(u_tolower(UChar32(RyUtf16Decode(units, count, index))));
    char16_t *output;
    if (!RyMemoryAllocateUnits(length + 1, output)) return false;
    size_t written = 0;
    for (uint32_t index = 0; index < count;)
    {
        UChar32 lower = u_tolower(UChar32(RyUtf16Decode(units, count, index)));
        if (U_IS_BMP(lower))
            output[written++] = char16_t(lower);
        else
        {
            output[written++] = U16_LEAD(lower);
            output[written++] = U16_TRAIL(lower);
        }
    }
    output[written] = 0;
    r_units = output;
    r_count = uint32_t(written);
    return true;
}
