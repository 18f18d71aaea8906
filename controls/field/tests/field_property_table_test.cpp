// The field's property table walked row by row: each property a field answers, in which of its
// forms (plain or effective, keyed) and for which piece of it (the field, characters or
// paragraphs), in what value type and whether it can be set; and the properties only pieces
// have, which the field itself passes up to the control's table.
#include <gtest/gtest.h>

#include "controls/field/field.h"
#include "script/property_ids.h"
#include "script/property_table.h"
#include "stack/control/properties.h"

namespace
{

// One expected row: the first four members are the key handed to the lookup, the last two what the
// row found must show. The rows fill them by position, and two bools stand side by side, so
// swapping effective and keyed still compiles but asks for another form. For example, the
// effective text size of characters is {kRyPropertyTextSize, true, false, kChars,
// kRyPropertyTypeMixedUInt16, false}.
struct Row
{
    // The id alone does not pick a row. kRyPropertyTextStyle stands here four times for
    // characters, and only the two bools after it tell those rows apart.
    uint32_t id;
    // An effective row here is always one that cannot be set; where a property can be set, the
    // setter belongs to its plain form. The value type may differ as well: the plain text size of
    // characters is an optional number, the effective one a plain number.
    bool effective;
    // Set only for the text style of characters, where a key changes the value from the custom
    // type to a single bool: kRyPropertyTypeMixedCustom without a key,
    // kRyPropertyTypeMixedOptionalBool with one.
    bool keyed;
    // Used twice, as an argument of the lookup and as the value the found row must carry itself.
    RyPropertyMode mode;
    // Compared exactly, so width and optionality count. The first indent is kRyPropertyTypeInt16
    // for the field, kRyPropertyTypeMixedOptionalInt16 for paragraphs and
    // kRyPropertyTypeMixedInt16 for their effective form; a change to one of the three needs its
    // own edit here.
    RyPropertyValueType type;
    // Whether a setter has to be present; false demands that there is none. It belongs to the
    // whole key and not to the property: the formatted text can be set on the field but not on
    // characters.
    bool sets;
};

// The whole field. The second test also asks with this mode, for ids that are listed above only
// under the other two.
constexpr RyPropertyMode kField = kRyPropertyModeObject;
// A run of characters. Several ids repeat those of the field with another type or setter, so a row
// moved between the groups must have its mode changed too.
constexpr RyPropertyMode kChars = kRyPropertyModeCharacters;
// Whole paragraphs. The background color is listed for characters and for paragraphs with the same
// type and setters, so there the mode is all that separates the rows.
constexpr RyPropertyMode kParagraphs = kRyPropertyModeParagraphs;

// The rows in the order of the table's design; where a form differs from the other only in
// what it reads, both are listed.
const Row kRows[] = {
    {kRyPropertyAutoTab, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyDontSearch, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyDontWrap, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyFixedLineHeight, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyLockText, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertySharedText, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyShowLines, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyHGrid, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyVGrid, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyStyle, false, false, kField, kRyPropertyTypeEnum, true},
    {kRyPropertyAutoHilite, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyAutoArm, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyFirstIndent, false, false, kField, kRyPropertyTypeInt16, true},
    {kRyPropertyWideMargins, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyHScroll, false, false, kField, kRyPropertyTypeInt32, true},
    {kRyPropertyScroll, false, false, kField, kRyPropertyTypeInt32, true},
    {kRyPropertyHScrollbar, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyVScrollbar, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyScrollbarWidth, false, false, kField, kRyPropertyTypeUInt16, true},
    // 32 bits, so that the size of a long text is not cut to 16.
    {kRyPropertyFormattedWidth, false, false, kField, kRyPropertyTypeInt32, false},
    {kRyPropertyFormattedHeight, false, false, kField, kRyPropertyTypeInt32, false},
    {kRyPropertyAutoSelect, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyMultipleHilites, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyNoncontiguousHilites, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyCursorMovement, false, false, kField, kRyPropertyTypeEnum, true},
    {kRyPropertyTextDirection, false, false, kField, kRyPropertyTypeEnum, true},
    {kRyPropertyText, false, false, kField, kRyPropertyTypeString, true},
    {kRyPropertyUnicodeText, false, false, kField, kRyPropertyTypeData, true},
    {kRyPropertyHtmlText, false, false, kField, kRyPropertyTypeAny, true},
    {kRyPropertyHtmlText, true, false, kField, kRyPropertyTypeAny, false},
    {kRyPropertyRtfText, false, false, kField, kRyPropertyTypeAny, true},
    {kRyPropertyStyledText, false, false, kField, kRyPropertyTypeArray, true},
    {kRyPropertyStyledText, true, false, kField, kRyPropertyTypeArray, false},
    {kRyPropertyFormattedStyledText, false, false, kField, kRyPropertyTypeArray, false},
    {kRyPropertyFormattedStyledText, true, false, kField, kRyPropertyTypeArray, false},
    {kRyPropertyPlainText, false, false, kField, kRyPropertyTypeString, false},
    {kRyPropertyUnicodePlainText, false, false, kField, kRyPropertyTypeData, false},
    {kRyPropertyFormattedText, false, false, kField, kRyPropertyTypeString, true},
    {kRyPropertyUnicodeFormattedText, false, false, kField, kRyPropertyTypeData, true},
    {kRyPropertyLabel, false, false, kField, kRyPropertyTypeString, true},
    {kRyPropertyToggleHilites, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyThreeDHilite, false, false, kField, kRyPropertyTypeBool, true},
    {kRyPropertyEncoding, false, false, kField, kRyPropertyTypeEnum, false},
    {kRyPropertyHilitedLines, false, false, kField, kRyPropertyTypeItemsOfUInts, true},
    {kRyPropertyFlaggedRanges, false, false, kField, kRyPropertyTypeCustom, true},
    {kRyPropertyTabStops, false, false, kField, kRyPropertyTypeCustom, true},
    {kRyPropertyTabAlign, false, false, kField, kRyPropertyTypeCustom, true},
    {kRyPropertyTabWidths, false, false, kField, kRyPropertyTypeCustom, true},
    {kRyPropertyPageHeights, false, false, kField, kRyPropertyTypeLinesOfUInts, false},
    {kRyPropertyPageRanges, false, false, kField, kRyPropertyTypeCustom, false},
    {kRyPropertyKeyboardType, false, false, kField, kRyPropertyTypeEnum, true},
    {kRyPropertyReturnKeyType, false, false, kField, kRyPropertyTypeEnum, true},
    // Characters.
    {kRyPropertyText, false, false, kChars, kRyPropertyTypeString, true},
    {kRyPropertyUnicodeText, false, false, kChars, kRyPropertyTypeData, true},
    {kRyPropertyPlainText, false, false, kChars, kRyPropertyTypeString, false},
    {kRyPropertyUnicodePlainText, false, false, kChars, kRyPropertyTypeData, false},
    {kRyPropertyFormattedText, false, false, kChars, kRyPropertyTypeString, false},
    {kRyPropertyUnicodeFormattedText, false, false, kChars, kRyPropertyTypeData, false},
    {kRyPropertyRtfText, false, false, kChars, kRyPropertyTypeAny, true},
    {kRyPropertyHtmlText, false, false, kChars, kRyPropertyTypeAny, true},
    {kRyPropertyHtmlText, true, false, kChars, kRyPropertyTypeAny, false},
    {kRyPropertyStyledText, false, false, kChars, kRyPropertyTypeArray, true},
    {kRyPropertyStyledText, true, false, kChars, kRyPropertyTypeArray, false},
    {kRyPropertyFormattedStyledText, false, false, kChars, kRyPropertyTypeArray, false},
    {kRyPropertyFormattedStyledText, true, false, kChars, kRyPropertyTypeArray, false},
    {kRyPropertyCharIndex, false, false, kChars, kRyPropertyTypeUInt32, false},
    {kRyPropertyLineIndex, false, false, kChars, kRyPropertyTypeUInt32, false},
    {kRyPropertyFormattedTop, false, false, kChars, kRyPropertyTypeInt32, false},
    {kRyPropertyFormattedLeft, false, false, kChars, kRyPropertyTypeInt32, false},
    {kRyPropertyFormattedWidth, false, false, kChars, kRyPropertyTypeInt32, false},
    {kRyPropertyFormattedHeight, false, false, kChars, kRyPropertyTypeInt32, false},
    {kRyPropertyFormattedRect, false, false, kChars, kRyPropertyTypeRectangleAsEdges, false},
    {kRyPropertyLinkText, false, false, kChars, kRyPropertyTypeString, true},
    {kRyPropertyImageSource, false, false, kChars, kRyPropertyTypeString, true},
    {kRyPropertyMetadata, false, false, kChars, kRyPropertyTypeString, true},
    {kRyPropertyVisited, false, false, kChars, kRyPropertyTypeBool, true},
    {kRyPropertyEncoding, false, false, kChars, kRyPropertyTypeEnum, false},
    {kRyPropertyFlagged, false, false, kChars, kRyPropertyTypeMixedBool, true},
    {kRyPropertyFlaggedRanges, false, false, kChars, kRyPropertyTypeCustom, true},
    {kRyPropertyForeColor, false, false, kChars, kRyPropertyTypeMixedCustom, true},
    {kRyPropertyForeColor, true, false, kChars, kRyPropertyTypeMixedCustom, false},
    {kRyPropertyBackColor, false, false, kChars, kRyPropertyTypeMixedCustom, true},
    {kRyPropertyBackColor, true, false, kChars, kRyPropertyTypeMixedCustom, false},
    {kRyPropertyTextFont, false, false, kChars, kRyPropertyTypeMixedOptionalString, true},
    {kRyPropertyTextFont, true, false, kChars, kRyPropertyTypeMixedOptionalString, false},
    {kRyPropertyTextSize, false, false, kChars, kRyPropertyTypeMixedOptionalUInt16, true},
    {kRyPropertyTextSize, true, false, kChars, kRyPropertyTypeMixedUInt16, false},
    {kRyPropertyTextStyle, false, false, kChars, kRyPropertyTypeMixedCustom, true},
    {kRyPropertyTextStyle, true, false, kChars, kRyPropertyTypeMixedCustom, false},
    {kRyPropertyTextShift, false, false, kChars, kRyPropertyTypeMixedOptionalInt16, true},
    {kRyPropertyTextShift, true, false, kChars, kRyPropertyTypeMixedInt16, false},
    {kRyPropertyTextStyle, false, true, kChars, kRyPropertyTypeMixedOptionalBool, true},
    {kRyPropertyTextStyle, true, true, kChars, kRyPropertyTypeMixedBool, false},
    // Paragraphs.
    {kRyPropertyMetadata, false, false, kParagraphs, kRyPropertyTypeString, true},
    {kRyPropertyListStyle, false, false, kParagraphs, kRyPropertyTypeMixedEnum, true},
    {kRyPropertyListDepth, false, false, kParagraphs, kRyPropertyTypeMixedOptionalUInt16, true},
    {kRyPropertyListIndent, false, false, kParagraphs, kRyPropertyTypeMixedOptionalInt16, true},
    {kRyPropertyListIndex, false, false, kParagraphs, kRyPropertyTypeMixedOptionalUInt16, true},
    {kRyPropertyListIndex, true, false, kParagraphs, kRyPropertyTypeMixedUInt16, false},
    {kRyPropertyFirstIndent, false, false, kParagraphs, kRyPropertyTypeMixedOptionalInt16, true},
    {kRyPropertyFirstIndent, true, false, kParagraphs, kRyPropertyTypeMixedInt16, false},
    {kRyPropertyLeftIndent, false, false, kParagraphs, kRyPropertyTypeMixedOptionalInt16, true},
    {kRyPropertyLeftIndent, true, false, kParagraphs, kRyPropertyTypeMixedInt16, false},
    {kRyPropertyRightIndent, false, false, kParagraphs, kRyPropertyTypeMixedOptionalInt16, true},
    {kRyPropertyRightIndent, true, false, kParagraphs, kRyPropertyTypeMixedInt16, false},
    {kRyPropertyTextAlign, false, false, kParagraphs, kRyPropertyTypeMixedOptionalEnum, true},
    {kRyPropertyTextAlign, true, false, kParagraphs, kRyPropertyTypeMixedEnum, false},
    {kRyPropertySpaceAbove, false, false, kParagraphs, kRyPropertyTypeMixedOptionalUInt16, true},
    {kRyPropertySpaceAbove, true, false, kParagraphs, kRyPropertyTypeMixedUInt16, false},
    {kRyPropertySpaceBelow, false, false, kParagraphs, kRyPropertyTypeMixedOptionalUInt16, true},
    {kRyPropertySpaceBelow, true, false, kParagraphs, kRyPropertyTypeMixedUInt16, false},
    {kRyPropertyTabStops, false, false, kParagraphs, kRyPropertyTypeMixedCustom, true},
    {kRyPropertyTabStops, true, false, kParagraphs, kRyPropertyTypeMixedCustom, false},
    {kRyPropertyTabAlign, false, false, kParagraphs, kRyPropertyTypeMixedCustom, true},
    {kRyPropertyTabAlign, true, false, kParagraphs, kRyPropertyTypeMixedCustom, false},
    {kRyPropertyBorderWidth, false, false, kParagraphs, kRyPropertyTypeMixedOptionalUInt8, true},
    {kRyPropertyBorderWidth, true, false, kParagraphs, kRyPropertyTypeMixedUInt, false},
    {kRyPropertyBackColor, false, false, kParagraphs, kRyPropertyTypeMixedCustom, true},
    {kRyPropertyBackColor, true, false, kParagraphs, kRyPropertyTypeMixedCustom, false},
    {kRyPropertyBorderColor, false, false, kParagraphs, kRyPropertyTypeMixedCustom, true},
    {kRyPropertyBorderColor, true, false, kParagraphs, kRyPropertyTypeMixedCustom, false},
    {kRyPropertyHGrid, false, false, kParagraphs, kRyPropertyTypeMixedOptionalBool, true},
    {kRyPropertyHGrid, true, false, kParagraphs, kRyPropertyTypeMixedBool, false},
    {kRyPropertyVGrid, false, false, kParagraphs, kRyPropertyTypeMixedOptionalBool, true},
    {kRyPropertyVGrid, true, false, kParagraphs, kRyPropertyTypeMixedBool, false},
    {kRyPropertyDontWrap, false, false, kParagraphs, kRyPropertyTypeMixedOptionalBool, true},
    {kRyPropertyDontWrap, true, false, kParagraphs, kRyPropertyTypeMixedBool, false},
    {kRyPropertyPadding, false, false, kParagraphs, kRyPropertyTypeMixedOptionalUInt8, true},
    {kRyPropertyPadding, true, false, kParagraphs, kRyPropertyTypeMixedUInt, false},
    {kRyPropertyTabWidths, false, false, kParagraphs, kRyPropertyTypeMixedCustom, true},
    {kRyPropertyTabWidths, true, false, kParagraphs, kRyPropertyTypeMixedCustom, false},
    {kRyPropertyInvisible, false, false, kParagraphs, kRyPropertyTypeMixedBool, true},
    {kRyPropertyVisible, false, false, kParagraphs, kRyPropertyTypeMixedBool, true},
};

// Walks from kRows to the table and not the other way round, so a property added to the field is
// checked only once it has a row above. Getters and setters are compared with null and never
// called; the test proves the shape of the table, not the values it gives.
TEST(FieldPropertyTable, EveryRowHasItsFormValueTypeAndSetter)
{
    // A fresh field is enough, because no text or card is read. It has to stay alive as long as
    // the table pointer taken from it is in use.
    RyField field;
    const RyPropertyTable *table = field.GetPropertyTable();
    for (const Row &row : kRows)
    {
        // All rows fail on the same few lines below, so this trace is what names the row at fault.
        // The id prints as a number and the two bools as true or false.
        SCOPED_TRACE(testing::Message() << "property " << row.id << " effective " << row.effective
                                        << " keyed " << row.keyed << " mode " << row.mode);
        // Declared inside the loop so that each row starts from null and cannot pass on the
        // pointer found for the row before it.
        const RyPropertyInfo *found = nullptr;
        // An assertion and not an expectation, since found is followed right after it. A missing
        // row therefore ends the whole test, and the rows after it are not looked at in that run;
        // the checks below only record a failure and go on.
        ASSERT_TRUE(
            RyPropertyTableLookup(table, row.id, row.effective, row.keyed, row.mode, found));
        // The mode is given to the lookup, yet the row it returns has a mode of its own. Comparing
        // the two catches an answer that came from a row with a different mode, even if its type
        // and setter happen to fit.
        EXPECT_EQ(found->mode, row.mode) << "a row of the field, not of a table above it";
        EXPECT_EQ(found->value_type, row.type);
        // Required of every row, including those that can be set: nothing listed above is
        // write-only.
        EXPECT_NE(found->getter, nullptr);
        // Comparing two bools checks both directions. The label, listed with true, fails if its
        // setter is missing; the encoding, listed with false, fails if it gains one.
        EXPECT_EQ(found->setter != nullptr, row.sets);
    }
}

// Asks for each id twice, once through the field's table and once in the control's table directly,
// and demands the same outcome. A row for one of these ids and the whole field, added to the
// field's own table, would hide the control's answer and fail here.
TEST(FieldPropertyTable, PieceOnlyPropertiesOfTheWholeFieldComeFromTheControlTable)
{
    RyField field;
    // Three ids that kRows lists for paragraphs alone and two that it lists for characters alone.
    // An id that gets a row for kField above no longer belongs in this list.
    for (uint32_t id : {kRyPropertyListStyle, kRyPropertyListDepth, kRyPropertySpaceAbove,
                        kRyPropertyCharIndex, kRyPropertyLinkText})
    {
        SCOPED_TRACE(id);
        // Two separate results, both null at first, so that neither lookup can fill in the answer
        // of the other.
        const RyPropertyInfo *in_field = nullptr;
        const RyPropertyInfo *in_control = nullptr;
        bool found =
            RyPropertyTableLookup(field.GetPropertyTable(), id, false, false, kField, in_field);
        // Only agreement is demanded, not success: an id that neither lookup finds passes. The
        // test so holds whichever of these properties the control's table has for a whole object.
        EXPECT_EQ(found, RyPropertyTableLookup(&kRyControlPropertyTable, id, false, false, kField,
                                               in_control));
        // Without a hit there is no row to compare, and the check above has already covered that
        // case.
        if (found)
        {
            // Compares addresses, not contents. A copy of the control's row placed in the field's
            // table would have the same type and getter and still fail, since the answer must be
            // the very row of the control's table.
            EXPECT_EQ(in_field, in_control);
        }
    }
}

} // namespace
