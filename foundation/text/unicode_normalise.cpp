// The four Unicode normalisation forms and their is-normalised tests, over ICU's normalisers.
#include <unicode/unorm2.h>

#include <cstring>

#include "foundation/text/unicode_internal.h"
#include "foundation/values/memory.h"

namespace
{

enum Form
{
    kNFC,
    kNFD,
    kNFKC,
    kNFKD,
};

const UNormalizer2 *Normaliser(Form form)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *normaliser = nullptr;
    switch (form)
    {
    case kNFC:
        normaliser = unorm2_getNFCInstance(&status);
        break;
    case kNFD:
        normaliser = unorm2_getNFDInstance(&status);
        break;
    case kNFKC:
        normaliser = unorm2_getNFKCInstance(&status);
        break;
    case kNFKD:
        normaliser = unorm2_getNFKDInstance(&status);
        break;
    }
    return U_SUCCESS(status) ? normaliser : nullptr;
}

// The number of leading units that NFC copies unchanged whatever follows. Every character below
// U+0300 is in NFC and combines with nothing before it, so a run of them stays as it is, except
// that its last one may compose with what follows the run.
uint32_t UnchangedNFCPrefix(const char16_t *units, uint32_t count)
{
    // Blocks of 32 units are tested four units to a 64-bit word: adding 0x7D00 to the low 15 bits
    // of a unit sets its top bit exactly when the unit is 0x300 or more (or had it set already),
    // and no sum carries into the next unit.
    constexpr uint64_t kLow15 = 0x7FFF7FFF7FFF7FFF;
    constexpr uint64_t kBias = 0x7D007D007D007D00;
    constexpr uint64_t kTop = 0x8000800080008000;
    constexpr uint32_t kBlock = 32;
    uint32_t index = 0;
    for (; count - index >= kBlock; index += kBlock)
    {
        uint64_t high = 0;
        for (uint32_t i = 0; i < kBlock; i += 4)
        {
            uint64_t word;
            std::memcpy(&word, units + index + i, sizeof word);
            high |= ((word & kLow15) + kBias) | word;
        }
        if ((high & kTop) != 0) break;
    }
    while (index < count && units[index] < 0x300)
        index++;
    return index == count || index == 0 ? index : index - 1;
}

// Runs ICU's normaliser into the output after a prefix that is already in place; false with
// the length needed when the output is too small.
bool NormaliseInto(const UNormalizer2 *normaliser, const char16_t *units, uint32_t count,
                   char16_t *r_output, uint32_t capacity, uint32_t &r_length, bool &r_failed)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        unorm2_normalize(normaliser, units, int32_t(count), r_output, int32_t(capacity), &status);
    r_length = uint32_t(length);
    r_failed = U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR;
    return U_SUCCESS(status);
}

bool Normalise(Form form, const char16_t *units, uint32_t count, char16_t *&r_units,
               uint32_t &r_count)
{
    const UNormalizer2 *normaliser = Normaliser(form);
    // ICU takes a negative length for a NUL-terminated text, so longer runs cannot be passed.
    if (normaliser == nullptr || count > uint32_t(INT32_MAX)) return false;
    uint32_t prefix = 0;
    if (form == kNFC)
    {
        prefix = UnchangedNFCPrefix(units, count);
    }
    // Most text keeps its length, so the input's size is tried first.
    uint32_t capacity = count;
    char16_t *output;
    if (!RyMemoryAllocateUnits(capacity, output)) return false;
    std::memcpy(output, units, size_t(prefix) * sizeof(char16_t));
    uint32_t length = 0;
    bool failed = false;
    if (prefix < count && !NormaliseInto(normaliser, units + prefix, count - prefix,
                                         output + prefix, capacity - prefix, length, failed))
    {
        char16_t *larger;
        if (failed || length > uint32_t(INT32_MAX) - prefix ||
            !RyMemoryReallocateUnits(output, size_t(prefix) + length, larger))
        {
            RyMemoryDeallocate(output);
            return false;
        }
        output = larger;
        if (!NormaliseInto(normaliser, units + prefix, count - prefix, output + prefix, length,
                           length, failed))
        {
            RyMemoryDeallocate(output);
            return false;
        }
    }
    r_units = output;
    r_count = prefix + length;
    return true;
}

bool IsNormalised(Form form, const char16_t *units, uint32_t count)
{
    const UNormalizer2 *normaliser = Normaliser(form);
    if (normaliser == nullptr || count > uint32_t(INT32_MAX)) return false;
    UErrorCode status = U_ZERO_ERROR;
    bool normalised = unorm2_isNormalized(normaliser, units, int32_t(count), &status);
    return U_SUCCESS(status) && normalised;
}

} // namespace

bool RyUnicodeNormaliseNFC(const char16_t *units, uint32_t count, char16_t *&r_units,
                           uint32_t &r_count)
{
    return Normalise(kNFC, units, count, r_units, r_count);
}

bool RyUnicodeNormaliseNFD(const char16_t *units, uint32_t count, char16_t *&r_units,
                           uint32_t &r_count)
{
    return Normalise(kNFD, units, count, r_units, r_count);
}

bool RyUnicodeNormaliseNFKC(const char16_t *units, uint32_t count, char16_t *&r_units,
                            uint32_t &r_count)
{
    return Normalise(kNFKC, units, count, r_units, r_count);
}

bool RyUnicodeNormaliseNFKD(const char16_t *units, uint32_t count, char16_t *&r_units,
                            uint32_t &r_count)
{
    return Normalise(kNFKD, units, count, r_units, r_count);
}

bool RyUnicodeIsNormalisedNFC(const char16_t *units, uint32_t count)
{
    return IsNormalised(kNFC, units, count);
}

bool RyUnicodeIsNormalisedNFD(const char16_t *units, uint32_t count)
{
    return IsNormalised(kNFD, units, count);
}

bool RyUnicodeIsNormalisedNFKC(const char16_t *units, uint32_t count)
{
    return IsNormalised(kNFKC, units, count);
}

bool RyUnicodeIsNormalisedNFKD(const char16_t *units, uint32_t count)
{
    return IsNormalised(kNFKD, units, count);
}
