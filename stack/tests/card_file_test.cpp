// The card's record and a button's per-card hilite record: the references and where they end,
// the older formats, duplicates, records cut short, and the controls of a pickled card.
#include "group_test_support.h"
#include "objects/engine/startup.h"
#include "objects/tests/stream_bytes.h"

namespace
{

// The ids of the card's references in their order, separated by spaces.
std::string ReferenceIds(RyCard &card)
{
    // The ids are read from the entries and not from their controls, so this also works on a card
    // just loaded whose controls do not exist. A card without references gives an empty string.
    std::string ids;
    if (RyCardControlRef *entry = card.GetControls()) do
        {
            ids += (ids.empty() ? "" : " ") + std::to_string(entry->GetId());
            entry = entry->GetNext();
        } while (entry != card.GetControls());
    return ids;
}

// Writes cards to byte strings and reads them back, in the stack file's byte order and with a
// factory for buttons, so that LoadControls can create them.
class CardFileTest : public GroupFixture
{
  protected:
    bool m_was_swapped = false;

    void SetUp() override
    {
        GroupFixture::SetUp();
        // The swap setting is shared by the whole process, so it is noted before it changes and
        // put back in TearDown.
        m_was_swapped = RyIOByteOrderGetSwap();
        RyEngineSetStackFileByteOrder();
        RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new TestControl; });
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindButton, nullptr);
        (void)RyIOByteOrderSwitch(m_was_swapped);
        GroupFixture::TearDown();
    }
    static std::string SaveCard(RyCard &of, uint32_t version)
    {
        return Written([&](RyIOHandle *handle) { return of.Save(handle, 0, false, version); });
    }
    // The object record a card of these fields writes, as the record's head.
    static std::string ObjectRecord(RyCard &of, uint32_t version)
    {
        // The qualified call passes by the card's own Save and writes the object part alone,
        // without kind byte or references.
        return Written([&](RyIOHandle *handle)
                       { return of.RyObject::Save(handle, 0, false, version); });
    }
};

TEST_F(CardFileTest, ACardWithTwoReferences)
{
    TestControl *first = Add();
    TestControl *second = Add();
    // The expected bytes spell these ids out: 1003 is 0x3eb and 1004 is 0x3ec.
    ASSERT_EQ(first->GetId(), 1003u);
    ASSERT_EQ(second->GetId(), 1004u);
    std::string bytes = SaveCard(*card, 8100);
    // The record opens with the card's kind byte, 4, then the object fields. Comparing this head
    // first leaves just the references to be spelled out.
    std::string head = "\x04" + ObjectRecord(*card, 8100);
    ASSERT_EQ(bytes.substr(0, head.size()), head);
    EXPECT_EQ(HexOf(bytes.substr(head.size())), HexOf(BytesOfHex(R"(
        # no custom property sets: nothing at all
        07 00 00 03 eb    # reference to control 1003
        07 00 00 03 ec    # reference to control 1004
    )")));
}

TEST_F(CardFileTest, ReadingTheReferences)
{
    struct Row
    {
        const char *name;
        const char *references;
        const char *ids;
        const char *rest;
    };
    const Row rows[] = {
        {"two, then the next record's kind", "07 000003eb 07 000003ec 05", "1003 1004", "05"},
        {"none, the next kind left unread", "08", "", "08"},
        {"a repeated id counts once", "07 000003eb 07 000003eb 04", "1003", "04"},
    };
    // The card holds no control, so its record ends where the references would begin.
    std::string head = SaveCard(*card, 8100);
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        ReadHandle handle(head + BytesOfHex(row.references));
        uint8_t kind;
        // Load expects the kind byte to have been read already, as a reader needs it to choose
        // what to load.
        ASSERT_EQ(RyIOReadUInt8(kind, handle), kRyIOStatusNormal);
        RyCard read;
        ASSERT_EQ(read.Load(handle, 8100), kRyIOStatusNormal);
        EXPECT_EQ(ReferenceIds(read), row.ids);
        // Load goes on while it meets kind 07 and must leave the first other kind in the stream;
        // reading one more byte here shows that it did.
        uint8_t next;
        ASSERT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(HexOf(std::string(1, char(next))), row.rest);
    }
}

// Many references, past the sizes the reader's table of ids read grows through: ids that
// collide in any small table, 0 among them, each repeated later in the list. Each control is
// kept once, where it first came.
TEST_F(CardFileTest, ManyReferencesKeepEachIdOnceInTheOrderRead)
{
    std::string references, expected;
    for (uint32_t i = 0; i < 1500; i++)
    {
        bool repeat = i % 3 == 2;
        // Every third reference repeats an earlier id: i 0, 1, 3 and 4 give 0, 4096, 8192 and
        // 12288, while i 2 and 5 give 0 and 4096 again. The 1500 references hold 1000 different
        // ids, which share their low 12 bits.
        uint32_t id = repeat ? (i / 3) * 4096 : (i - i / 3) * 4096;
        std::string reference = "\x07";
        // Highest byte first, as the file has it: 4096 becomes 00 00 10 00.
        for (int shift = 24; shift >= 0; shift -= 8)
            reference += char((id >> shift) & 0xFF);
        references += reference;
        if (!repeat) expected += (expected.empty() ? "" : " ") + std::to_string(id);
    }
    // The closing 05 is a kind that is no reference, which ends the list.
    ReadHandle handle(SaveCard(*card, 8100) + references + "\x05");
    uint8_t kind;
    ASSERT_EQ(RyIOReadUInt8(kind, handle), kRyIOStatusNormal);
    RyCard read;
    ASSERT_EQ(read.Load(handle, 8100), kRyIOStatusNormal);
    EXPECT_EQ(ReferenceIds(read), expected);
}

TEST_F(CardFileTest, OlderFormatsReadOpaqueWithSrcCopyAndTopZero)
{
    for (uint32_t version : {2400u, 2700u})
    {
        SCOPED_TRACE(version);
        RyCard source;
        // Values unlike those the old format reads back, so a replaced field shows.
        source.SetFlags(source.GetFlags() & ~uint32_t(kRyObjectFlagOpaque));
        source.SetInk(29);
        source.SetRect({0, 40, 200, 100});
        std::string bytes = SaveCard(source, version);
        // Saving changes nothing in memory.
        EXPECT_EQ(source.GetFlags() & kRyObjectFlagOpaque, 0u);
        EXPECT_EQ(source.GetInk(), 29);
        // Load has to see a kind byte after the record to know that the references are over.
        ReadHandle handle(bytes + "\x03");
        uint8_t kind;
        ASSERT_EQ(RyIOReadUInt8(kind, handle), kRyIOStatusNormal);
        RyCard read;
        ASSERT_EQ(read.Load(handle, version), kRyIOStatusNormal);
        EXPECT_EQ(read.GetRect().y, 0);
        // The top reads as 0 in both versions, but the opaque flag and the ink are replaced just
        // for 2400; 2700 keeps the transparent card and its ink 29.
        bool old = version < 2700;
        EXPECT_EQ((read.GetFlags() & kRyObjectFlagOpaque) != 0, old);
        EXPECT_EQ(read.GetInk(), old ? kRyInkSrcCopy : 29u);
    }
}

TEST_F(CardFileTest, ARecordCutShortFails)
{
    Add();
    Add();
    std::string bytes = SaveCard(*card, 8100);
    // Starts at 1 so that the kind byte can still be read. Some cuts fall cleanly before or
    // between references, and those fail too, because no kind byte follows to end the list.
    for (size_t size = 1; size < bytes.size(); size++)
    {
        ReadHandle handle(bytes.substr(0, size));
        uint8_t kind;
        ASSERT_EQ(RyIOReadUInt8(kind, handle), kRyIOStatusNormal);
        RyCard read;
        EXPECT_NE(read.Load(handle, 8100), kRyIOStatusNormal) << size;
    }
}

TEST_F(CardFileTest, ThePickledControlsOfACard)
{
    Add()->SetName(MakeName("plain"));
    RyGroup *group = AddGroup();
    AddChild(group, {0, 0, 10, 10});
    std::string bytes =
        Written([&](RyIOHandle *handle) { return card->SaveControls(handle, 0, 8100); });
    // As a pickle holds it: the card's record, then its controls'.
    RyCard copy;
    std::string record = SaveCard(*card, 8100);
    ReadHandle card_handle(record + "\x03");
    uint8_t kind;
    ASSERT_EQ(RyIOReadUInt8(kind, card_handle), kRyIOStatusNormal);
    // The card's record comes first: it gives the copy the references that LoadControls then fills
    // with controls.
    ASSERT_EQ(copy.Load(card_handle, 8100), kRyIOStatusNormal);
    {
        ReadHandle handle(bytes);
        ASSERT_EQ(copy.LoadControls(handle, 8100), kRyIOStatusNormal);
    }
    // The copy was added to no stack, so these controls can only have come from LoadControls. They
    // stand in the order saved, the button first and the group next.
    RyControl *button = copy.GetControls()->GetControl();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Text(RyNameGetString(button->GetName())), "plain");
    RyGroup *read_group = RyObjectAsGroup(copy.GetControls()->GetNext()->GetControl());
    ASSERT_NE(read_group, nullptr);
    EXPECT_NE(read_group->GetControls(), nullptr);
    // The test deletes the loaded controls itself.
    delete button;
    delete read_group;

    // A kind byte that is no control's fails the read.
    RyCard other;
    ReadHandle again(record + "\x03");
    ASSERT_EQ(RyIOReadUInt8(kind, again), kRyIOStatusNormal);
    ASSERT_EQ(other.Load(again, 8100), kRyIOStatusNormal);
    ReadHandle wrong(BytesOfHex("03"));
    EXPECT_EQ(other.LoadControls(wrong, 8100), kRyIOStatusError);
}

TEST_F(CardFileTest, HiliteRecords)
{
    RyCardData record;
    record.card_id = 1002;
    record.hilite = true;
    // Kind 09, the card id in four bytes (1002 is 0x3ea), then one byte for the hilite.
    EXPECT_EQ(HexOf(Written([&](RyIOHandle *h) { return record.SaveHilite(h, 0); })),
              "09000003ea01");
    // Saved for its own card alone it carries id 0; for another card nothing.
    EXPECT_EQ(HexOf(Written([&](RyIOHandle *h) { return record.SaveHilite(h, 1002); })),
              "090000000001");
    EXPECT_EQ(Written([&](RyIOHandle *h) { return record.SaveHilite(h, 77); }), "");
    struct Row
    {
        const char *bytes;
        bool hilite;
    };
    for (const Row &row :
         {Row{"000003ea 00", false}, Row{"000003ea 01", true}, Row{"000003ea 02", true}})
    {
        SCOPED_TRACE(row.bytes);
        // The bytes start after the kind, which LoadHilite leaves to its caller. The row with 02
        // shows that a hilite byte other than 1 also reads as true.
        ReadHandle handle(BytesOfHex(row.bytes));
        RyCardData read;
        ASSERT_EQ(read.LoadHilite(handle), kRyIOStatusNormal);
        EXPECT_EQ(read.card_id, 1002u);
        EXPECT_EQ(read.hilite, row.hilite);
    }
    // Three bytes of a four-byte id: the read fails and card_id stays 0.
    ReadHandle short_handle(BytesOfHex("000003"));
    RyCardData unread;
    EXPECT_NE(unread.LoadHilite(short_handle), kRyIOStatusNormal);
    EXPECT_EQ(unread.card_id, 0u);
}

} // namespace
