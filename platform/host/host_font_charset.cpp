// The character set chosen for a face, from the languages fontconfig says the matched font
// covers.
#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/host/host_fonts.h"

namespace
{

// Tried in this order once English is not covered.
struct LanguageCharset
{
    const char *language;
    HostFontCharset charset;
};
// The order decides for fonts that cover several scripts: one with both Japanese and simplified
// Chinese gets Shift JIS.
const LanguageCharset kScripts[] = {
    {"ja", kHostFontCharsetShiftJis},   {"ko", kHostFontCharsetHangul},
    {"zh-cn", kHostFontCharsetGb2312},  {"zh-tw", kHostFontCharsetBig5},
    {"el", kHostFontCharsetGreek},      {"tr", kHostFontCharsetTurkish},
    {"vi", kHostFontCharsetVietnamese}, {"he", kHostFontCharsetHebrew},
    {"ar", kHostFontCharsetArabic},     {"lt", kHostFontCharsetBaltic},
    {"ru", kHostFontCharsetRussian},    {"th", kHostFontCharsetThai},
    {"pl", kHostFontCharsetEastEurope},
};

// UTF-8 of at most 31 units; a lone surrogate becomes U+FFFD.
std::string FaceUtf8(const char16_t *face, uint32_t length)
{
    if (length > kHostFontFaceCapacity - 1) length = kHostFontFaceCapacity - 1;
    std::string out;
    for (uint32_t i = 0; i < length; i++)
    {
        uint32_t c = face[i];
        // A pair is joined only when its second half lies within the length, so one split by the
        // cut becomes U+FFFD. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, and ++i steps
        // over the second half.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && face[i + 1] >= 0xDC00 &&
            face[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (face[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        // The size of the code point picks one to four bytes; U+00E9, for example, becomes C3 A9.
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
            out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out +=
                {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                    char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    return out;
}

HostFontCharset CharsetOfLanguages(const FcLangSet *languages)
{
    // Only an exact match counts. Fontconfig answers differently when just the territory differs,
    // so a font for "zh-cn" is not taken as covering "zh-tw".
    auto covers = [languages](const char *language) {
        return FcLangSetHasLang(languages, reinterpret_cast<const FcChar8 *>(language)) ==
               FcLangEqual;
    };
    // English comes first, so a Japanese font that also covers English gets the ANSI set.
    if (covers("en")) return kHostFontCharsetAnsi;
    for (const LanguageCharset &row : kScripts)
        if (covers(row.language)) return row.charset;
    return kHostFontCharsetSymbol;
}

} // namespace

HostFontCharset HostFontGetCharset(const char16_t *face, uint32_t length)
{
    // Without a font to ask, the system falls back to the default font, made for English.
    HostFontCharset charset = kHostFontCharsetAnsi;
    std::string family;
    try
    {
        family = FaceUtf8(face, length);
    }
    catch (...)
    {
        // Conversion can run out of memory; the caller then gets the same answer as when no font
        // is found.
        return charset;
    }
    FcPattern *pattern = FcPatternCreate();
    if (pattern == nullptr) return charset;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    // The configuration's substitutions and then the defaults must be filled in before matching,
    // as FcFontMatch expects a prepared pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return charset;
    // The language set still belongs to match, so it is read before match is destroyed and is not
    // freed itself. A match without one leaves the ANSI set.
    FcLangSet *languages = nullptr;
    if (FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch)
        charset = CharsetOfLanguages(languages);
    FcPatternDestroy(match);
    return charset;
}
