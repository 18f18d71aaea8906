// Per-card records of fields and buttons: hand-written bytes of a hilite, of paragraphs in both
// text forms and of legacy text; legacy text made into paragraphs; a single-card save.
#include <gtest/gtest.h>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "objects/io/primitives.h"
#include "objects/object/object.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card/data.h"
#include "testing/test_text.h"

namespace
{

// A bare object that reports whatever type number it is given, so a record can be handed an owner
// of either kind without building a field or button.
class Owner : public RyObject
{
  public:
    explicit Owner(uint32_t type) : m_type(type) {}
    uint32_t GetType() const override { return m_type; }

  private:
    uint32_t m_type;
};

class CardDataTest : public BigEndianTest
{
  protected:
    Owner field{60};
    Owner button{50};

    void SetUp() override
    {
        BigEndianTest::SetUp();
        RyParagraphRegisterOperations();
    }
    void TearDown() override
    {
        RyParagraphOperationsRegister(nullptr);
        BigEndianTest::TearDown();
    }
    // The texts of the record's paragraphs, each in brackets.
    static std::u16string Texts(RyDListNode *paragraphs)
    {
        // No paragraphs give an empty string while one empty paragraph gives [], so the two cases
        // stay apart in the expectations.
        std::u16string text;
        if (RyDListNode *at = paragraphs) do
            {
                text += u"[" + TextOf(static_cast<RyParagraph *>(at)->GetText()) + u"]";
                at = at->Next();
            } while (at != paragraphs);
        return text;
    }
    static RyParagraph *Paragraph(const char *text)
    {
        auto *paragraph = new RyParagraph;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot stand in a function that returns one.
        EXPECT_TRUE(paragraph->SetNativeText(text, uint32_t(strlen(text))));
        return paragraph;
    }
    // Loads the record past its tag and checks that the byte after it was left.
    RyIOStatus Load(RyCardData &record, const std::string &bytes, RyObject &owner, uint32_t version)
    {
        // The added 05 starts no paragraph, so a paragraph list, which has no end mark, stops
        // there and has to give the byte back. A record that read too far would leave nothing to
        // read.
        ReadHandle handle(bytes + "\x05");
        RyIOStatus status = record.Load(handle, &owner, version);
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5);
        return status;
    }
};

TEST_F(CardDataTest, AFieldRecordOfTwoParagraphsInBothTextForms)
{
    RyCardData record(1002);
    RyDListNode *paragraphs = nullptr;
    RyDListNode::AppendTo(Paragraph("ab"), paragraphs);
    RyDListNode::AppendTo(Paragraph("c"), paragraphs);
    record.SetParagraphs(paragraphs);
    struct Row
    {
        uint32_t version;
        const char *bytes;
    } rows[] = {
        {8100, R"(
            0b              # tag: a field's per-card record
            000003ea        # card 1002
            0c 0002 6162    # paragraph "ab": compact length and UTF-8
            0c 0001 63      # paragraph "c"
        )"},
        {5500, R"(
            0b              # tag
            000003ea        # card 1002
            0c 0003 616200  # paragraph "ab": length with the terminator, native bytes
            0c 0002 6300    # paragraph "c"
        )"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.version);
        // With 0 as its third argument Save writes the record under its own id; a card id there
        // asks for that card alone. One record serves both versions, so a save must leave it as it
        // was.
        std::string bytes = Written([&](RyIOHandle *handle)
                                    { return record.Save(handle, 11, 0, &field, row.version); });
        EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex(row.bytes)));
        RyCardData read;
        ASSERT_EQ(Load(read, bytes.substr(1), field, row.version), kRyIOStatusNormal);
        EXPECT_EQ(read.GetId(), 1002u);
        EXPECT_EQ(Texts(read.GetParagraphs(&field)), u"[ab][c]");
    }
}

TEST_F(CardDataTest, AHiliteRecordReadsAnyNonZeroByteAsHilited)
{
    RyCardData record;
    // The flag byte is 02, not 01, to show that it is not compared with one; saving brings it down
    // to 01.
    ASSERT_EQ(Load(record, BytesOfHex("000003ea 02"), button, 8100), kRyIOStatusNormal);
    EXPECT_EQ(record.GetId(), 1002u);
    EXPECT_TRUE(record.hilite);
    std::string bytes =
        Written([&](RyIOHandle *handle) { return record.Save(handle, 9, 0, &button, 8100); });
    EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex("09 000003ea 01  # tag, card 1002, hilited")));
}

TEST_F(CardDataTest, LegacyTextBecomesParagraphsAtLineFeeds)
{
    // The leading 8 in 800003ea marks legacy text on card 1002, and the length counts the
    // terminator: 06 covers 61 0a 0a 62 0a 00. Empty lines make no paragraph, so that text gives
    // [a][b], yet text with nothing else still gives one empty paragraph.
    struct Row
    {
        const char *name;
        const char *bytes;
        const char16_t *paragraphs;
    } rows[] = {
        {"two words", "800003ea 06 61 0a0a 62 0a 00", u"[a][b]"},
        {"empty", "800003ea 00", u"[]"},
        {"only line feeds", "800003ea 03 0a0a 00", u"[]"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyCardData record;
        ASSERT_EQ(Load(record, BytesOfHex(row.bytes), field, 2400), kRyIOStatusNormal);
        // A whole-stack save writes legacy text as it was read.
        std::string bytes =
            Written([&](RyIOHandle *handle) { return record.Save(handle, 11, 0, &field, 2400); });
        EXPECT_EQ(HexOf(bytes), HexOf("\x0b" + BytesOfHex(row.bytes)));
        EXPECT_NE(record.GetLegacyText(), nullptr);
        // GetParagraphs turns the legacy text into paragraphs and drops it, so the save and the
        // check that the text is still there have to come before. Afterwards card_id is the plain
        // 1002, without the mark.
        EXPECT_EQ(Texts(record.GetParagraphs(&field)), row.paragraphs);
        EXPECT_EQ(record.GetLegacyText(), nullptr);
        EXPECT_EQ(record.card_id, 1002u);
    }
}

TEST_F(CardDataTest, LegacyTextOfAMacFileGoesThroughTheMacTable)
{
    // The bytes as iconv -f MACINTOSH -t CP1252 gives them: 80 8e 8a a5 d0 -> c4 e9 e4 95 96.
    RyIOSetMacCharacters(true);
    // The text is translated by the time Load returns, so the Mac setting has to be made before
    // it. The length 06 is five characters and the terminator.
    RyCardData record;
    ASSERT_EQ(Load(record, BytesOfHex("800003ea 06 808e8aa5d0 00"), field, 2400),
              kRyIOStatusNormal);
    EXPECT_EQ(HexOf(record.GetLegacyText()), HexOf(BytesOfHex("c4e9e49596")));
}

TEST_F(CardDataTest, ASingleCardSaveConvertsLegacyTextAndRekeysIt)
{
    RyCardData record(1002);
    ASSERT_TRUE(record.SetLegacyText("x\ny", 3));
    // Asked for card 1003, the record of card 1002 writes nothing and keeps its legacy text.
    std::string other =
        Written([&](RyIOHandle *handle) { return record.Save(handle, 11, 1003, &field, 8100); });
    EXPECT_EQ(other, "");
    EXPECT_NE(record.GetLegacyText(), nullptr);
    std::string bytes =
        Written([&](RyIOHandle *handle) { return record.Save(handle, 11, 1002, &field, 8100); });
    // The id is written as 0 rather than 1002, and the line feed splits the text into two
    // paragraphs, 78 and 79, each one byte long.
    EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex("0b 00000000 0c 0001 78 0c 0001 79")));
    RyCardData *copy = record.Copy(&field);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Texts(copy->GetParagraphs(&field)), u"[x][y]");
    delete copy;
}

TEST_F(CardDataTest, ASharedTextFieldKeepsItsTextAgainstASharedRecordPutIntoIt)
{
    RyField shared;
    shared.SetFlag(true, kRyFieldFlagSharedText);
    RyOwned<RyString> initial;
    ASSERT_TRUE(RyStringCreateWithCString("shared", initial.out()));
    ASSERT_TRUE(shared.SetText(0, initial));
    auto put = [&](uint32_t id, const char *text)
    {
        auto *record = new RyCardData(id);
        RyDListNode *paragraph = Paragraph(text);
        record->SetParagraphs(paragraph);
        RyCardData *list = record;
        shared.ReplaceCardData(list, id);
        // Freed through the variable given to ReplaceCardData, so what is deleted is whatever list
        // holds after the call, not necessarily the record made above.
        RyCardData::DeleteRing(list);
    };
    auto text = [&]
    {
        RyOwned<RyString> all;
        EXPECT_TRUE(shared.ExportText(0, all.out()));
        return TextOf(all);
    };
    // A record with id 0 does not displace the shared text, but one for card 1002 does, and it is
    // then kept under id 0, as the last check shows.
    put(0, "other");
    EXPECT_EQ(text(), u"shared");
    put(1002, "card");
    EXPECT_EQ(text(), u"card");
    EXPECT_EQ(shared.GetCardData()->GetId(), 0u);
}

TEST_F(CardDataTest, RecordsThatCannotBeReadPastFail)
{
    // The cut text claims five bytes and has one; the cut legacy text claims nine and has two. In
    // the style run row 0d follows a whole paragraph, and has to fail instead of ending the list
    // as the 05 in the fixture's Load does.
    struct Row
    {
        const char *name;
        const char *bytes;
    } rows[] = {
        {"paragraph attributes cut off", "000003ea 1a 0001 61 0004 0002"},
        {"a style run", "000003ea 0c 0001 61 0d"},
        {"cut in the text", "000003ea 0c 0005 61"},
        {"legacy text cut", "800003ea 09 6162"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyCardData record;
        // Read directly rather than through the fixture's Load, whose added byte would lengthen
        // the cut records.
        ReadHandle handle(BytesOfHex(row.bytes));
        EXPECT_NE(record.Load(handle, &field, 8100), kRyIOStatusNormal);
    }
}

} // namespace
