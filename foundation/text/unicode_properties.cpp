// Character properties under the foundation's property numbers, one code point or a run.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <iterator>
#include <limits>

#include "foundation/strings/utf16.h"
#include "foundation/text/unicode_internal.h"
#include "foundation/values/memory.h"

namespace
{

// The ICU property behind each foundation number. Binary and enumerated properties keep ICU's
// order; the code-point and string valued ones are listed by name.
constexpr UProperty kProperties[] = {
    // 0 to 56: the binary properties.
    UProperty(0), UProperty(1), UProperty(2), UProperty(3), UProperty(4), UProperty(5),
    UProperty(6), UProperty(7), UProperty(8), UProperty(9), UProperty(10), UProperty(11),
    UProperty(12), UProperty(13), UProperty(14), UProperty(15), UProperty(16), UProperty(17),
    UProperty(18), UProperty(19), UProperty(20), UProperty(21), UProperty(22), UProperty(23),
    UProperty(24), UProperty(25), UProperty(26), UProperty(27), UProperty(28), UProperty(29),
    UProperty(30), UProperty(31), UProperty(32), UProperty(33), UProperty(34), UProperty(35),
    UProperty(36), UProperty(37), UProperty(38), UProperty(39), UProperty(40), UProperty(41),
    UProperty(42), UProperty(43), UProperty(44), UProperty(45), UProperty(46), UProperty(47),
    UProperty(48), UProperty(49), UProperty(50), UProperty(51), UProperty(52), UProperty(53),
    UProperty(54), UProperty(55), UProperty(56),
    // 57 to 78: the enumerated properties.
    UCHAR_BIDI_CLASS, UCHAR_BLOCK, UCHAR_CANONICAL_COMBINING_CLASS, UCHAR_DECOMPOSITION_TYPE,
    UCHAR_EAST_ASIAN_WIDTH, UCHAR_GENERAL_CATEGORY, UCHAR_JOINING_GROUP, UCHAR_JOINING_TYPE,
    UCHAR_LINE_BREAK, UCHAR_NUMERIC_TYPE, UCHAR_SCRIPT, UCHAR_HANGUL_SYLLABLE_TYPE,
    UCHAR_NFD_QUICK_CHECK, UCHAR_NFKD_QUICK_CHECK, UCHAR_NFC_QUICK_CHECK, UCHAR_NFKC_QUICK_CHECK,
    UCHAR_LEAD_CANONICAL_COMBINING_CLASS, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS,
    UCHAR_GRAPHEME_CLUSTER_BREAK, UCHAR_SENTENCE_BREAK, UCHAR_WORD_BREAK,
    UCHAR_BIDI_PAIRED_BRACKET_TYPE,
    // 79, 80.
    UCHAR_GENERAL_CATEGORY_MASK, UCHAR_NUMERIC_VALUE,
    // 81 to 86.
    UCHAR_BIDI_MIRRORING_GLYPH, UCHAR_SIMPLE_CASE_FOLDING, UCHAR_SIMPLE_LOWERCASE_MAPPING,
    UCHAR_SIMPLE_TITLECASE_MAPPING, UCHAR_SIMPLE_UPPERCASE_MAPPING, UCHAR_BIDI_PAIRED_BRACKET,
    // 87 to 94.
    UCHAR_AGE, UCHAR_CASE_FOLDING, UCHAR_ISO_COMMENT, UCHAR_LOWERCASE_MAPPING, UCHAR_NAME,
    UCHAR_TITLECASE_MAPPING, UCHAR_UNICODE_1_NAME, UCHAR_UPPERCASE_MAPPING};
// The groups add up to 57 + 22 + 2 + 6 + 8 = 95. A missing entry would shift all later foundation
// numbers onto the wrong ICU property.
static_assert(std::size(kProperties) == 95);
// The binary properties are written as bare numbers, so this pins ICU's numbering at the last of
// them and at the last enumerated one.
static_assert(UCHAR_CHANGES_WHEN_NFKC_CASEFOLDED == 56 && UCHAR_BIDI_PAIRED_BRACKET_TYPE == 0x1015);

// Capacities are in units and include the closing NUL, so 15 units of text fit. A full case
// mapping of one code point gives at most three code points.
constexpr uint32_t kCaseTextCapacity = 16;
constexpr uint32_t kNameTextCapacity = 256;

// The texts of the last call that answered text: one block that the next such call replaces.
char16_t *s_property_text;

UChar32 Codepoint(uint32_t codepoint)
{
    return UChar32(codepoint);
}

// The text of a string property into a buffer of the capacity; false for a property without
// text or when ICU fails.
bool WriteStringProperty(uint32_t codepoint, uint32_t property, char16_t *r_text, uint32_t capacity)
{
    UErrorCode status = U_ZERO_ERROR;
    UChar source[2];
    int32_t length = 0;
    // Writes one unit or a surrogate pair and moves length along: U+10400 becomes D801 DC00 with
    // length 2.
    U16_APPEND_UNSAFE(source, length, Codepoint(codepoint));
    int32_t written;
    switch (property)
    {
    // These are full mappings, which may lengthen the text: the uppercase of U+00DF is "SS", so
    // written is 2 and the NUL goes to index 2.
    case kRyUnicodePropertyCaseFolding:
        written =
            u_strFoldCase(r_text, int32_t(capacity), source, length, U_FOLD_CASE_DEFAULT, &status);
        break;
    case kRyUnicodePropertyLowercaseMapping:
        written = u_strToLower(r_text, int32_t(capacity), source, length, "", &status);
        break;
    case kRyUnicodePropertyUppercaseMapping:
        written = u_strToUpper(r_text, int32_t(capacity), source, length, "", &status);
        break;
    case kRyUnicodePropertyName:
    case kRyUnicodePropertyUnicode1Name:
    {
        // Names are invariant ASCII, widened byte by byte.
        char name[kNameTextCapacity];
        UCharNameChoice choice =
            property == kRyUnicodePropertyName ? U_UNICODE_CHAR_NAME : U_UNICODE_10_CHAR_NAME;
        // The capacity also bounds the local name buffer, so for names it must not exceed
        // kNameTextCapacity, which is what StringPropertyCapacity gives. A code point without a
        // name yields length 0, hence an empty text and not a failure.
        written = u_charName(Codepoint(codepoint), choice, name, int32_t(capacity), &status);
        for (int32_t i = 0; U_SUCCESS(status) && i < written && i < int32_t(capacity); i++)
            r_text[i] = char16_t(uint8_t(name[i]));
        break;
    }
    // The remaining string numbers of kProperties, such as the age or the titlecase mapping, have
    // no text here.
    default:
        return false;
    }
    // ICU counts a text that exactly fills the buffer as a success, but then no slot is left for
    // the NUL. With a capacity of 16, a length of 15 passes and 16 is refused.
    if (U_FAILURE(status) || written >= int32_t(capacity)) return false;
    r_text[written] = 0;
    return true;
}

// Any number that is not a name gets the small capacity, even one without text, so callers test
// IsStringProperty before they allocate.
uint32_t StringPropertyCapacity(uint32_t property)
{
    return property == kRyUnicodePropertyName || property == kRyUnicodePropertyUnicode1Name
               ? kNameTextCapacity
               : kCaseTextCapacity;
}

// Keep this list equal to the cases of WriteStringProperty; a property missing here never reaches
// them.
bool IsStringProperty(uint32_t property)
{
    return property == kRyUnicodePropertyCaseFolding ||
           property == kRyUnicodePropertyLowercaseMapping || property == kRyUnicodePropertyName ||
           property == kRyUnicodePropertyUnicode1Name ||
           property == kRyUnicodePropertyUppercaseMapping;
}

bool HasCategory(uint32_t codepoint, uint32_t mask)
{
    // The macro turns the category into a single bit, so one mask can ask for several categories
    // at once.
    return (U_GET_GC_MASK(Codepoint(codepoint)) & mask) != 0;
}

// Stores one element of a run; false when an integer does not fit its element.
bool StoreElement(uint32_t codepoint, uint32_t property, uint32_t output_type, void *r_elements,
                  uint32_t index, const char16_t *text)
{
    switch (output_type)
    {
    case kRyUnicodePropertyOutputBoolean:
        static_cast<uint8_t *>(r_elements)[index] = RyUnicodeGetBinaryProperty(codepoint, property);
        return true;
    case kRyUnicodePropertyOutputUInt8:
    case kRyUnicodePropertyOutputUInt16:
    case kRyUnicodePropertyOutputUInt32:
    {
        int32_t value = RyUnicodeGetIntegerProperty(codepoint, property);
        // The unsigned elements cannot hold a negative value, so it is refused before the width is
        // checked.
        if (value < 0) return false;
        if (output_type == kRyUnicodePropertyOutputUInt8)
        {
            // Values are refused and not cut short. The category mask of a space is 1 << 12 =
            // 4096, which fails as an 8-bit element but fits a 16-bit one.
            if (value > 0xFF) return false;
            static_cast<uint8_t *>(r_elements)[index] = uint8_t(value);
        }
        else if (output_type == kRyUnicodePropertyOutputUInt16)
        {
            if (value > 0xFFFF) return false;
            static_cast<uint16_t *>(r_elements)[index] = uint16_t(value);
        }
        else
            static_cast<uint32_t *>(r_elements)[index] = uint32_t(value);
        return true;
    }
    // A property other than the numeric value stores NaN and still counts as success. ICU's marker
    // for "no number", -123456789, is rounded to -123456792 in a float, so compare it after the
    // same conversion.
    case kRyUnicodePropertyOutputFloat:
        static_cast<float *>(r_elements)[index] =
            float(RyUnicodeGetFloatProperty(codepoint, property));
        return true;
    case kRyUnicodePropertyOutputDouble:
        static_cast<double *>(r_elements)[index] = RyUnicodeGetFloatProperty(codepoint, property);
        return true;
    case kRyUnicodePropertyOutputCodepoint:
        static_cast<uint32_t *>(r_elements)[index] =
            RyUnicodeGetCodepointProperty(codepoint, property);
        return true;
    // Only the pointer is stored, so the element lives as long as the shared block; it is null
    // when the property has no text for the code point.
    case kRyUnicodePropertyOutputString:
        static_cast<const char16_t **>(r_elements)[index] = text;
        return true;
    default:
        return false;
    }
}

} // namespace

// Every text pointer handed out earlier becomes invalid here. The pointer is cleared so that the
// next release does not free the same block again.
void RyUnicodeReleasePropertyText(void)
{
    RyMemoryDeallocate(s_property_text);
    s_property_text = nullptr;
}

bool RyUnicodeGetBinaryProperty(uint32_t codepoint, uint32_t property)
{
    // The bound keeps the index within the binary part of kProperties; other numbers simply answer
    // false.
    if (property > kRyUnicodePropertyLastBinary) return false;
    return u_hasBinaryProperty(Codepoint(codepoint), kProperties[property]);
}

int32_t RyUnicodeGetIntegerProperty(uint32_t codepoint, uint32_t property)
{
    // Binary properties pass too and answer 0 or 1. For numbers beyond the category mask the 0
    // means no integer value, not a value of the property.
    if (property > kRyUnicodePropertyGeneralCategoryMask) return 0;
    return u_getIntPropertyValue(Codepoint(codepoint), kProperties[property]);
}

double RyUnicodeGetFloatProperty(uint32_t codepoint, uint32_t property)
{
    if (property != kRyUnicodePropertyNumericValue) return std::numeric_limits<double>::quiet_NaN();
    // A code point without a numeric value gives ICU's U_NO_NUMERIC_VALUE, not NaN; NaN means that
    // the property itself was wrong.
    return u_getNumericValue(Codepoint(codepoint));
}

uint32_t RyUnicodeGetCodepointProperty(uint32_t codepoint, uint32_t property)
{
    UChar32 c = Codepoint(codepoint);
    // The simple mappings return the code point itself when it has no mapping, so an unchanged
    // result is not an error.
    switch (property)
    {
    case kRyUnicodePropertyBidiMirroringGlyph:
        return uint32_t(u_charMirror(c));
    case kRyUnicodePropertySimpleCaseFolding:
        return uint32_t(u_foldCase(c, U_FOLD_CASE_DEFAULT));
    case kRyUnicodePropertySimpleLowercaseMapping:
        return uint32_t(u_tolower(c));
    case kRyUnicodePropertySimpleTitlecaseMapping:
        return uint32_t(u_totitle(c));
    case kRyUnicodePropertySimpleUppercaseMapping:
        return uint32_t(u_toupper(c));
    case kRyUnicodePropertyBidiPairedBracket:
        return uint32_t(u_getBidiPairedBracket(c));
    default:
        // This lies above 0x10FFFF and so cannot be mistaken for a code point.
        return 0xFFFFFFFF;
    }
}

const char16_t *RyUnicodeGetStringProperty(uint32_t codepoint, uint32_t property)
{
    // The old block goes first, so an earlier result is lost even when this call then answers
    // null.
    RyUnicodeReleasePropertyText();
    if (!IsStringProperty(property)) return nullptr;
    uint32_t capacity = StringPropertyCapacity(property);
    if (!RyMemoryAllocateUnits(capacity, s_property_text)) return nullptr;
    if (!WriteStringProperty(codepoint, property, s_property_text, capacity))
    {
        RyUnicodeReleasePropertyText();
        return nullptr;
    }
    return s_property_text;
}

const char *RyUnicodeGetPropertyValueName(uint32_t property, int32_t value)
{
    if (property <= kRyUnicodePropertyLastBinary || property > kRyUnicodePropertyLastEnumerated)
        return nullptr;
    // The name is ICU's own static string, which the caller must not free; it is null for a value
    // without a long name.
    return u_getPropertyValueName(kProperties[property], value, U_LONG_PROPERTY_NAME);
}

bool RyUnicodeIsAlphabetic(uint32_t codepoint)
{
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_ALPHABETIC);
}

bool RyUnicodeIsLowercase(uint32_t codepoint)
{
    // The property is wider than the lowercase letter category: U+00AA counts although its
    // category is Lo.
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_LOWERCASE);
}

bool RyUnicodeIsUppercase(uint32_t codepoint)
{
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_UPPERCASE);
}

bool RyUnicodeIsTitlecase(uint32_t codepoint)
{
    // True for digraphs such as U+01C5, whose first letter alone is a capital; an ordinary capital
    // is not titlecase.
    return HasCategory(codepoint, U_GC_LT_MASK);
}

bool RyUnicodeIsWhitespace(uint32_t codepoint)
{
    // Word chunks ask this of every character; Latin-1 is answered without the property
    // trie: tab to carriage return, space, next line and no-break space.
    if (codepoint < 0x100)
        return (codepoint >= 0x09 && codepoint <= 0x0D) || codepoint == 0x20 || codepoint == 0x85 ||
               codepoint == 0xA0;
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_WHITE_SPACE);
}

bool RyUnicodeIsPunctuation(uint32_t codepoint)
{
    // Covers all the punctuation categories but no symbols, so "$" (Sc) is not punctuation.
    return HasCategory(codepoint, U_GC_P_MASK);
}

bool RyUnicodeIsDigit(uint32_t codepoint)
{
    // Decimal digits of every script count, but U+00B2, superscript two, is category No and does
    // not.
    return HasCategory(codepoint, U_GC_ND_MASK);
}

bool RyUnicodeIsHexDigit(uint32_t codepoint)
{
    // ICU's POSIX class includes the decimal digits of all scripts, so U+0663 passes as well as
    // "A" to "F".
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_POSIX_XDIGIT);
}

bool RyUnicodeIsAlphanumeric(uint32_t codepoint)
{
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_POSIX_ALNUM);
}

bool RyUnicodeIsBlank(uint32_t codepoint)
{
    // Horizontal space only: a tab is blank, a line feed is not.
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_POSIX_BLANK);
}

bool RyUnicodeIsControl(uint32_t codepoint)
{
    // Format characters such as U+200D are category Cf and are not controls here.
    return HasCategory(codepoint, U_GC_CC_MASK);
}

bool RyUnicodeIsGraphic(uint32_t codepoint)
{
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_POSIX_GRAPH);
}

bool RyUnicodeIsPrinting(uint32_t codepoint)
{
    // Differs from the graphic test chiefly in the spaces: U+0020 is printing but not graphic.
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_POSIX_PRINT);
}

bool RyUnicodeIsIdentifierInitial(uint32_t codepoint)
{
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_ID_START);
}

bool RyUnicodeIsIdentifierContinue(uint32_t codepoint)
{
    // Accepts more than the initial test: digits and the underscore may continue an identifier but
    // not start one.
    return u_hasBinaryProperty(Codepoint(codepoint), UCHAR_ID_CONTINUE);
}

bool RyUnicodeGetProperties(const char16_t *units, uint32_t count, uint32_t property,
                            uint32_t output_type, void *r_elements)
{
    // String elements all point into one block, one slot per code unit, so that every element
    // stays valid together until the next call replaces the block.
    char16_t *texts = nullptr;
    uint32_t capacity = StringPropertyCapacity(property);
    // String output for a property without text is not an error: nothing is allocated and each
    // element becomes null.
    bool strings = output_type == kRyUnicodePropertyOutputString && IsStringProperty(property);
    if (output_type == kRyUnicodePropertyOutputString)
    {
        RyUnicodeReleasePropertyText();
        if (strings && count != 0 && !RyMemoryAllocateUnits(size_t(count) * capacity, texts))
            return false;
        // The block gets its owner before the loop, so an early false return leaves it to the next
        // release and not leaked. It may be null here, for an empty run or a property without
        // text.
        s_property_text = texts;
    }
    uint32_t index = 0;
    while (index < count)
    {
        uint32_t first = index;
        uint32_t codepoint = RyUtf16Decode(units, count, index);
        const char16_t *text = nullptr;
        if (strings)
        {
            // The slot is chosen by the first unit of the code point, so the second slot of a
            // surrogate pair stays unused. 100 units of names take 100 * 256 = 25600 units of
            // memory.
            char16_t *slot = texts + size_t(first) * capacity;
            if (WriteStringProperty(codepoint, property, slot, capacity)) text = slot;
        }
        // The output is parallel to the units, so both halves of a surrogate pair get the same
        // value: "A" followed by U+10400 fills element 0, then 1 and 2 alike. After a refusal the
        // elements stored so far remain.
        for (uint32_t i = first; i < index; i++)
            if (!StoreElement(codepoint, property, output_type, r_elements, i, text)) return false;
    }
    return true;
}
