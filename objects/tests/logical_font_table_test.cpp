// The logical font table: identity of names, the default entry, and its stored forms.
#include <gtest/gtest.h>

#include "foundation/values/owned.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

namespace
{

// Tests of the process-wide font table, whose entries are a name, a style, a size and a Unicode
// flag, reached by index or by content. The fixture brings up the predefined names before a test
// and empties the table before they go away. The indices the tests expect, counted from 0, hold
// because that table starts empty. The stored forms are checked both ways: the saved bytes against
// hex text, then the same bytes loaded into an emptied table.
class LogicalFontTableTest : public BigEndianTest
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
};

TEST_F(LogicalFontTableTest, NamesDifferingInCaseAreTwoEntries)
{
    RyOwned<RyName> upper(RyNAME("Arial")), lower(RyNAME("arial"));
    EXPECT_EQ(RyLogicalFontTableFindOrAdd(upper, 0, 12, false, true), 0);
    EXPECT_EQ(RyLogicalFontTableFindOrAdd(lower, 0, 12, false, true), 1);
    EXPECT_EQ(RyLogicalFontTableFindOrAdd(upper, 0, 12, false, true), 0);
    // The Unicode flag is part of the entry.
    EXPECT_EQ(RyLogicalFontTableFindOrAdd(upper, 0, 12, true, true), 2);
    EXPECT_EQ(RyLogicalFontTableGetCount(), 3u);
}

TEST_F(LogicalFontTableTest, AMissIsNoIndex)
{
    RyOwned<RyName> font(RyNAME("Arial")), other(RyNAME("Courier"));
    EXPECT_EQ(RyLogicalFontTableIndexOf(font, 0, 12, false), -1);
    EXPECT_EQ(RyLogicalFontTableFindOrAdd(font, 0, 12, false, true), 0);
    EXPECT_EQ(RyLogicalFontTableIndexOf(other, 0, 12, false), -1);
    // The last argument decides whether a miss adds an entry. With false the call is a pure
    // lookup, so the absent Courier gives -1 where Arial above was given index 0.
    EXPECT_EQ(RyLogicalFontTableFindOrAdd(other, 0, 12, false, false), -1);
}

TEST_F(LogicalFontTableTest, AnIndexPastTheEndGivesTheDefaultEntry)
{
    RyOwned<RyName> font(RyNAME("Arial"));
    // Three sizes make three entries, so the valid indices are 0 to 2 and 5 lies past the end.
    for (uint16_t size : {10, 11, 12})
        EXPECT_GE(RyLogicalFontTableFindOrAdd(font, 0, size, false, true), 0);
    RyNameRef name = nullptr;
    uint16_t style = 0, size = 0;
    // Starts as the opposite of the expected value, so the check below fails if the call leaves it
    // unwritten.
    bool unicode = true;
    RyLogicalFontTableGetEntry(5, name, style, size, unicode);
    EXPECT_EQ(TextOf(RyNameGetString(name)), u"Helvetica");
    EXPECT_EQ(style, 85);
    EXPECT_EQ(size, 14);
    EXPECT_FALSE(unicode);
}

struct FormRow
{
    const char *name;
    uint32_t version;
    // The spaces only set the fields apart for the reader; both sides are compared after passing
    // through HexOf.
    const char *hex;
};

TEST_F(LogicalFontTableTest, StoredFormsBeforeAndFrom7000)
{
    // The lengths show the difference: before 7000 "Arial" counts 6 bytes with its closing zero
    // and "Arial,unicode" 14 (000e); from 7000 the zero is gone and they count 5 and 13 (000d).
    const FormRow rows[] = {
        // Count, then size, style and the name (native counted string, then ",unicode" for
        // the Unicode entry).
        {"2700", 2700,
         "0002 000c 0000 0006 417269616c00 000a 0001 000e 417269616c2c756e69636f646500"},
        // From 7000 the names are compact UTF-8.
        {"7000", 7000, "0002 000c 0000 0005 417269616c 000a 0001 000d 417269616c2c756e69636f6465"},
    };
    RyOwned<RyName> font(RyNAME("Arial"));
    for (const FormRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyLogicalFontTableReset();
        ASSERT_EQ(RyLogicalFontTableFindOrAdd(font, 0, 12, false, true), 0);
        ASSERT_EQ(RyLogicalFontTableFindOrAdd(font, 1, 10, true, true), 1);
        std::string bytes =
            Written([&](RyIOHandle *h) { return RyLogicalFontTableSave(h, row.version); });
        EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex(row.hex)));
        // Emptied again, so that the entries read below can come from the load alone.
        RyLogicalFontTableReset();
        ReadHandle handle(bytes);
        ASSERT_EQ(RyLogicalFontTableLoad(handle, row.version), kRyIOStatusNormal);
        ASSERT_EQ(RyLogicalFontTableGetCount(), 2u);
        RyNameRef name = nullptr;
        uint16_t style = 0, size = 0;
        bool unicode = false;
        RyLogicalFontTableGetEntry(1, name, style, size, unicode);
        EXPECT_EQ(TextOf(RyNameGetString(name)), u"Arial");
        EXPECT_EQ(style, 1);
        EXPECT_EQ(size, 10);
        EXPECT_TRUE(unicode);
        // The loaded name is the same name, so the entry is found again.
        EXPECT_EQ(RyLogicalFontTableIndexOf(font, 1, 10, true), 1);
    }
}

TEST_F(LogicalFontTableTest, AnyTextAfterACommaMarksTheEntryUnicode)
{
    // One entry of size 12 and style 0 with the five bytes "a,xy" and a zero. The name ends at the
    // comma, and "xy" sets the flag just as "unicode" would.
    ReadHandle handle(BytesOfHex("0001 000c 0000 0005 612c787900"));
    ASSERT_EQ(RyLogicalFontTableLoad(handle, 5500), kRyIOStatusNormal);
    RyNameRef name = nullptr;
    uint16_t style = 0, size = 0;
    bool unicode = false;
    RyLogicalFontTableGetEntry(0, name, style, size, unicode);
    EXPECT_EQ(TextOf(RyNameGetString(name)), u"a");
    EXPECT_TRUE(unicode);
}

TEST_F(LogicalFontTableTest, ACountPastTheEndFailsAndLeavesTheTableEmpty)
{
    // The count claims 65535 entries while the bytes hold a single one, named "a". The load must
    // not keep that one entry when it fails.
    ReadHandle handle(BytesOfHex("ffff 000c 0000 0002 6100"));
    EXPECT_EQ(RyLogicalFontTableLoad(handle, 5500), kRyIOStatusError);
    EXPECT_EQ(RyLogicalFontTableGetCount(), 0u);
}

TEST_F(LogicalFontTableTest, BuildingAddsTheObjectsThatSetAFont)
{
    RyObject inherits, sets;
    RyOwned<RyName> font(RyNAME("Courier"));
    sets.SetFontAttributes(1, font, 0, 0);
    // An object without a font of its own adds nothing, so the count of 1 after the next build
    // comes from the second object.
    ASSERT_TRUE(RyLogicalFontTableBuild(&inherits, 0));
    EXPECT_EQ(RyLogicalFontTableGetCount(), 0u);
    ASSERT_TRUE(RyLogicalFontTableBuild(&sets, 0));
    EXPECT_EQ(RyLogicalFontTableGetCount(), 1u);
}

} // namespace
