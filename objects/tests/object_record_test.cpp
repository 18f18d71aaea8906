// The common object record: its bytes in the old and new formats, where a long script goes,
// the extension block's sections, and the damaged records a reader must refuse.
#include <gtest/gtest.h>

#include "foundation/values/owned.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

namespace
{

// Saves and loads records in a chosen format. The logical font table and the predefined names are
// shared state outside the fixture, so TearDown resets both, and the base class is set up first
// and torn down last.
class ObjectRecordTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override
    {
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // Returns the bytes Save produces for one format version. A part other than 0 makes a record
    // for a copy, which has 0 stored as its id.
    static std::string Saved(RyObject &object, uint32_t version, uint32_t part = 0)
    {
        return Written([&](RyIOHandle *h) { return object.Save(h, part, false, version); });
    }

    // Returns the status instead of asserting it, so the damage tests can expect a refusal. The
    // check for leftover bytes applies to a successful load only, since a refused one may stop
    // anywhere.
    static RyIOStatus Loaded(RyObject &object, const std::string &bytes, uint32_t version)
    {
        ReadHandle handle(bytes);
        RyIOStatus status = object.Load(handle, version);
        // A whole record leaves nothing behind it.
        if (status == kRyIOStatusNormal)
        {
            EXPECT_FALSE(RyIOHandleHasBytes(handle, 1));
        }
        return status;
    }
};

TEST_F(ObjectRecordTest, APlainObjectByteForByte)
{
    RyObject object;
    object.SetId(1003);
    RyOwned<RyName> name(RyNAME("b"));
    object.SetName(name);
    object.SetRect({10, 20, 30, 40});
    std::string bytes = Saved(object, 8100);
    std::string expected = BytesOfHex("000003eb"  // id
                                      "0001 62"   // name, compact UTF-8
                                      "00000960"  // flags
                                      "0000 0000" // colour mask, colour count
                                      "0000"      // additional flags
                                      "000a 0014 001e 0028");
    // The check byte ends the record; its value is the writer's own.
    ASSERT_EQ(bytes.size(), expected.size() + 1);
    // Only the bytes before the check byte are compared; the size check above already fixes that
    // exactly one byte follows them.
    EXPECT_EQ(HexOf(bytes.substr(0, expected.size())), HexOf(expected));
    // Format 2400 has the native name and no check byte.
    std::string old = Saved(object, 2400);
    // The old name's length of 2 counts its closing zero byte, 62 00, where the newer form has
    // length 1 and no zero. The whole record is compared here, because nothing follows the
    // rectangle.
    EXPECT_EQ(HexOf(old), HexOf(BytesOfHex("000003eb 0002 6200 00000960 0000 0000 0000"
                                           "000a 0014 001e 0028")));
    RyObject read;
    ASSERT_EQ(Loaded(read, bytes, 8100), kRyIOStatusNormal);
    EXPECT_EQ(read.GetId(), 1003u);
    EXPECT_EQ(TextOf(RyNameGetString(read.GetName())), u"b");
    EXPECT_EQ(read.GetRect().height, 40);
}

TEST_F(ObjectRecordTest, ARecordForACopyStoresIdZero)
{
    RyObject object;
    object.SetId(1003);
    // The first four bytes are the id. With part 0 the same object stores 000003eb, as the test
    // above shows.
    EXPECT_EQ(HexOf(Saved(object, 8100, 1002).substr(0, 4)), "00000000");
}

TEST_F(ObjectRecordTest, InkOf25OrMoreIsWrittenAs3Before2700)
{
    RyObject object;
    object.SetInk(30);
    RyObject read;
    ASSERT_EQ(Loaded(read, Saved(object, 2400), 2400), kRyIOStatusNormal);
    // The change happens while writing and cannot be undone: the 30 is not in the old record, so
    // the reader gets 3. From 2700 on it is stored as it is.
    EXPECT_EQ(read.GetInk(), 3);
    ASSERT_EQ(Loaded(read, Saved(object, 2700), 2700), kRyIOStatusNormal);
    EXPECT_EQ(read.GetInk(), 30);
}

TEST_F(ObjectRecordTest, ALongScriptBefore7000MovesOutOfTheRecordAndReadsBack)
{
    // 70000 characters are more than a 16-bit length can count, which ends at 65535.
    std::string text(70000, 's');
    RyOwned<RyString> script;
    ASSERT_TRUE(RyStringCreateWithCString(text.c_str(), script.out()));
    RyObject object;
    object.SetScript(script);
    for (bool with_block : {false, true})
    {
        SCOPED_TRACE(with_block ? "in the extension block" : "in the long form");
        // A theme gives the object an extension block, and theme 0 leaves it without one, so the
        // two passes take the two places a long script can go.
        object.SetTheme(with_block ? 1 : 0);
        // The byte tested below is at 4 + 2 + 3 = 9: four bytes of id, two for the length of the
        // empty name, then the last byte of the big-endian flags word, where bit 0x10 lies.
        std::string bytes = Saved(object, 5500);
        // The flags word on disk lacks the script bit.
        EXPECT_EQ(uint8_t(bytes[4 + 2 + 3]) & 0x10, 0);
        RyObject read;
        ASSERT_EQ(Loaded(read, bytes, 5500), kRyIOStatusNormal);
        EXPECT_EQ(RyStringGetLength(read.GetScript()), 70000u);
    }
}

TEST_F(ObjectRecordTest, AThemeAloneWritesABlockWithOnlyTheThemeSection)
{
    RyObject object;
    object.SetTheme(1);
    std::string bytes = Saved(object, 8100);
    // After the record's fixed part: the block's length and the tag word of kind 0x20
    // holding "native" and "" as object-stream strings.
    std::string block = BytesOfHex("00000012 00000e20 00000006 6e6174697665 00000000");
    // The tag word holds the data length above its low byte and the section kinds in that byte:
    // 00000e20 is 14 bytes of kind 0x20. The 14 are 4 + 6 for "native" and 4 for the empty class;
    // with the 4 bytes of the tag word the block is 18 long, 0x12.
    EXPECT_NE(bytes.find(block), std::string::npos) << HexOf(bytes);
    RyObject read;
    ASSERT_EQ(Loaded(read, bytes, 8100), kRyIOStatusNormal);
    EXPECT_EQ(read.GetTheme(), 1u);
    EXPECT_EQ(read.GetThemeClass(), 0u);
}

TEST_F(ObjectRecordTest, AnObjectSettingOnlyItsFontWritesTheTextAttributeSection)
{
    RyObject object;
    RyOwned<RyName> font(RyNAME("Courier"));
    object.SetFontAttributes(1, font, 0, 0);
    // Saving an object with its own font needs the font to be in the table, so the table is built
    // after the attribute is set and before Saved is called.
    ASSERT_TRUE(RyLogicalFontTableBuild(&object, 0));
    std::string bytes = Saved(object, 8100);
    // One data byte, the font flags 01, follows a tag word of length 1 and kind 0x10; the block
    // length is 4 + 1 = 5.
    EXPECT_NE(bytes.find(BytesOfHex("00000005 00000110 01")), std::string::npos) << HexOf(bytes);
    RyObject read;
    ASSERT_EQ(Loaded(read, bytes, 8100), kRyIOStatusNormal);
    EXPECT_EQ(read.GetFontFlags(), 1u);
    RyNameRef name = nullptr;
    uint16_t size = 0, style = 0;
    (void)read.GetEffectiveFontAttrs(name, size, style);
    EXPECT_EQ(TextOf(RyNameGetString(name)), u"Courier");

    // All three set: no section.
    object.SetFontAttributes(6, nullptr, 12, 1);
    // The attributes changed, so the table is built again before saving. The new bits 6 join the 1
    // already set, which makes 7, all three.
    ASSERT_TRUE(RyLogicalFontTableBuild(&object, 0));
    bytes = Saved(object, 8100);
    EXPECT_EQ(bytes.find(BytesOfHex("00000110")), std::string::npos);
}

TEST_F(ObjectRecordTest, SavingAFontTheTableDoesNotHoldFails)
{
    RyObject object;
    RyOwned<RyName> font(RyNAME("Courier"));
    object.SetFontAttributes(7, font, 12, 1);
    // Emptying the table after the font was set leaves the object with a font that has no entry to
    // be written.
    RyLogicalFontTableReset();
    RyIOHandle *handle = nullptr;
    ASSERT_TRUE(RyIOHandleCreateMemory(handle));
    // Save is called on a handle directly, as the test needs its status and not its bytes.
    EXPECT_EQ(object.Save(handle, 0, false, 8100), kRyIOStatusError);
    RyIOHandleClose(handle);
}

TEST_F(ObjectRecordTest, ColoursPatternsAndOptionalFieldsRoundTripInEveryFormat)
{
    RyObject object;
    object.SetColor(1, {0xFFFF, 0, 0x8080}, RySTR("red"));
    object.SetPatternId(0, 1234);
    RyOwned<RyString> tooltip;
    ASSERT_TRUE(RyStringCreateWithChars(u"\u65e5\u672c tip", 6, tooltip.out()));
    object.SetTooltip(tooltip);
    object.SetAltId(7);
    object.SetExtraFlag(true, kRyObjectExtraCantSelect | kRyObjectExtraHideFocusBorder);
    object.SetBorderWidth(5);
    object.SetShadowOffset(-3);
    object.SetOpacity(40);
    // Each format is read into a new object, so a field that a format drops shows its default and
    // not a value from the pass before.
    for (uint32_t version : {2400u, 2700u, 5500u, 7000u, 8000u, 8100u})
    {
        SCOPED_TRACE(version);
        std::string bytes = Saved(object, version);
        RyObject read;
        ASSERT_EQ(Loaded(read, bytes, version), kRyIOStatusNormal);
        // Colours take the low byte of the mask and patterns the high byte: colour 1 is bit
        // 0x0002, pattern 0 is bit 0x0100.
        EXPECT_EQ(read.GetColorPatternMask(), 0x0102u);
        RyColor color = {};
        RyStringRef color_name = nullptr;
        ASSERT_TRUE(read.GetColor(1, color, color_name));
        EXPECT_EQ(color.blue, 0x8080);
        EXPECT_EQ(TextOf(color_name), u"red");
        uint32_t pattern = 0;
        ASSERT_TRUE(read.GetPatternId(0, pattern));
        EXPECT_EQ(pattern, 1234u);
        // Native text before 5500 cannot hold the Japanese characters.
        EXPECT_EQ(TextOf(read.GetTooltip()), version < 5500 ? u"?? tip" : u"\u65e5\u672c tip");
        EXPECT_EQ(read.GetAltId(), 7);
        EXPECT_EQ(read.GetExtraFlags(), kRyObjectExtraCantSelect | kRyObjectExtraHideFocusBorder);
        EXPECT_EQ(read.GetBorderWidth(), 5);
        EXPECT_EQ(read.GetShadowOffset(), -3);
        // Formats before 2700 do not carry the opacity, so the reader stays at the default of 100.
        EXPECT_EQ(read.GetOpacity(), version < 2700 ? 100 : 40);
        // The record is the same when written again.
        EXPECT_EQ(HexOf(Saved(read, version)), HexOf(bytes));
    }
}

TEST_F(ObjectRecordTest, ARecordReplacesTheColoursAndPatternsTheObjectHad)
{
    RyObject source;
    source.SetColor(2, {1, 2, 3}, nullptr);
    std::string bytes = Saved(source, 8100);
    RyObject read;
    // These slots, colours 0 and 5 and pattern 1, do not occur in the record. A load that merged
    // instead of replacing would leave them in the mask, which must end as 0x0004, slot 2 alone.
    read.SetColor(0, {0xFFFF, 0, 0}, RySTR("red"));
    read.SetColor(5, {0, 0xFFFF, 0}, nullptr);
    read.SetPatternId(1, 77);
    ASSERT_EQ(Loaded(read, bytes, 8100), kRyIOStatusNormal);
    EXPECT_EQ(read.GetColorPatternMask(), 0x0004u);
    RyColor color = {};
    RyStringRef name = nullptr;
    EXPECT_FALSE(read.GetColor(0, color, name));
    ASSERT_TRUE(read.GetColor(2, color, name));
    EXPECT_EQ(color.blue, 3);
    // The colour was stored without a name, which reads back as null and not as an empty string.
    EXPECT_EQ(name, nullptr);
    uint32_t pattern = 0;
    EXPECT_FALSE(read.GetPatternId(1, pattern));
    // Writing the object again gives the same bytes, so nothing of its earlier colours or pattern
    // gets into a new record.
    EXPECT_EQ(HexOf(Saved(read, 8100)), HexOf(bytes));
}

TEST_F(ObjectRecordTest, SectionsOfControlsAreSteppedOverWithoutMisreadingTheRest)
{
    RyObject object;
    RyOwned<RyName> font(RyNAME("Courier"));
    object.SetFontAttributes(1, font, 0, 0);
    ASSERT_TRUE(RyLogicalFontTableBuild(&object, 0));
    std::string bytes = Saved(object, 8100);
    // The section with the font flags alone, which the rows swap for longer blocks. In each, the
    // flags byte 01 comes last, so it is read correctly only if the sections before it are stepped
    // over exactly.
    const std::string block = BytesOfHex("00000005 00000110 01");
    size_t at = bytes.find(block);
    ASSERT_NE(at, std::string::npos) << HexOf(bytes);
    // The kinds add up in the low byte of the tag word: 0x18 is 0x08 with 0x10, and 0x14 is 0x04
    // with 0x10. The effects length counts its own two bytes: 0004 covers itself and 0000, while
    // 0006 also covers AAAA. In the last row 0202 asks for 514 bytes of a section that has 4.
    struct Row
    {
        const char *label;
        const char *block;
        RyIOStatus status;
        uint32_t font_flags;
    } rows[] = {
        {"layer mode 3, then the text attributes", "00000006 00000218 03 01", kRyIOStatusNormal, 1},
        // An object without effects steps over them by the length they begin with.
        {"effects with no effect, then the attributes", "00000009 00000514 0004 0000 01",
         kRyIOStatusNormal, 1},
        {"effects with bytes beyond their effects", "0000000B 00000714 0006 0000 AAAA 01",
         kRyIOStatusNormal, 1},
        {"effects whose length runs past the block", "00000008 00000414 0202 02 01",
         kRyIOStatusError, 0},
    };
    for (const Row &row : rows)
    {
        // Only the block is replaced; its own length field goes with it, and the bytes before and
        // after stay as saved.
        std::string changed =
            bytes.substr(0, at) + BytesOfHex(row.block) + bytes.substr(at + block.size());
        RyObject read;
        RyIOStatus status = Loaded(read, changed, 8100);
        // Compares success with success only, so a refusal may come with whichever failing status
        // the reader picks.
        EXPECT_EQ(status == kRyIOStatusNormal, row.status == kRyIOStatusNormal) << row.label;
        if (status == kRyIOStatusNormal)
        {
            EXPECT_EQ(read.GetFontFlags(), row.font_flags) << row.label;
        }
    }
}

TEST_F(ObjectRecordTest, ABlockWhoseTagHoldsMoreThanTheSectionsIsSkipped)
{
    RyObject object;
    object.SetTheme(2);
    std::string bytes = Saved(object, 8100);
    // Grow the theme section by three unknown bytes: the block length, the tag's length and
    // the data.
    size_t tag = bytes.find(BytesOfHex("00000e20"));
    ASSERT_NE(tag, std::string::npos);
    // Both lengths grow by three: the block from 0x12 to 0x15, the data in the tag word from 0x0e
    // to 0x11. Cutting at tag - 4 removes the old block length, and the new bytes go in after the
    // 14 original ones.
    std::string grown = bytes.substr(0, tag - 4) + BytesOfHex("00000015 00001120") +
                        bytes.substr(tag + 4, 0x0e) + BytesOfHex("aabbcc") +
                        bytes.substr(tag + 4 + 0x0e);
    RyObject read;
    // Loaded also checks that no byte is left over, so the three unknown bytes have to be skipped
    // and not taken for the next field.
    ASSERT_EQ(Loaded(read, grown, 8100), kRyIOStatusNormal);
    EXPECT_EQ(read.GetTheme(), 2u);
}

// The hex is a complete record written by hand up to the damaged place. The version goes with it
// because the layout, and so the damage, depends on the format.
struct DamageRow
{
    const char *name;
    uint32_t version;
    const char *hex;
};

TEST_F(ObjectRecordTest, DamagedRecordsAreRefused)
{
    // In the rows about the block, the word 0010 stands where a plain object has 0000 for its
    // additional flags. Four zero words for the rectangle follow, then the block length that the
    // damage is about.
    const DamageRow rows[] = {
        // Colour mask with one slot, count two.
        {"colour count against the mask", 8100, "00000001 0000 00000960 0001 0002"},
        {"pattern count against the mask", 8100, "00000001 0000 00000960 0000 0000 0003"},
        // Before 7000 the block holds at least its final byte.
        {"block too short for its final byte", 5500,
         "00000001 0000 00000960 0000 0000 0010 0000 0000 0000 0000 00000000"},
        // A script longer than the block.
        {"script longer than the block", 5500,
         "00000001 0000 00000960 0000 0000 0010 0000 0000 0000 0000 00000002 414200"},
        {"non-zero final byte", 5500,
         "00000001 0000 00000960 0000 0000 0010 0000 0000 0000 0000 00000002 0001 01 00"},
        {"block length past the end", 8100,
         "00000001 0000 00000960 0000 0000 0010 0000 0000 0000 0000 7fffffff"},
    };
    for (const DamageRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new object for each row, so that whatever a refused load has already filled in cannot
        // affect the next one.
        RyObject read;
        EXPECT_EQ(Loaded(read, BytesOfHex(row.hex), row.version), kRyIOStatusError);
    }
}

} // namespace
