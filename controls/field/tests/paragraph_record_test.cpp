// Paragraph records with style runs: text beyond the native characters written before 7000 as
// UTF-16 units under one run and read back, and hand-made records whose runs carry styles the
// reader keeps, mix native and UTF-16 pieces, or point outside their block.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

namespace
{

std::string U8(uint8_t value)
{
    return std::string(1, char(value));
}
std::string U16(uint16_t value)
{
    return U8(uint8_t(value >> 8)) + U8(uint8_t(value));
}
std::string U32(uint32_t value)
{
    return U16(uint16_t(value >> 16)) + U16(uint16_t(value));
}
// A byte block: its length counting the closing zero, the bytes, the zero.
std::string Block(const std::string &bytes)
{
    return U16(uint16_t(bytes.size() + 1)) + bytes + U8(0);
}

class ParagraphRecordTest : public BigEndianTest
{
  protected:
    // The record past its tag; the byte after it must be left for the caller.
    static RyIOStatus Load(RyParagraph &paragraph, const std::string &bytes, uint32_t version)
    {
        ReadHandle handle(bytes + "\x05");
        RyIOStatus status = paragraph.Load(handle, version, false);
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5);
        return status;
    }
};

TEST_F(ParagraphRecordTest, TextBeyondNativeCharactersTravelsAsUtf16BeforeUnicodeFiles)
{
    const std::u16string text = u"caf\u00e9 \u0416\u4e2d";
    RyOwned<RyString> string;
    ASSERT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    RyParagraph paragraph;
    paragraph.SetText(string);
    for (uint32_t version : {2400u, 2700u, 5500u})
    {
        std::string bytes =
            Written([&](RyIOHandle *handle) { return paragraph.Save(handle, version); });
        // Tag, the block of two bytes per unit, one run over all of it with the Unicode, font
        // reference and inherited-font bits, a font index, start 0 and the doubled length.
        ASSERT_EQ(bytes.size(), 1 + 2 + 14 + 1 + 1 + 4 + 2 + 4) << version;
        EXPECT_EQ(bytes.substr(3, 4), std::string("\x00\x63\x00\x61", 4));
        EXPECT_EQ(bytes.substr(18, 5), U8(13) + U32(0x27000008));
        EXPECT_EQ(bytes.substr(25), U16(0) + U16(14));
        RyParagraph loaded;
        ASSERT_EQ(Load(loaded, bytes.substr(1), version), kRyIOStatusNormal) << version;
        EXPECT_EQ(TextOf(loaded.GetText()), text) << version;
    }
    // A native text stays one native block without runs.
    RyParagraph plain;
    ASSERT_TRUE(plain.SetNativeText("caf\xe9", 4));
    std::string bytes = Written([&](RyIOHandle *handle) { return plain.Save(handle, 5500); });
    EXPECT_EQ(bytes, U8(12) + Block("caf\xe9"));
}

TEST_F(ParagraphRecordTest, RunsShapeTheOlderBlockWhateverStylesTheyCarry)
{
    struct Row
    {
        const char *name;
        uint32_t version;
        std::string bytes;
        std::u16string text;
    };
    const std::string ab_zh = "ab" + std::string("\x4e\x2d", 2);
    const Row rows[] = {
        {"a native run then a UTF-16 run", 5500,
         Block(ab_zh) + U8(13) + U32(0) + U16(0) + U16(2) + U8(13) + U32(0x20000000) + U16(2) +
             U16(2),
         u"ab\u4e2d"},
        {"colours, their old names, a shift and a link", 2700,
         Block("xy") + U8(13) + U32(0x4000 | 0x40000 | 0x20000 | 0x100000 | 0x10000 | 0x200000) +
             U16(1) + U16(2) + U16(3) + U16(4) + "red" + U8(0) + U16(4) + U16(5) + U16(6) + U16(4) +
             "blu" + U8(0) + U16(0xFFFE) + U16(3) + "ln" + U8(0) + U16(0) + U16(2),
         u"xy"},
        {"a long run record skips what it does not know", 5500,
         Block("xyz") + U8(27) + U16(6) + U32(0) + U16(0xABCD) + U16(0) + U16(3), u"xyz"},
        {"a run past the block is cut to it", 5500,
         Block("abc") + U8(13) + U32(0) + U16(1) + U16(40), u"bc"},
        {"an odd UTF-16 byte is a native character", 5500,
         Block(std::string("\x00\x41", 2) + "Z") + U8(13) + U32(0x20000000) + U16(0) + U16(3),
         u"AZ"},
        {"runs of a Unicode file only style its text", 8100,
         U16(3) + "abc" + U8(13) + U32(0x2000000F) + U16(0) + U32(0) + U32(6), u"abc"},
    };
    for (const Row &row : rows)
    {
        RyParagraph paragraph;
        EXPECT_EQ(Load(paragraph, row.bytes, row.version), kRyIOStatusNormal) << row.name;
        EXPECT_EQ(TextOf(paragraph.GetText()), row.text) << row.name;
    }
    RyParagraph beyond;
    EXPECT_NE(Load(beyond, Block("ab") + U8(13) + U32(0) + U16(5) + U16(1), 5500),
              kRyIOStatusNormal);
}

// Two touching runs that differ only in what a record does not hold (here a run marked visited)
// write the same record, so the next read could not tell them apart: the writer joins them, and
// what it writes reads back and writes the same bytes.
TEST_F(ParagraphRecordTest, TheWriterJoinsTouchingRunsWhoseRecordsAreTheSame)
{
    constexpr uint32_t kVisited = 0x10000000;
    for (uint32_t version : {5500u, 8100u})
    {
        SCOPED_TRACE(version);
        std::string text = version >= 8100 ? U16(4) + "abcd" : Block("abcd");
        uint32_t unit = version >= 8100 ? 2 : 1;
        auto run = [&](uint32_t flags, uint32_t start, uint32_t length)
        {
            return U8(13) + U32(flags) +
                   (version >= 8100 ? U32(start * unit) + U32(length * unit)
                                    : U16(uint16_t(start)) + U16(uint16_t(length)));
        };
        RyParagraph read;
        ASSERT_EQ(Load(read, text + run(kVisited, 0, 2) + run(0, 2, 2), version),
                  kRyIOStatusNormal);
        std::string first = Written([&](RyIOHandle *handle) { return read.Save(handle, version); });
        RyParagraph again;
        ASSERT_EQ(Load(again, first.substr(1), version), kRyIOStatusNormal);
        ASSERT_NE(again.GetBlocks(), nullptr);
        EXPECT_EQ(again.GetBlocks()->GetNext(), again.GetBlocks());
        EXPECT_EQ(Written([&](RyIOHandle *handle) { return again.Save(handle, version); }), first);
        EXPECT_EQ(TextOf(again.GetText()), u"abcd");
    }
}

// Before 7000 the writer fills every gap between runs with a plain run; one that writes the
// same record as the run beside it is joined with it too, as the reader would join them. The
// record is one the fuzzer found: UTF-16 text of three units under three runs, the middle one
// empty and shifted far past the text.
// The reader joins touching runs that show alike, as an edit does, so that a paragraph read
// holds the runs an edited one would; runs apart, or told apart by any flag, stay.
TEST_F(ParagraphRecordTest, TheReaderJoinsTouchingRunsThatShowAlike)
{
    constexpr uint32_t kUnicode = 0x20000000, kVisited = 0x10000000;
    auto run = [](uint32_t flags, uint32_t start, uint32_t length)
    { return U8(13) + U32(flags) + U32(start * 2) + U32(length * 2); };
    struct Row
    {
        const char *name;
        std::string runs;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
    };
    const Row rows[] = {
        {"touching and alike", run(kUnicode, 0, 2) + run(kUnicode, 2, 2), {{0, 4}}},
        {"three alike", run(kUnicode, 0, 1) + run(kUnicode, 1, 1) + run(kUnicode, 2, 2), {{0, 4}}},
        {"apart", run(kUnicode, 0, 1) + run(kUnicode, 2, 2), {{0, 1}, {2, 2}}},
        {"one visited", run(kUnicode | kVisited, 0, 2) + run(kUnicode, 2, 2), {{0, 2}, {2, 2}}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyParagraph paragraph;
        ASSERT_EQ(Load(paragraph, U16(4) + "abcd" + row.runs, 8100), kRyIOStatusNormal);
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        if (RyBlock *block = paragraph.GetBlocks()) do
            {
                ranges.emplace_back(block->GetStart(), block->GetLength());
                block = block->GetNext();
            } while (block != paragraph.GetBlocks());
        EXPECT_EQ(ranges, row.ranges);
        EXPECT_EQ(TextOf(paragraph.GetText()), u"abcd");
    }
}

// A record that cannot tell two runs apart holds them as one, but writing it leaves the
// paragraph its runs: a save in a format without run metadata loses none for the next save.
TEST_F(ParagraphRecordTest, WritingLeavesTheParagraphItsRuns)
{
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithChars(u"abcd", 4, text.out()));
    RyParagraph paragraph;
    paragraph.SetText(text);
    const std::pair<const char16_t *, uint32_t> runs[] = {{u"one", 0}, {u"two", 2}};
    for (const auto &[metadata, start] : runs)
    {
        RyOwned<RyString> value;
        ASSERT_TRUE(RyStringCreateWithChars(metadata, 3, value.out()));
        auto *block = new RyBlock;
        block->SetRange(start, 2);
        ASSERT_TRUE(block->SetMetadata(value));
        paragraph.AppendBlock(block);
    }
    auto save = [&](uint32_t version)
    { return Written([&](RyIOHandle *handle) { return paragraph.Save(handle, version); }); };
    std::string current = save(8100);
    std::string older = save(2700);
    RyParagraph read_older;
    ASSERT_EQ(Load(read_older, older.substr(1), 2700), kRyIOStatusNormal);
    ASSERT_NE(read_older.GetBlocks(), nullptr);
    EXPECT_EQ(read_older.GetBlocks()->GetNext(), read_older.GetBlocks());
    EXPECT_EQ(save(8100), current);
    RyParagraph read;
    ASSERT_EQ(Load(read, current.substr(1), 8100), kRyIOStatusNormal);
    ASSERT_NE(read.GetBlocks(), nullptr);
    EXPECT_EQ(TextOf(read.GetBlocks()->GetMetadata()), u"one");
    EXPECT_EQ(TextOf(read.GetBlocks()->GetNext()->GetMetadata()), u"two");
}

TEST_F(ParagraphRecordTest, ARunMadeForAGapJoinsTheRunBesideItWhenTheirRecordsAreTheSame)
{
    const std::string record = Block(std::string("\x04\x36\x00\x62\x00\x63", 6)) + U8(13) +
                               U32(0x20000000) + U16(0) + U16(2) + U8(13) + U32(0x20018651) +
                               U16(0x0401) + U16(0x1062) + U16(0) + U8(13) + U32(0x20000000) +
                               U16(4) + U16(2);
    RyParagraph read;
    ASSERT_EQ(Load(read, record, 2700), kRyIOStatusNormal);
    std::string first = Written([&](RyIOHandle *handle) { return read.Save(handle, 2700); });
    RyParagraph again;
    ASSERT_EQ(Load(again, first.substr(1), 2700), kRyIOStatusNormal);
    EXPECT_EQ(Written([&](RyIOHandle *handle) { return again.Save(handle, 2700); }), first);
    EXPECT_EQ(TextOf(again.GetText()), TextOf(read.GetText()));
}

TEST_F(ParagraphRecordTest, NativeRunsOfAMacFileAreTranslated)
{
    RyIOSetMacCharacters(true);
    RyParagraph paragraph;
    ASSERT_EQ(Load(paragraph, Block("\x8e") + U8(13) + U32(0) + U16(0) + U16(1), 5500),
              kRyIOStatusNormal);
    RyIOSetMacCharacters(false);
    EXPECT_EQ(TextOf(paragraph.GetText()), u"\u00e9");
}

} // namespace
