// Case mapping of mutable strings in place, and the normalised copies of strings.
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

using UnitMapping = bool (*)(RyLocaleRef locale, const char16_t *units, uint32_t count,
                             char16_t *&r_units, uint32_t &r_count);

bool SimpleLowercase(RyLocaleRef, const char16_t *units, uint32_t count, char16_t *&r_units,
                     uint32_t &r_count)
{
    return RyUnicodeFold(units, count, r_units, r_count);
}

// Mapping the units can fail inside ICU without an error of ours; the caller still gets one.
bool ThrowMappingFailed(void)
{
    if (RyErrorIsPending()) return false;
    return RyErrorThrowGeneric(RySTR("the text could not be mapped"));
}

// The string keeps its old contents on any failure.
bool MapInPlace(RyStringRef string, const uint8_t *table, UnitMapping mapping, RyLocaleRef locale)
{
    if (!RyStringResolveForWrite(string)) return false;
    uint32_t length = string->owned.length;
    if ((string->flags & kRyStringFlagUnicode) == 0)
    {
        for (uint32_t i = 0; i < length; i++)
            string->native[i] = char(table[uint8_t(string->native[i])]);
        RyStringNoteChange(string, true);
        return true;
    }
    char16_t *mapped;
    uint32_t count;
    if (!mapping(locale, string->units, length, mapped, count)) return ThrowMappingFailed();
    if (count > length && !RyStringEnsureRoom(string, length, count - length))
    {
        RyMemoryDeallocate(mapped);
        return false;
    }
    if (count < length) RyStringDeleteUnits(string, count, length - count);
    // Mapping can take a character out of the native set (the micro sign uppercases to a Greek
    // capital), so whether the string can be native is found again.
    bool check = (string->flags & kRyStringFlagNativeCapable) != 0;
    bool native_only = RyStringCopyUnitsCheckingNative(string->units, mapped, count, check);
    RyStringNoteChange(string, native_only);
    RyMemoryDeallocate(mapped);
    return true;
}

using Normaliser = bool (*)(const char16_t *units, uint32_t count, char16_t *&r_units,
                            uint32_t &r_count);

// Native text is read through a widened copy; the string itself keeps its storage.
bool NormalisedCopy(RyStringRef string, Normaliser normaliser, RyStringRef &r_copy)
{
    const RyString *storage = RyStringStorage(string);
    uint32_t length = storage->owned.length;
    if (length == 0) return RyStringCopy(string, r_copy);
    const char16_t *units = storage->units;
    char16_t *widened = nullptr;
    if ((storage->flags & kRyStringFlagUnicode) == 0)
    {
        if (!RyMemoryAllocateUnits(length, widened)) return false;
        RyNativeCharsToUnicode(storage->native, length, widened);
        units = widened;
    }
    char16_t *normalised;
    uint32_t count;
    bool done = normaliser(units, length, normalised, count);
    RyMemoryDeallocate(widened);
    if (!done) return ThrowMappingFailed();
    done = RyStringCreateWithChars(normalised, count, r_copy);
    RyMemoryDeallocate(normalised);
    return done;
}

} // namespace

bool RyStringFold(RyStringRef string, RyStringOptions options)
{
    if (!RyStringOptionsAreCaseless(options)) return true;
    return MapInPlace(string, kRyNativeLowercaseTable, SimpleLowercase, nullptr);
}

bool RyStringLowercase(RyStringRef string, RyLocaleRef locale)
{
    return MapInPlace(string, kRyNativeLowercaseTable, RyUnicodeLowercase, locale);
}

bool RyStringUppercase(RyStringRef string, RyLocaleRef locale)
{
    return MapInPlace(string, kRyNativeUppercaseTable, RyUnicodeUppercase, locale);
}

bool RyStringNormalizedCopyNFC(RyStringRef string, RyStringRef &r_copy)
{
    // Every native character is already in NFC and none combines with another.
    if (RyStringIsNative(string)) return RyStringCopy(string, r_copy);
    return NormalisedCopy(string, RyUnicodeNormaliseNFC, r_copy);
}

bool RyStringNormalizedCopyNFD(RyStringRef string, RyStringRef &r_copy)
{
    return NormalisedCopy(string, RyUnicodeNormaliseNFD, r_copy);
}

bool RyStringNormalizedCopyNFKC(RyStringRef string, RyStringRef &r_copy)
{
    return NormalisedCopy(string, RyUnicodeNormaliseNFKC, r_copy);
}

bool RyStringNormalizedCopyNFKD(RyStringRef string, RyStringRef &r_copy)
{
    return NormalisedCopy(string, RyUnicodeNormaliseNFKD, r_copy);
}
