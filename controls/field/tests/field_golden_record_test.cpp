// A whole field record written out by hand byte by byte: the object's record with both flags
// words, the field's margins and tab stops, one card's paragraph with an alignment of its own
// and a coloured run, read back into the same field and written again the same.
#include <gtest/gtest.h>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "testing/test_text.h"

namespace
{

// Builds a small field through its setters, saves it and compares the bytes, as hex, with a record
// typed out by hand. It then loads the typed record, not the saved bytes, into a second field, so
// reader and writer are each held to the same fixed layout instead of merely agreeing with each
// other. Paragraph operations and the logical font table sit outside any one field: SetUp
// registers the first, the test builds the second before saving, and TearDown drops both.
class FieldGoldenRecordTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        RyParagraphRegisterOperations();
    }
    void TearDown() override
    {
        RyLogicalFontTableReset();
        RyParagraphOperationsRegister(nullptr);
        BigEndianTest::TearDown();
    }
    static std::string Saved(RyField &field)
    {
        // The last argument is the format version and has to match the 8100 given to Load below,
        // as the expected bytes hold for that version alone.
        return Written([&](RyIOHandle *handle) { return field.Save(handle, 0, false, 8100); });
    }
};

TEST_F(FieldGoldenRecordTest, ASmallStyledFieldInTheNewestFormat)
{
    RyField field;
    field.SetId(1003);
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("f", 1, name.out()));
    field.SetName(name);
    field.SetRect({10, 20, 100, 40});
    field.SetFlag(true, kRyFieldFlagDontWrap | kRyFieldFlagLockText);
    field.SetExtraFlag(true, kRyObjectExtraCantSelect);
    const uint16_t stops[] = {40};
    ASSERT_TRUE(field.SetTabStops(stops, 1));
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithCString("ab", text.out()));
    ASSERT_TRUE(field.SetText(1002, text));
    RyParagraph *paragraph = field.GetCardParagraphs(1002);
    ASSERT_NE(paragraph, nullptr);
    // Alignment has one value in memory and another in the record: 0x200 here is written as 0001,
    // and reading must turn it back into 0x200.
    ASSERT_TRUE(paragraph->SetTextAlign(0x200));
    ASSERT_NE(paragraph->EnsureBlocks(), nullptr);
    // The cut at 1 leaves "a" in the first run and "b" in the second. GetBlocks still answers the
    // first, so the colour set next lands on "a" alone.
    ASSERT_NE(paragraph->GetBlocks()->Split(1), nullptr);
    const RyColor red = {0xFFFF, 0, 0};
    ASSERT_TRUE(paragraph->GetBlocks()->SetForeground(&red));
    // The font table has to be built before saving, because a run's record names its font by its
    // index in this table, here 0.
    ASSERT_TRUE(RyLogicalFontTableBuild(&field, 0));

    const char *expected = R"(
        0a                       # the field's kind
        000003eb                 # id 1003
        0001 66                  # name "f", UTF-8 after its compact length
        04072960                 # flags: tab stops, lockText, fixedLineHeight, dontWrap,
                                 # traversalOn and the defaults (border, opaque, 3-D, visible)
        0000 0000                # no colours: mask and count
        0200                     # additional flags: cantSelect, no patterns, no extensions
        000a 0014 0064 0028      # rectangle 10, 20, 100 x 40
        4a                       # the check byte of the id and the flags
        0008 0008 0008 0008      # left, right, top and bottom margins
        0000                     # firstIndent
        0001 0028                # one tab stop, at 40
                                 # no custom property sets
        0b 000003ea              # card 1002's text
        1a                       # a paragraph with attributes
        0002 6162                # "ab"
        0004 0001 0001           # attributes: 4 bytes, textAlign present, center
        0d 27004008              # run: Unicode, the font's three attributes the field's,
                                 # a foreground colour and a font reference
        0000                     # font 0 of the stack's table
        ffff 0000 0000           # red
        00000000 00000002        # start 0 and length 1, in bytes of UTF-16
        0d 27000008 0000         # the rest of the text: the field's font, no colour
        00000002 00000002        # start 1 and length 1
                                 # no scrollbars
    )";
    std::string bytes = BytesOfHex(expected);
    // Both sides go through HexOf so that a mismatch prints as readable hex, not as raw bytes.
    EXPECT_EQ(HexOf(Saved(field)), HexOf(bytes));

    RyField loaded;
    // Load starts after the kind byte, so the leading 0a is cut off. The 05 added at the end
    // stands for the object that would follow, and shows that Load stops exactly at the record's
    // end.
    ReadHandle handle(bytes.substr(1) + "\x05");
    ASSERT_EQ(loaded.Load(handle, 8100), kRyIOStatusNormal);
    uint8_t next = 0;
    ASSERT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
    EXPECT_EQ(next, 5) << "the next object's kind byte is left";
    EXPECT_EQ(loaded.GetId(), 1003u);
    EXPECT_EQ(loaded.GetFlags(), field.GetFlags());
    EXPECT_EQ(loaded.GetExtraFlags(), kRyObjectExtraCantSelect);
    ASSERT_EQ(loaded.GetTabStopCount(), 1);
    EXPECT_EQ(loaded.GetTabStops()[0], 40);
    RyParagraph *read = loaded.GetCardParagraphs(1002);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Utf8(read->GetText()), "ab");
    EXPECT_EQ(read->GetTextAlign(), 0x200u);
    const RyBlock *run = read->GetBlocks();
    ASSERT_NE(run, nullptr);
    EXPECT_NE(run->GetFlags() & kRyBlockForeground, 0u);
    EXPECT_EQ(run->GetForeground().red, 0xFFFF);
    EXPECT_EQ(run->GetLength(), 1u);
    EXPECT_EQ(run->GetNext()->GetFlags() & kRyBlockForeground, 0u);
    // The table built for the first field is still in place, so the font index read from the
    // record can be written again as the same 0.
    EXPECT_EQ(HexOf(Saved(loaded)), HexOf(bytes)) << "what was read writes the same";
}

} // namespace
