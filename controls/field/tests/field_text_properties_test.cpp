// The text properties of a field as a script reads and sets them: the text, with list labels,
// with soft breaks, as UTF-16 data in host order, and a closed field's hilited lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/collections/data.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Drives one RyField through GetProperty and SetProperty, the way a script reaches it. Plain
// string properties go through Read and Write, while the UTF-16 ones go through ReadUnits and
// WriteUnits, which carry raw bytes in a data value. Those two share the fixture's context and set
// its status back to normal first, so that one failed call does not colour the next.
class FieldTextProperties : public PropertyFixture
{
  protected:
    RyField field;

    // Looks the head up on each call, so no pointer is kept across a write. The cast is there
    // because the tests change list styles on a paragraph that the field hands out as const.
    RyParagraph *First() { return const_cast<RyParagraph *>(field.GetParagraphListHead()); }
    // The property's value as UTF-16 data, decoded back; "(failed)" when it is not data.
    std::u16string ReadUnits(uint32_t property)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        std::u16string units = u"(failed)";
        if (field.GetProperty(context, 0, property, nullptr, false, value) &&
            value.type == kRyExecValueTypeDataRef)
        {
            RyDataRef data = RyValueAs<RyData>(value.value);
            // The length is in bytes, so 14 bytes make 7 units; an odd last byte would be dropped.
            units.assign(RyDataGetLength(data) / 2, u'\0');
            std::memcpy(units.data(), RyDataGetBytePtr(data), units.size() * 2);
        }
        // Comes after the copy, because the bytes belong to the data held in value. It also runs
        // when the read failed, which is why value starts out empty.
        RyExecValueRelease(value);
        return units;
    }
    // count is in bytes, not units. The value is not released here, since data holds the reference
    // and drops it on return.
    bool WriteUnits(uint32_t property, const void *bytes, uint32_t count)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyOwned<RyData> data;
        EXPECT_TRUE(RyDataCreateWithBytes(bytes, count, data.out()));
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(data.get());
        value.type = kRyExecValueTypeDataRef;
        return field.SetProperty(context, 0, property, nullptr, false, value);
    }
};

TEST_F(FieldTextProperties, TextFormsOfTheWholeText)
{
    ASSERT_TRUE(Write(field, kRyPropertyText, "one\ntwo\nthree"));
    ASSERT_TRUE(First()->SetListStyle(kRyListStyleDecimal));
    ASSERT_TRUE(First()->GetNext()->SetListStyle(kRyListStyleDecimal));
    // The deeper level puts a tab before the label and starts its own numbering, so "two" is
    // labelled 1 and not 2. The third paragraph has no list style and so gets no label.
    ASSERT_TRUE(First()->GetNext()->SetListDepth(2));
    struct Row
    {
        uint32_t property;
        std::string value;
    };
    const Row rows[] = {
        {kRyPropertyText, "one\ntwo\nthree"},
        {kRyPropertyPlainText, "1.\tone\n\t1.\ttwo\nthree"},
        {kRyPropertyFormattedText, "1.\tone\n\t1.\ttwo\nthree"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Read(field, row.property), row.value) << row.property;
    EXPECT_EQ(ReadUnits(kRyPropertyUnicodeText), u"one\ntwo\nthree");
    EXPECT_EQ(ReadUnits(kRyPropertyUnicodePlainText), u"1.\tone\n\t1.\ttwo\nthree");
    EXPECT_EQ(ReadUnits(kRyPropertyUnicodeFormattedText), u"1.\tone\n\t1.\ttwo\nthree");
    EXPECT_FALSE(Write(field, kRyPropertyPlainText, "x")) << "plain text is read only";
    EXPECT_EQ(Read(field, kRyPropertyText), "one\ntwo\nthree");
}

TEST_F(FieldTextProperties, SettingTheTextForms)
{
    // The pair of line feeds before c makes one paragraph break, so four lines of input become two
    // paragraphs.
    ASSERT_TRUE(Write(field, kRyPropertyFormattedText, "a\nb\n\nc"));
    EXPECT_EQ(Read(field, kRyPropertyText), "a b\nc") << "single line feeds are soft";
    const char16_t units[] = u"w\u00F6rld\n2";
    // Seven units of two bytes each make 14, which leaves out the literal's closing null.
    ASSERT_TRUE(WriteUnits(kRyPropertyUnicodeText, units, 14));
    EXPECT_EQ(Read(field, kRyPropertyText), "w\u00F6rld\n2");
    ASSERT_TRUE(WriteUnits(kRyPropertyUnicodeFormattedText, units, 14));
    EXPECT_EQ(Read(field, kRyPropertyText), "w\u00F6rld 2");
}

TEST_F(FieldTextProperties, AClosedFieldHasNoHilitedLines)
{
    field.SetFlag(true, kRyFieldFlagListBehavior);
    ASSERT_TRUE(Write(field, kRyPropertyText, "a\nb\nc"));
    // The write answers true although nothing is hilited: the property reads back empty, and the
    // second paragraph, which the list names, stays as it was.
    EXPECT_TRUE(Write(field, kRyPropertyHilitedLines, "2,3"));
    EXPECT_EQ(Read(field, kRyPropertyHilitedLines), "");
    EXPECT_FALSE(First()->GetNext()->IsHilited());
}

} // namespace
