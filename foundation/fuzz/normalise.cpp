// Normalisation and comparison under it. The forms must keep their round trips (NFC of NFD is
// NFC, and so on) and pass their own is-normalised tests; the comparison filters, which
// normalise as they go, must find a text equal to its NFC and NFD forms and give equal texts
// equal hashes. Caseless comparison under normalisation must answer as canonical caseless
// matching (NFD, simple case fold, NFD again) of both texts does, for the input's two halves.
#include <string>
#include <unicode/uchar.h>

#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_compare.h"
#include "foundation/text/text_filter.h"
#include "foundation/text/unicode.h"
#include "foundation/values/memory.h"

namespace
{

using Normaliser = bool (*)(const char16_t *, uint32_t, char16_t *&, uint32_t &);

std::u16string Apply(Normaliser normalise, const std::u16string &units)
{
    char16_t *result;
    uint32_t count;
    RY_FUZZ_CHECK(normalise(units.data(), uint32_t(units.size()), result, count));
    std::u16string normalised(result, count);
    RyMemoryDeallocate(result);
    return normalised;
}

std::u16string NFC(const std::u16string &u)
{
    return Apply(RyUnicodeNormaliseNFC, u);
}
std::u16string NFD(const std::u16string &u)
{
    return Apply(RyUnicodeNormaliseNFD, u);
}
std::u16string NFKC(const std::u16string &u)
{
    return Apply(RyUnicodeNormaliseNFKC, u);
}
std::u16string NFKD(const std::u16string &u)
{
    return Apply(RyUnicodeNormaliseNFKD, u);
}

// Simple case folding by ICU, code point by code point; lone surrogates stay.
std::u16string Fold(const std::u16string &units)
{
    std::u16string folded;
    for (size_t i = 0; i < units.size(); i++)
    {
        UChar32 c = units[i];
        if (U16_IS_LEAD(c) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1]))
            c = U16_GET_SUPPLEMENTARY(c, units[++i]);
        c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        if (c > 0xFFFF)
        {
            folded += char16_t(U16_LEAD(c));
            folded += char16_t(U16_TRAIL(c));
        }
        else
            folded += char16_t(c);
    }
    return folded;
}

int32_t Compare(const std::u16string &a, const std::u16string &b, RyStringOptions option)
{
    return RyUnicodeCompare(a.data(), uint32_t(a.size()), false, b.data(), uint32_t(b.size()),
                            false, option);
}

uint32_t Hash(const std::u16string &u, RyStringOptions option)
{
    return RyUnicodeHash(u.data(), uint32_t(u.size()), option);
}

void CheckForms(const std::u16string &x)
{
    std::u16string c = NFC(x), d = NFD(x), kc = NFKC(x), kd = NFKD(x);
    RY_FUZZ_CHECK(NFC(d) == c && NFD(c) == d && NFC(c) == c && NFD(d) == d);
    RY_FUZZ_CHECK(NFKC(kd) == kc && NFKD(kc) == kd && NFKC(c) == kc && NFKD(d) == kd);
    RY_FUZZ_CHECK(RyUnicodeIsNormalisedNFC(c.data(), uint32_t(c.size())));
    RY_FUZZ_CHECK(RyUnicodeIsNormalisedNFD(d.data(), uint32_t(d.size())));
    RY_FUZZ_CHECK(RyUnicodeIsNormalisedNFKC(kc.data(), uint32_t(kc.size())));
    RY_FUZZ_CHECK(RyUnicodeIsNormalisedNFKD(kd.data(), uint32_t(kd.size())));
    RY_FUZZ_CHECK(RyUnicodeIsNormalisedNFC(x.data(), uint32_t(x.size())) == (x == c));
    RY_FUZZ_CHECK(RyUnicodeIsNormalisedNFD(x.data(), uint32_t(x.size())) == (x == d));

    for (const std::u16string *form : {&c, &d})
    {
        RY_FUZZ_CHECK(Compare(x, *form, kRyStringOptionNormalized) == 0);
        RY_FUZZ_CHECK(Compare(*form, x, kRyStringOptionNormalized) == 0);
        RY_FUZZ_CHECK(Hash(x, kRyStringOptionNormalized) == Hash(*form, kRyStringOptionNormalized));
    }
    RY_FUZZ_CHECK(Compare(x, x, kRyStringOptionExact) == 0);
    RY_FUZZ_CHECK(Compare(x, Fold(x), kRyStringOptionCaseless) == 0);
    RY_FUZZ_CHECK(Hash(x, kRyStringOptionCaseless) == Hash(Fold(x), kRyStringOptionCaseless));
}

int Sign(int32_t value)
{
    return (value > 0) - (value < 0);
}

void CheckPair(const std::u16string &x, const std::u16string &y)
{
    RY_FUZZ_CHECK((Compare(x, y, kRyStringOptionNormalized) == 0) == (NFD(x) == NFD(y)));
    RY_FUZZ_CHECK((Compare(x, y, kRyStringOptionCaseless) == 0) == (Fold(x) == Fold(y)));
    RY_FUZZ_CHECK((Compare(x, y, kRyStringOptionExact) == 0) == (x == y));
    for (auto option : {kRyStringOptionExact, kRyStringOptionNormalized, kRyStringOptionCaseless})
        RY_FUZZ_CHECK(Sign(Compare(x, y, option)) == -Sign(Compare(y, x, option)));
    // Even where folding breaks a composition (U+0345 folds to a letter that no longer
    // combines), caseless comparison under normalisation is canonical caseless matching.
    bool equal = NFD(Fold(NFD(x))) == NFD(Fold(NFD(y)));
    RY_FUZZ_CHECK((Compare(x, y, kRyStringOptionFolded) == 0) == equal);
    RY_FUZZ_CHECK(Sign(Compare(x, y, kRyStringOptionFolded)) ==
                  -Sign(Compare(y, x, kRyStringOptionFolded)));
    if (equal) RY_FUZZ_CHECK(Hash(x, kRyStringOptionFolded) == Hash(y, kRyStringOptionFolded));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    std::u16string units = input.Units();
    CheckForms(units);
    std::u16string x = units.substr(0, units.size() / 2), y = units.substr(units.size() / 2);
    CheckPair(x, y);
    CheckPair(x, NFD(y));
    return 0;
}
