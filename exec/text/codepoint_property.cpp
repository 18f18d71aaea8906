// The properties of one code point by name. The table gives each name the foundation's
// property number; the number's class says how the value reads.
#include <string>

#include "exec/text/strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_index.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"

namespace
{

// Thrown when the text is not one code point; the code after it is for a property name that
// matches no row. EvalCodepointProperty checks in that order, so when both are wrong this is the
// one reported.
constexpr uint16_t kExecErrorCharacter = 840;
constexpr uint16_t kExecErrorProperty = 841;

// The names in the foundation's order; 17 has none.
constexpr const char *kCodepointProperties[] = {"Alphabetic",
                                                "ASCII Hex Digit",
                                                "Bidi Control",
                                                "Bidi Mirrored",
                                                "Dash",
                                                "Default Ignorable Codepoint",
                                                "Deprecated",
                                                "Diacritic",
                                                "Extender",
                                                "Full Composition Exclusion",
                                                "Grapheme Base",
                                                "Grapheme Extend",
                                                "Grapheme Link",
                                                "Hex Digit",
                                                "Hyphen",
                                                "ID Continue",
                                                "ID Start",
                                                nullptr,
                                                "IDS Binary Operator",
                                                "IDS Trinary Operator",
                                                "Join Control",
                                                "Logical Order Exception",
                                                "Lowercase",
                                                "Math",
                                                "Noncharacter Codepoint",
                                                "Quotation Mark",
                                                "Radical",
                                                "Soft Dotted",
                                                "Terminal Punctuation",
                                                "Unified Ideograph",
                                                "Uppercase",
                                                "White Space",
                                                "XID Continue",
                                                "XID Start",
                                                "CASE SENSITIVE",
                                                "STerm",
                                                "Variation Selector",
                                                "NFD INERT",
                                                "NFKD INERT",
                                                "NFC INERT",
                                                "NFKC INERT",
                                                "SEGMENT STARTER",
                                                "Pattern Syntax",
                                                "Pattern White Space",
                                                "POSIX ALNUM",
                                                "POSIX BLANK",
                                                "POSIX GRAPH",
                                                "POSIX PRINT",
                                                "POSIX HEX DIGIT",
                                                "Cased",
                                                "Case Ignorable",
                                                "Changes When Lowercased",
                                                "Changes When Uppercased",
                                                "Changes When Titlecased",
                                                "Changes When Casefolded",
                                                "Changes When Casemapped",
                                                "Changes When NFKC Casefolded",
                                                "Bidi Class",
                                                "Block",
                                                "Canonical Combining Class",
                                                "Decomposition Type",
                                                "East Asian Width",
                                                "General Category",
                                                "Joining Group",
                                                "Joining Type",
                                                "Line Break",
                                                "Numeric Type",
                                                "Script",
                                                "Hangul Syllable Type",
                                                "NFD Quick Check",
                                                "NFKD Quick Check",
                                                "NFC Quick Check",
                                                "NFKC Quick Check",
                                                "LEAD CANONICAL COMBINING CLASS",
                                                "TRAIL CANONICAL COMBINING CLASS",
                                                "Grapheme Cluster Break",
                                                "Sentence Break",
                                                "Word Break",
                                                "Bidi Paired Bracket Type",
                                                "GENERAL CATEGORY MASK",
                                                "Numeric Value",
                                                "Bidi Mirroring Glyph",
                                                "Simple Case Folding",
                                                "Simple Lowercase Mapping",
                                                "Simple Titlecase Mapping",
                                                "Simple Uppercase Mapping",
                                                "Bidi Paired Bracket",
                                                "Age",
                                                "Case Folding",
                                                "ISO Comment",
                                                "Lowercase Mapping",
                                                "Name",
                                                "Titlecase Mapping",
                                                "Unicode 1 Name",
                                                "Uppercase Mapping"};
// A row's index is passed on as the property number, so the table must end exactly at the last
// one. This catches a missing or extra row but not two rows in the wrong order.
static_assert(sizeof(kCodepointProperties) / sizeof(*kCodepointProperties) ==
              kRyUnicodePropertyUppercaseMapping + 1);

// The row of the name with "_" read as a space, or -1.
int32_t FindProperty(RyStringRef name)
{
    // Builds the name as the table spells it: "White_Space" becomes "White Space" and finds row
    // 31.
    std::string spaced;
    for (uint32_t i = 0; i < RyStringGetLength(name); i++)
    {
        char16_t unit = RyStringGetCharAtIndex(name, i);
        // A name outside ASCII matches no row.
        if (unit >= 0x80) return -1;
        // The cast loses nothing, since the unit is known to be below 0x80.
        spaced += unit == u'_' ? ' ' : char(unit);
    }
    RyOwned<RyString> text;
    if (!RyStringCreateWithCString(spaced.c_str(), text.out()))
    {
        // A failed creation is reported like an unknown name, so its error must not stay pending.
        RyErrorReset();
        return -1;
    }
    // The bound is inclusive because the constant is the last row's index, not the number of rows.
    // The null test has to come before the comparison, as row 17 has no name to compare with.
    for (int32_t row = 0; row <= int32_t(kRyUnicodePropertyUppercaseMapping); row++)
        if (kCodepointProperties[row] != nullptr &&
            RyStringIsEqualToCString(text, kCodepointProperties[row], kRyStringOptionFolded))
            return row;
    return -1;
}

// The property's value as the script reads it; false when it cannot be made.
bool PropertyValue(uint32_t codepoint, uint32_t property, RyValueRef &r_value)
{
    if (property <= kRyUnicodePropertyLastBinary)
    {
        // kRyTrue and kRyFalse are shared values, so they are retained to give the caller a
        // reference of its own, as the newly created strings and numbers below do.
        r_value = RyValueRetain(
            RyValueOf(RyUnicodeGetBinaryProperty(codepoint, property) ? kRyTrue : kRyFalse));
        return true;
    }
    if (property <= kRyUnicodePropertyGeneralCategoryMask)
    {
        // The value is returned by name where the foundation has one for it, and as the plain
        // integer otherwise. A script may therefore get either text or a number from this class.
        int32_t value = RyUnicodeGetIntegerProperty(codepoint, property);
        RyStringRef text;
        if (const char *name = RyUnicodeGetPropertyValueName(property, value))
        {
            if (!RyStringCreateWithCString(name, text)) return false;
            r_value = RyValueOf(text);
            return true;
        }
        RyNumberRef number;
        if (!RyNumberCreateWithInteger(value, number)) return false;
        r_value = RyValueOf(number);
        return true;
    }
    // Numeric Value is the one property read as a real, so it is tested by equality and not as a
    // range.
    if (property == kRyUnicodePropertyNumericValue)
    {
        RyNumberRef number;
        if (!RyNumberCreateWithReal(RyUnicodeGetFloatProperty(codepoint, property), number))
            return false;
        r_value = RyValueOf(number);
        return true;
    }
    RyStringRef text;
    if (property <= kRyUnicodePropertyBidiPairedBracket)
    {
        // The result is another code point, returned as a string of one character rather than as a
        // number.
        uint32_t mapped = RyUnicodeGetCodepointProperty(codepoint, property);
        char16_t units[2];
        uint32_t count = 1;
        if (mapped > 0xFFFF)
        {
            // Code points above 0xFFFF need two UTF-16 units. For 0x10400 the offset is 0x400: its
            // upper bits give 0xD801 and its lower ten bits 0xDC00.
            units[0] = char16_t(0xD800 + ((mapped - 0x10000) >> 10));
            units[1] = char16_t(0xDC00 + ((mapped - 0x10000) & 0x3FF));
            count = 2;
        }
        else
            units[0] = char16_t(mapped);
        if (!RyStringCreateWithChars(units, count, text)) return false;
        r_value = RyValueOf(text);
        return true;
    }
    // What remains are the properties whose value is text of any length, ended by a zero unit.
    const char16_t *value = RyUnicodeGetStringProperty(codepoint, property);
    uint32_t length = value != nullptr ? uint32_t(std::char_traits<char16_t>::length(value)) : 0;
    // A missing value becomes an empty string and still counts as success, so the script sees no
    // error for a code point without, say, a name. The literal stands in so that no null pointer
    // is passed on.
    if (!RyStringCreateWithChars(value != nullptr ? value : u"", length, text)) return false;
    r_value = RyValueOf(text);
    return true;
}

} // namespace

// Checks the character, looks up the name and then reads the value. r_value is set on success
// alone; the other paths leave a thrown code or an error status on the context.
void RyExecStrings::EvalCodepointProperty(RyExecContext &context, RyStringRef character,
                                          RyStringRef property, RyValueRef &r_value)
{
    uint32_t length = RyStringGetLength(character);
    // Length is in UTF-16 units, so one code point is either a single unit or a valid surrogate
    // pair. Two ordinary letters also have length 2 and are refused by the pair test. A single
    // unit is accepted without a further look, even if it is half of a pair.
    if (length == 0 || length > 2 || (length == 2 && !RyStringIsValidSurrogatePair(character, 0)))
    {
        context.Throw(kExecErrorCharacter);
        return;
    }
    int32_t row = FindProperty(property);
    if (row < 0)
    {
        context.Throw(kExecErrorProperty);
        return;
    }
    // The cast to unsigned is sound because negative rows have returned above. The row number
    // serves directly as the property number, which the table's order guarantees.
    if (!PropertyValue(RyStringGetCodepointAtIndex(character, 0), uint32_t(row), r_value))
    {
        // Only failures to create the result reach this point. They carry no code of their own, so
        // the pending error is cleared and the status alone reports them.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}
