// Bidirectional levels. ICU's implementation of the algorithm is the second opinion for text
// whose characters need none of the rules ours leaves out (bracket pairs, and the line rules
// that reset white space and separators, which ICU applies): there the levels must agree unit
// by unit. For any text, the paragraph level found from the first strong character must give
// what asking for that level gives, and every level but a paragraph separator's must lie
// between the paragraph level and the deepest embedding.
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include "foundation/fuzz/fuzz_support.h"
#include "foundation/text/bidi.h"
#include "foundation/values/memory.h"

namespace
{

// The status stack takes 125 entries above the base, each at most two levels deeper than the
// one below it (the entries, not the levels, are bounded); the implicit rules add two more.
constexpr uint32_t kDeepestAbove = 125 * 2 + 2;

std::basic_string<uint8_t> Levels(RyStringRef string, int32_t paragraph_level)
{
    uint8_t *levels;
    uint32_t count;
    RY_FUZZ_CHECK(RyBidiComputeLevels(string, paragraph_level, levels, count));
    RY_FUZZ_CHECK(count == RyStringGetLength(string));
    std::basic_string<uint8_t> result(levels, count);
    RyMemoryDeallocate(levels);
    return result;
}

// Whether every character's class is one that only the weak, neutral and implicit rules treat,
// and none is a bracket. ICU takes text without R or AL to be left-to-right throughout, Arabic
// digits included, so such text with Arabic digits is left out too.
bool NeedsOnlyImplicitRules(const std::u16string &units)
{
    bool right_to_left = false;
    bool arabic_digits = false;
    for (size_t i = 0; i < units.size(); i++)
    {
        UChar32 c = units[i];
        if (U16_IS_LEAD(c) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1]))
            c = U16_GET_SUPPLEMENTARY(c, units[++i]);
        UCharDirection direction = u_charDirection(c);
        right_to_left |= direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
        arabic_digits |= direction == U_ARABIC_NUMBER;
        switch (direction)
        {
        case U_LEFT_TO_RIGHT:
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_EUROPEAN_NUMBER:
        case U_EUROPEAN_NUMBER_SEPARATOR:
        case U_EUROPEAN_NUMBER_TERMINATOR:
        case U_ARABIC_NUMBER:
        case U_COMMON_NUMBER_SEPARATOR:
        case U_DIR_NON_SPACING_MARK:
        case U_OTHER_NEUTRAL:
            break;
        default:
            return false;
        }
        if (u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE) != U_BPT_NONE) return false;
    }
    return right_to_left || !arabic_digits;
}

std::basic_string<uint8_t> IcuLevels(const std::u16string &units, int32_t paragraph_level)
{
    UErrorCode status = U_ZERO_ERROR;
    UBiDi *bidi = ubidi_openSized(int32_t(units.size()), 0, &status);
    RY_FUZZ_CHECK(U_SUCCESS(status));
    UBiDiLevel level = paragraph_level < 0 ? UBIDI_DEFAULT_LTR : UBiDiLevel(paragraph_level);
    ubidi_setPara(bidi, reinterpret_cast<const UChar *>(units.data()), int32_t(units.size()), level,
                  nullptr, &status);
    RY_FUZZ_CHECK(U_SUCCESS(status));
    const UBiDiLevel *levels = ubidi_getLevels(bidi, &status);
    RY_FUZZ_CHECK(U_SUCCESS(status));
    std::basic_string<uint8_t> result(levels, levels + units.size());
    ubidi_close(bidi);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    std::u16string units = input.Units();
    RyOwned<RyString> string = RyFuzzString(units);

    bool right_to_left = RyBidiFirstStrongIsRightToLeft(string, 0);
    std::basic_string<uint8_t> found = Levels(string, -1);
    RY_FUZZ_CHECK(found == Levels(string, right_to_left ? 1 : 0));
    for (int32_t paragraph_level : {0, 1})
    {
        std::basic_string<uint8_t> levels = Levels(string, paragraph_level);
        for (size_t i = 0; i < levels.size(); i++)
            // A paragraph separator takes level 0 whatever the paragraph's level.
            if (u_charDirection(units[i]) != U_BLOCK_SEPARATOR)
                RY_FUZZ_CHECK(levels[i] >= paragraph_level &&
                              levels[i] <= paragraph_level + kDeepestAbove);
        if (!units.empty() && NeedsOnlyImplicitRules(units))
            RY_FUZZ_CHECK(levels == IcuLevels(units, paragraph_level));
    }
    return 0;
}
