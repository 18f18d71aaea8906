// The field's record: every value and each card's text read back at every format, the shared
// text and a single card's text written alone, built-in scrollbars taken in order, the oldest
// format's rectangle, and damaged records that fail without a crash.
#include <gtest/gtest.h>

#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "controls/scrollbar/scrollbar.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "testing/test_text.h"

namespace
{

// The length passed on counts UTF-16 units, not bytes. A failed creation is recorded as a failure,
// but the string is returned all the same.
RyOwned<RyString> Text16(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// Gives every test the paragraph operations and the scrollbar kind, and the helpers that turn a
// field into bytes and back. The registrations are not tied to a field, so each test sets them up
// and takes them away again.
class FieldRecordTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        RyParagraphRegisterOperations();
        RyScrollbarRegisterKind();
    }
    void TearDown() override
    {
        // Registering null removes an entry. Both are removed before the base class tears down,
        // the reverse of the order in SetUp.
        RyControlKindRegister(kRyKindScrollbar, nullptr);
        RyParagraphOperationsRegister(nullptr);
        BigEndianTest::TearDown();
    }

    // Part 0 saves the whole field, another part the text of that one card. The bytes begin with
    // the kind byte, which a caller has to drop before giving them to RyField::Load.
    static std::string Saved(RyField &field, uint32_t version, uint32_t part = 0)
    {
        return Written([&](RyIOHandle *handle)
                       { return field.Save(handle, part, false, version); });
    }
    // The record read back past its kind byte; the byte after it must be left for the caller.
    static RyIOStatus Load(RyField &field, const std::string &bytes, uint32_t version)
    {
        EXPECT_EQ(uint8_t(bytes[0]), kRyKindField);
        // The added 5 is a marker: if the load reads one byte too many or too few, the next byte
        // read is not 5.
        ReadHandle handle(bytes.substr(1) + "\x05");
        RyIOStatus status = field.Load(handle, version);
        // After a failure the position in the stream means nothing, so the marker is checked only
        // after success.
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5);
        return status;
    }
    static std::string TextOn(RyField &field, uint32_t part)
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field.ExportText(part, text.out()));
        return Utf8(text);
    }
    // The assertion leaves only this helper; the calling test goes on with its failure recorded.
    static void Put(RyField &field, uint32_t part, const char16_t *text)
    {
        ASSERT_TRUE(field.SetText(part, Text16(text)));
    }
    static uint32_t RecordCount(RyField &field)
    {
        uint32_t count = 0;
        // The records form a ring, so the walk ends when it meets the first one again. A single
        // record is its own next and counts as 1; a field without records gives 0.
        if (RyCardData *record = field.GetCardData()) do
            {
                count++;
                record = record->GetNext();
            } while (record != field.GetCardData());
        return count;
    }
};

TEST_F(FieldRecordTest, EveryValueAndEachCardsTextReadBackAtEveryFormat)
{
    for (uint32_t version : {2700u, 5500u, 7000u, 8100u})
    {
        RyField field;
        field.SetRect({10, 20, 200, 100});
        field.SetLeftMargin(3);
        field.SetBottomMargin(12);
        // Negative on purpose of the check: it comes back as -4 only if the sign survives the
        // record.
        field.SetFirstIndent(-4);
        const uint16_t stops[] = {30, 60, 95};
        ASSERT_TRUE(field.SetTabStops(stops, 3));
        const uint8_t alignments[] = {0, 1, 2};
        ASSERT_TRUE(field.SetTabAlignments(alignments, 3));
        field.SetTextDirection(1);
        field.SetKeyboardType(3);
        field.SetReturnKeyType(2);
        Put(field, 1002, u"first line\nsecond");
        Put(field, 1005, u"other card");

        RyField loaded;
        ASSERT_EQ(Load(loaded, Saved(field, version), version), kRyIOStatusNormal) << version;
        EXPECT_EQ(loaded.GetRect().width, 200);
        EXPECT_EQ(loaded.GetMargins()[0], 3);
        EXPECT_EQ(loaded.GetMargins()[3], 12);
        // This margin was never set, so 8 is the value a new field starts with; it shows that the
        // two set margins did not spill into their neighbors.
        EXPECT_EQ(loaded.GetMargins()[1], 8);
        EXPECT_EQ(loaded.GetFirstIndent(), -4);
        ASSERT_EQ(loaded.GetTabStopCount(), 3);
        EXPECT_EQ(loaded.GetTabStops()[2], 95);
        EXPECT_EQ(TextOn(loaded, 1002), "first line\nsecond") << version;
        EXPECT_EQ(TextOn(loaded, 1005), "other card");
        // A card that was given no text reads as empty, not as the text of another card.
        EXPECT_EQ(TextOn(loaded, 1009), "");
        // The later values have no place before the extension area's formats.
        if (version < 5500) continue;
        EXPECT_EQ(loaded.GetTextDirection(), 1) << version;
        ASSERT_EQ(loaded.GetTabAlignmentCount(), 3);
        EXPECT_EQ(loaded.GetTabAlignments()[1], 1);
        EXPECT_EQ(loaded.GetKeyboardType(), 3);
        EXPECT_EQ(loaded.GetReturnKeyType(), 2);
    }
}

TEST_F(FieldRecordTest, TheExtensionSectionHoldsOnlyTheValuesSet)
{
    RyField plain;
    std::string plain_bytes = Saved(plain, 8100);
    RyField aligned;
    const uint8_t alignments[] = {0, 1};
    ASSERT_TRUE(aligned.SetTabAlignments(alignments, 2));
    std::string aligned_bytes = Saved(aligned, 8100);
    // The count and the two bytes follow the section's tag, in the extension block that only
    // the aligned field carries.
    EXPECT_NE(aligned_bytes.find(std::string("\x00\x02\x00\x01", 4)), std::string::npos);
    // More than the four bytes found above, because the tag and the block around them take room
    // too.
    EXPECT_GT(aligned_bytes.size(), plain_bytes.size() + 4);
    RyField loaded;
    ASSERT_EQ(Load(loaded, plain_bytes, 8100), kRyIOStatusNormal);
    EXPECT_EQ(loaded.GetTextDirection(), -1);
    EXPECT_EQ(loaded.GetTabAlignmentCount(), 0);
}

TEST_F(FieldRecordTest, SharedTextAndOneCardsTextAreWrittenAlone)
{
    RyField shared;
    shared.SetFlag(true, kRyFieldFlagSharedText);
    Put(shared, 0, u"for all");
    // With the flag off, text can be put under a card of its own. Turning it on again leaves that
    // text in the field as a leftover, which the save must skip: one record, with id 0, comes
    // back.
    shared.SetFlag(false, kRyFieldFlagSharedText);
    Put(shared, 1002, u"left over");
    shared.SetFlag(true, kRyFieldFlagSharedText);
    RyField loaded;
    ASSERT_EQ(Load(loaded, Saved(shared, 8100), 8100), kRyIOStatusNormal);
    EXPECT_EQ(RecordCount(loaded), 1u);
    EXPECT_EQ(loaded.GetCardData()->GetId(), 0u);
    EXPECT_EQ(TextOn(loaded, 1002), "for all");

    RyField per_card;
    Put(per_card, 1002, u"two");
    Put(per_card, 1005, u"five");
    RyField copy;
    ASSERT_EQ(Load(copy, Saved(per_card, 8100, 1005), 8100), kRyIOStatusNormal);
    ASSERT_EQ(RecordCount(copy), 1u);
    EXPECT_EQ(copy.GetCardData()->GetId(), 0u);
    // A card's text saved alone comes back under id 0, whatever card it was taken from; it is
    // found under a card only after it is given that card's id.
    copy.RekeyFirstCardData(77);
    EXPECT_EQ(TextOn(copy, 77), "five");
}

TEST_F(FieldRecordTest, BuiltInScrollbarsAreTakenInOrder)
{
    RyScrollbar bar;
    bar.SetRect({0, 0, 150, 17});
    std::string bar_bytes =
        Written([&](RyIOHandle *handle) { return bar.Save(handle, 0, false, 8100); });
    RyField field;
    field.SetFlag(true, kRyFieldFlagHScrollbar);
    std::string bytes = Saved(field, 8100) + bar_bytes;
    RyField loaded;
    ASSERT_EQ(Load(loaded, bytes, 8100), kRyIOStatusNormal);
    ASSERT_NE(loaded.GetHScrollbar(), nullptr);
    EXPECT_EQ(loaded.GetVScrollbar(), nullptr);
    // The width is taken from the bar that was read: it lies flat, 150 by 17, so its height of 17
    // counts.
    EXPECT_EQ(loaded.GetScrollbarWidth(), 17);
    // A second scrollbar record has no slot left and is the next reader's.
    RyField one;
    one.SetFlag(true, kRyFieldFlagHScrollbar);
    // The bytes are built before the load starts, so the same field can be saved and then read
    // into. The first bar fills the one slot the flag opens; the second must stay unread, down to
    // its kind byte.
    ReadHandle handle(Saved(one, 8100).substr(1) + bar_bytes + bar_bytes);
    ASSERT_EQ(one.Load(handle, 8100), kRyIOStatusNormal);
    uint8_t next = 0;
    EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
    EXPECT_EQ(next, kRyKindScrollbar);
    // Saving writes it back after the texts, and the copy takes it along.
    RyControl *clone = loaded.Clone(false, 0, false);
    ASSERT_NE(clone, nullptr);
    RyField again;
    ASSERT_EQ(Load(again, Saved(*static_cast<RyField *>(clone), 8100), 8100), kRyIOStatusNormal);
    EXPECT_NE(again.GetHScrollbar(), nullptr);
    delete clone;
}

TEST_F(FieldRecordTest, TheOldestFormatLosesTheFocusBorderAndGridLinesStopWrapping)
{
    RyField field;
    field.SetRect({10, 10, 100, 50});
    field.SetFlag(true, kRyFieldFlagVGrid | kRyFieldFlagListBehavior);
    field.SetFlag(false, kRyObjectFlagTraversalOn);
    RyField old;
    ASSERT_EQ(Load(old, Saved(field, 2000), 2000), kRyIOStatusNormal);
    // The border of 2 comes off every side: x goes from 10 to 12, the width from 100 to 96 and the
    // height from 50 to 46.
    EXPECT_EQ(old.GetRect().x, 12);
    EXPECT_EQ(old.GetRect().y, 12);
    EXPECT_EQ(old.GetRect().width, 96);
    EXPECT_EQ(old.GetRect().height, 46);
    // The flag was cleared before the save, yet is on after a load at 2000; at 2700, below, it
    // stays off.
    EXPECT_NE(old.GetFlags() & kRyObjectFlagTraversalOn, 0u);
    EXPECT_NE(old.GetFlags() & kRyFieldFlagDontWrap, 0u);
    RyField later;
    ASSERT_EQ(Load(later, Saved(field, 2700), 2700), kRyIOStatusNormal);
    EXPECT_EQ(later.GetRect().x, 10);
    EXPECT_EQ(later.GetFlags() & kRyObjectFlagTraversalOn, 0u);
}

TEST_F(FieldRecordTest, ACutOrDamagedRecordFailsWithoutACrash)
{
    RyField field;
    const uint16_t stops[] = {30};
    ASSERT_TRUE(field.SetTabStops(stops, 1));
    const uint8_t alignments[] = {2};
    ASSERT_TRUE(field.SetTabAlignments(alignments, 1));
    Put(field, 1002, u"text \u0416 here");
    std::string bytes = Saved(field, 8100).substr(1);
    // Tries every length short of the full record, from no bytes at all to one byte missing, each
    // with a new field so that nothing half read carries over.
    for (size_t cut = 0; cut < bytes.size(); cut++)
    {
        RyField loaded;
        ReadHandle handle(bytes.substr(0, cut));
        EXPECT_NE(loaded.Load(handle, 8100), kRyIOStatusNormal) << cut;
    }
}

} // namespace
