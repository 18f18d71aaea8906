// Paragraphs with attributes of their own and with style runs: hand-made records read and
// written back byte for byte in the Unicode and the older forms, the smallest attribute
// records, older and later attribute records, the tag that the format picks, and damaged or
// cut records refused.
#include <gtest/gtest.h>

#include <string>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

namespace
{

// Every attribute set: right aligned, decimal list at depth 2, both grids and no-wrap, border
// width 3, indent -10, left 5, right 6, space 7 above and 8 below, stops 100 and 200, two
// colours, padding 4, hidden, metadata "md", list index 5, tab alignments center and right.
const char kAttributes8100[] = R"(
    002a              # length
    ffff 1c52         # flags, packed
    03 fff6 0005 0006 0007 0008
    0002 0064 00c8    # tab stops
    ff102030 ff405060 04
    000f              # extended flags
    0002 6d64         # metadata
    0005              # list index
    0002 01 02        # tab alignments
)";

// Run 1 over "a": its own font (index 0), a foreground colour, a shift and a link. Run 2 over
// "bc": the field's font (the last index, 1), a background colour and metadata, so tag 27.
const char kRuns8100[] = R"(
    0d 20214008 0000 1111 2222 3333 fffe 0002 6c6e 00000000 00000002
    1b 0010 27028008 0001 4444 5555 6666 0002 6d31 00000002 00000004
)";

const char kParagraph5500[] = R"(
    1a 0004 616263 00
    002b ffff 1c52 03 fff6 0005 0006 0007 0008 0002 0064 00c8 ff102030 ff405060 04
    000f 0003 6d6400 0005 0002 01 02
    0d 00214008 0000 1111 2222 3333 fffe 0003 6c6e00 0000 0001
    1b 000f 00028000 4444 5555 6666 0003 6d3100 0001 0002
)";

class ParagraphAttributesTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyOwned<RyName> times;
        ASSERT_TRUE(RyNameCreateWithNativeChars("Times", 5, times.out()));
        ASSERT_EQ(RyLogicalFontTableFindOrAdd(times, 1, 12, true, true), 0);
        // What a run that sets no font names without a field.
        ASSERT_EQ(RyLogicalFontTableFindOrAdd(kRyEmptyName, 0, 0, true, true), 1);
    }
    void TearDown() override
    {
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // The record from its tag on; the byte after it must be left for the caller.
    static RyIOStatus Load(RyParagraph &paragraph, const std::string &record, uint32_t version)
    {
        if (record.empty()) return kRyIOStatusError;
        ReadHandle handle(record.substr(1) + "\x05");
        RyIOStatus status = paragraph.Load(handle, version, record[0] == 26);
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5);
        return status;
    }
    static std::string Saved(RyParagraph &paragraph, uint32_t version)
    {
        return Written([&](RyIOHandle *handle) { return paragraph.Save(handle, version); });
    }
};

TEST_F(ParagraphAttributesTest, RecordsWithAttributesAndRunsWriteBackTheSameBytes)
{
    struct Row
    {
        const char *name;
        uint32_t version;
        std::string record;
    };
    const Row rows[] = {
        {"Unicode form", 8100,
         BytesOfHex("1a 0003 616263") + BytesOfHex(kAttributes8100) + BytesOfHex(kRuns8100)},
        {"older form", 5500, BytesOfHex(kParagraph5500)},
    };
    for (const Row &row : rows)
    {
        RyParagraph paragraph;
        ASSERT_EQ(Load(paragraph, row.record, row.version), kRyIOStatusNormal) << row.name;
        EXPECT_EQ(TextOf(paragraph.GetText()), u"abc") << row.name;
        const RyParagraphAttributes *attributes = paragraph.GetAttributes();
        ASSERT_NE(attributes, nullptr) << row.name;
        EXPECT_EQ(attributes->flags, 0xFFFFFu | 2u << 20 | 4u << 22 | 1u << 26) << row.name;
        EXPECT_EQ(attributes->switches, 0xF) << row.name;
        EXPECT_EQ(attributes->first_indent, -10) << row.name;
        ASSERT_EQ(attributes->tab_stop_count, 2) << row.name;
        EXPECT_EQ(attributes->tab_stops[1], 200) << row.name;
        EXPECT_EQ(attributes->border_color, 0xFF405060u) << row.name;
        EXPECT_EQ(Utf8(attributes->metadata.get()), "md") << row.name;
        EXPECT_EQ(attributes->list_index, 5u) << row.name;
        ASSERT_EQ(attributes->tab_alignment_count, 2) << row.name;
        EXPECT_EQ(attributes->tab_alignments[0], 1u) << row.name;

        RyBlock *first = paragraph.GetBlocks();
        ASSERT_NE(first, nullptr) << row.name;
        RyBlock *second = first->GetNext();
        ASSERT_NE(second, first) << row.name;
        EXPECT_EQ(first->GetStart(), 0u);
        EXPECT_EQ(first->GetLength(), 1u);
        EXPECT_EQ(Utf8(RyNameGetString(first->GetFontName())), "Times") << row.name;
        EXPECT_EQ(first->GetFontSize(), 12) << row.name;
        EXPECT_EQ(first->GetShift(), -2) << row.name;
        EXPECT_EQ(first->GetForeground().green, 0x2222) << row.name;
        EXPECT_EQ(Utf8(first->GetLinkText()), "ln") << row.name;
        EXPECT_EQ(first->GetFlags() & kRyBlockOwnFont, kRyBlockOwnFont) << row.name;
        EXPECT_EQ(second->GetStart(), 1u) << row.name;
        EXPECT_EQ(second->GetLength(), 2u) << row.name;
        EXPECT_EQ(second->GetFlags() & kRyBlockOwnFont, 0u) << row.name;
        EXPECT_EQ(Utf8(second->GetMetadata()), "m1") << row.name;

        EXPECT_EQ(HexOf(Saved(paragraph, row.version)), HexOf(row.record)) << row.name;
        std::unique_ptr<RyParagraph> copy(paragraph.Copy(nullptr));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(HexOf(Saved(*copy, row.version)), HexOf(row.record)) << row.name;
    }
}

TEST_F(ParagraphAttributesTest, TheFormatPicksTheTagAndWhatTheRunsCarry)
{
    RyParagraph paragraph;
    ASSERT_EQ(Load(paragraph, BytesOfHex(kParagraph5500), 5500), kRyIOStatusNormal);
    // Before 5500 the attributes and the run's metadata are left out: tag 12, run tag 13.
    std::string old = Saved(paragraph, 2700);
    EXPECT_EQ(HexOf(old), HexOf(BytesOfHex(R"(
        0c 0004 616263 00
        0d 00214008 0000 1111 2222 3333 fffe 0003 6c6e00 0000 0001
        0d 00020000 4444 5555 6666 0001 0002)")));
    RyParagraph reread;
    ASSERT_EQ(Load(reread, old, 2700), kRyIOStatusNormal);
    EXPECT_FALSE(reread.HasAttributes());
    EXPECT_EQ(TextOf(reread.GetText()), u"abc");

    // A UTF-16 text before 7000 doubles every run's range, and a gap between runs gets a
    // run of its own so that the older reader rebuilds the whole text.
    RyParagraph wide;
    ASSERT_EQ(Load(wide,
                   BytesOfHex("0c 0007 0436 0062 0063 00 0d 20000000 0000 0002 "
                              "0d 20010000 0008 0002 0002 0d 20000000 0004 0002"),
                   5500),
              kRyIOStatusNormal);
    EXPECT_EQ(TextOf(wide.GetText()), u"\u0436bc");
    RyParagraph loaded;
    ASSERT_EQ(Load(loaded, Saved(wide, 5500), 5500), kRyIOStatusNormal);
    EXPECT_EQ(TextOf(loaded.GetText()), u"\u0436bc");
    RyBlock *shifted = loaded.GetBlocks()->GetNext();
    EXPECT_EQ(shifted->GetShift(), 8);
    EXPECT_EQ(shifted->GetStart(), 1u);

    std::string gap = BytesOfHex("0c 0003 616263 0d 20000000 00000000 00000002 "
                                 "0d 20010000 0007 00000004 00000002");
    RyParagraph holes;
    ASSERT_EQ(Load(holes, gap, 8100), kRyIOStatusNormal);
    ASSERT_EQ(Load(loaded, Saved(holes, 5500), 5500), kRyIOStatusNormal);
    EXPECT_EQ(TextOf(loaded.GetText()), u"abc");
}

TEST_F(ParagraphAttributesTest, TheSmallestAttributeRecordsAndOlderOrLaterOnes)
{
    struct Row
    {
        const char *name;
        std::string record;
        uint32_t flags;
        uint8_t switches;
        bool same_bytes;
    };
    const Row rows[] = {
        {"only a list style", BytesOfHex("0004 0002 0090"), 0x2u | 4u << 22 | 2u << 26, 0, true},
        {"only hidden", BytesOfHex("0004 0000 0001"), kRyParagraphHidden, kRyParagraphSwitchHidden,
         true},
        {"an older writer stops after the padding", BytesOfHex("0004 8000 09 01"),
         kRyParagraphPadding, 0, false},
        {"a later writer's fields are skipped", BytesOfHex("0006 0000 0000 dead"), 0, 0, false},
    };
    for (const Row &row : rows)
    {
        std::string record = BytesOfHex("1a 0001 61") + row.record;
        RyParagraph paragraph;
        ASSERT_EQ(Load(paragraph, record, 8100), kRyIOStatusNormal) << row.name;
        ASSERT_TRUE(paragraph.HasAttributes()) << row.name;
        EXPECT_EQ(paragraph.GetAttributes()->flags, row.flags) << row.name;
        EXPECT_EQ(paragraph.GetAttributes()->switches, row.switches) << row.name;
        if (row.same_bytes)
        {
            EXPECT_EQ(HexOf(Saved(paragraph, 8100)), HexOf(record)) << row.name;
        }
    }
    // Metadata of 0x4000 bytes or more takes a four-byte count, and the record's length too.
    auto attributes = std::make_unique<RyParagraphAttributes>();
    attributes->flags = kRyParagraphMetadata;
    std::string long_text(0x4000, 'm');
    ASSERT_TRUE(RyStringCreateWithNativeChars(long_text.data(), uint32_t(long_text.size()),
                                              attributes->metadata.out()));
    RyParagraph paragraph;
    paragraph.SetAttributes(std::move(attributes));
    std::string saved = Saved(paragraph, 8100);
    EXPECT_EQ(HexOf(saved.substr(0, 15)),
              std::string("1a") + "0000" + "c0080000" + "0000" + "0002" + "c0000000");
    RyParagraph reread;
    ASSERT_EQ(Load(reread, saved, 8100), kRyIOStatusNormal);
    EXPECT_EQ(RyStringGetLength(reread.GetAttributes()->metadata.get()), 0x4000u);
}

TEST_F(ParagraphAttributesTest, DamagedOrCutRecordsAreRefused)
{
    std::string whole =
        BytesOfHex("1a 0003 616263") + BytesOfHex(kAttributes8100) + BytesOfHex(kRuns8100);
    // Cut anywhere, the record cannot be read; the reader never runs past what it was given.
    for (size_t size = 0; size < whole.size(); size++)
    {
        RyParagraph paragraph;
        ReadHandle handle(whole.substr(1, size > 0 ? size - 1 : 0));
        EXPECT_NE(paragraph.Load(handle, 8100, true), kRyIOStatusNormal) << size;
    }
    struct Row
    {
        const char *name;
        std::string attributes;
    };
    const Row rows[] = {
        {"a length shorter than its fields", "0002 0002 0090"},
        {"a length past the data", "7fff 0000"},
        {"a length too short for the flags", "0001 00"},
        {"a tab stop count past the data", "0004 0080 7fff"},
        {"a tab alignment count past the data", "0006 0000 0008 ffff"},
    };
    for (const Row &row : rows)
    {
        RyParagraph paragraph;
        std::string record = BytesOfHex("1a 0001 61") + BytesOfHex(row.attributes);
        EXPECT_EQ(Load(paragraph, record, 8100), kRyIOStatusError) << row.name;
    }
    // A long run record whose length is shorter than the fields its flags announce.
    RyParagraph run;
    EXPECT_EQ(
        Load(run, BytesOfHex("0c 0001 61 1b 0004 20008000 0002 6d31 0000 0000 0000 0002"), 8100),
        kRyIOStatusError);
}

} // namespace
