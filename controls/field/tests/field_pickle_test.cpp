// Fields through object pickles, as the clipboard carries them: the text of the card they
// were copied from arrives keyed to the destination's current card with its styles, in one
// block of three formats or one of the newest, and damaged or cut pickles make nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/collections/data.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/engine/predefined_names.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/pickle/object_pickle.h"
#include "testing/test_text.h"

namespace
{

RyOwned<RyString> Text16(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

class FieldPickleTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyParagraphRegisterOperations();
        RyFieldRegisterKind();
        stack.SetId(1000);
        for (RyCard *&card : cards)
        {
            card = new RyCard;
            card->SetId(stack.NextObjectId());
            stack.AddCard(card);
        }
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindField, nullptr);
        RyParagraphOperationsRegister(nullptr);
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    std::string Pickled(RyObject &object, uint32_t part, bool multi_format)
    {
        RyObjectPickleContext *context = RyObjectPickleBegin(multi_format);
        EXPECT_NE(context, nullptr);
        RyObjectPickleWrite(context, &object, part);
        RyObjectPickleWrite(context, &object, part);
        RyOwned<RyData> data;
        EXPECT_TRUE(RyObjectPickleFinish(context, data.out()));
        return std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                           RyDataGetLength(data));
    }
    // The objects read, or none.
    uint32_t Read(const std::string &bytes, std::unique_ptr<RyObject> (&r_objects)[2])
    {
        RyOwned<RyData> data;
        EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
        RyObject **objects = nullptr;
        uint32_t count = 0;
        if (!RyObjectPickleRead(data, &stack, objects, count)) return 0;
        EXPECT_LE(count, 2u);
        for (uint32_t i = 0; i < count && i < 2; i++)
            r_objects[i].reset(objects[i]);
        delete[] objects;
        return count;
    }

    RyStack stack;
    RyCard *cards[2] = {};
};

TEST_F(FieldPickleTest, AFieldArrivesWithItsCardsTextKeyedToTheCurrentCard)
{
    RyField field;
    field.SetId(50);
    ASSERT_TRUE(field.SetText(cards[0]->GetId(), Text16(u"caf\u00e9\nsecond")));
    ASSERT_TRUE(field.SetText(cards[1]->GetId(), Text16(u"other card")));
    // Styled: a run with a link over the first paragraph.
    auto *first = static_cast<RyParagraph *>(
        RyCardDataFind(field.GetCardData(), cards[0]->GetId())->GetParagraphs(&field));
    {
        ReadHandle handle(
            BytesOfHex("0005 63 61 66 c3 a9 0d 20200000 0002 6c6e 0000 0000 0000 0008 05"));
        ASSERT_EQ(first->Load(handle, 8100, false), kRyIOStatusNormal);
    }
    for (bool multi_format : {true, false})
    {
        std::string bytes = Pickled(field, cards[0]->GetId(), multi_format);
        EXPECT_EQ(bytes.substr(0, 8), multi_format ? "VURA2700" : "VURA8100");
        std::unique_ptr<RyObject> objects[2];
        ASSERT_EQ(Read(bytes, objects), 2u) << multi_format;
        auto *copy = static_cast<RyField *>(objects[1].get());
        RyOwned<RyString> text;
        uint32_t current = stack.GetCurrentCard()->GetId();
        ASSERT_TRUE(copy->ExportText(current, text.out()));
        EXPECT_EQ(Utf8(text), "caf\u00e9\nsecond") << multi_format;
        // Only the text of the card it came from travels.
        EXPECT_EQ(copy->GetCardData()->GetNext(), copy->GetCardData());
        auto *paragraph = static_cast<RyParagraph *>(copy->GetCardData()->GetParagraphs(copy));
        ASSERT_NE(paragraph->GetBlocks(), nullptr) << multi_format;
        EXPECT_EQ(Utf8(paragraph->GetBlocks()->GetLinkText()), "ln") << multi_format;

        // Cut anywhere or followed by stray bytes, a pickle makes nothing.
        for (size_t size = 1; size < bytes.size(); size += 7)
            EXPECT_EQ(Read(bytes.substr(0, size), objects), 0u) << size;
        EXPECT_EQ(Read(bytes + "\x01\x02\x03\x04\x05", objects), 0u);
        std::string bad_tag = bytes;
        bad_tag[4] = 'X';
        EXPECT_EQ(Read(bad_tag, objects), 0u);
    }
}

// A field of shared text writes only the shared record, so its pickle names only the fonts of
// that text: a font of another card's text would name text that never arrives, and the next
// pickle would drop it.
TEST_F(FieldPickleTest, AFieldOfSharedTextPicklesOnlyTheFontsOfTheSharedText)
{
    RyField field;
    field.SetId(50);
    ASSERT_TRUE(field.SetText(0, Text16(u"shared")));
    ASSERT_TRUE(field.SetText(cards[0]->GetId(), Text16(u"other")));
    // Made shared after both records exist, as a field keeps a card's text it no longer shows.
    field.SetFlag(true, kRyFieldFlagSharedText);
    // A run of the card's own text in a font of its own, read through a table naming it.
    auto *own = static_cast<RyParagraph *>(
        RyCardDataFind(field.GetCardData(), cards[0]->GetId())->GetParagraphs(&field));
    RyOwned<RyName> courier;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Courier", 7, courier.out()));
    ASSERT_EQ(RyLogicalFontTableFindOrAdd(courier, 0, 9, true, true), 0);
    {
        ReadHandle handle(BytesOfHex("0005 6f 74 68 65 72 0d 26000008 0000 00000000 0000000a 05"));
        ASSERT_EQ(own->Load(handle, 8100, false), kRyIOStatusNormal);
    }
    RyLogicalFontTableReset();
    std::string bytes = Pickled(field, 0, false);
    EXPECT_EQ(bytes.find("Courier"), std::string::npos);
    EXPECT_NE(bytes.find("shared"), std::string::npos);
    std::unique_ptr<RyObject> objects[2];
    EXPECT_EQ(Read(bytes, objects), 2u);
}

// A field of shared text shows one record on every card: it arrives with that record still
// the shared one, and pickles again with its text and the Unicode font of its run.
TEST_F(FieldPickleTest, AFieldOfSharedTextArrivesWithItsSharedText)
{
    RyField field;
    field.SetId(50);
    field.SetFlag(true, kRyFieldFlagSharedText);
    ASSERT_TRUE(field.SetText(0, Text16(u"caf\u00e9\nsecond")));
    // A run in a font of its own, read through a table naming it.
    auto *first =
        static_cast<RyParagraph *>(RyCardDataFind(field.GetCardData(), 0)->GetParagraphs(&field));
    RyOwned<RyName> helvetica;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Helvetica", 9, helvetica.out()));
    ASSERT_EQ(RyLogicalFontTableFindOrAdd(helvetica, 0, 9, true, true), 0);
    {
        ReadHandle handle(BytesOfHex("0005 63 61 66 c3 a9 0d 27000008 0000 00000000 00000008 05"));
        ASSERT_EQ(first->Load(handle, 8100, false), kRyIOStatusNormal);
    }
    RyLogicalFontTableReset();
    for (bool multi_format : {true, false})
    {
        SCOPED_TRACE(multi_format);
        std::string bytes = Pickled(field, cards[0]->GetId(), multi_format);
        EXPECT_NE(bytes.find("Helvetica,unicode"), std::string::npos);
        std::unique_ptr<RyObject> objects[2];
        ASSERT_EQ(Read(bytes, objects), 2u);
        auto *copy = static_cast<RyField *>(objects[1].get());
        ASSERT_NE(copy->GetCardData(), nullptr);
        EXPECT_EQ(copy->GetCardData()->GetId(), 0u);
        RyOwned<RyString> text;
        ASSERT_TRUE(copy->ExportText(0, text.out()));
        EXPECT_EQ(Utf8(text), "caf\u00e9\nsecond");
        EXPECT_EQ(Pickled(*copy, stack.GetCurrentCard()->GetId(), multi_format), bytes);
    }
}

// Arriving on a card, per-card text becomes that card's; shared text stays the shared record,
// and a field of shared text that brings only a card's record shares that text.
TEST_F(FieldPickleTest, TextArrivingOnACardIsKeyedAsTheFieldShowsIt)
{
    struct Row
    {
        const char *name;
        bool shared;
        std::vector<uint32_t> ids;
        std::vector<uint32_t> keyed;
        const char *shown;
    };
    const Row rows[] = {
        {"per card", false, {7}, {1002}, "text 7"},
        {"shared", true, {0}, {0}, "text 0"},
        {"shared, with a card's record kept", true, {0, 7}, {0, 7}, "text 0"},
        {"shared, with only a card's record", true, {7}, {0}, "text 7"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyField field;
        for (uint32_t id : row.ids)
            ASSERT_TRUE(field.SetText(id, Text16(u"text " + std::u16string(1, u'0' + id))));
        field.SetFlag(row.shared, kRyFieldFlagSharedText);
        field.RekeyFirstCardData(1002);
        std::vector<uint32_t> keyed;
        RyCardData *record = field.GetCardData();
        do
        {
            keyed.push_back(record->GetId());
            record = record->GetNext();
        } while (record != field.GetCardData());
        std::sort(keyed.begin(), keyed.end());
        EXPECT_EQ(keyed, row.keyed);
        RyOwned<RyString> shown;
        ASSERT_TRUE(field.ExportText(row.shared ? 0 : 1002, shown.out()));
        EXPECT_EQ(Utf8(shown), row.shown);
    }
}

TEST_F(FieldPickleTest, AStackArrivesWholeWithItsSubstacksAndItsCardsOwnText)
{
    RyStack source;
    source.SetId(2000);
    source.SetName(RyOwned<RyName>(RyNAME("Source")));
    RyCard *source_cards[2] = {};
    for (RyCard *&card : source_cards)
    {
        card = new RyCard;
        card->SetId(source.NextObjectId());
        source.AddCard(card);
    }
    auto *field = new RyField;
    field->SetId(source.NextObjectId());
    ASSERT_NE(source_cards[1]->AddControlOnTop(field), nullptr);
    source.AppendControl(field);
    ASSERT_TRUE(field->SetText(source_cards[1]->GetId(), Text16(u"on the second card")));
    auto *substack = new RyStack;
    substack->SetId(3000);
    substack->SetName(RyOwned<RyName>(RyNAME("Sub")));
    substack->SetOwner(&source);
    auto *sub_card = new RyCard;
    sub_card->SetId(substack->NextObjectId());
    substack->AddCard(sub_card);
    source.AppendSubstack(substack);
    for (bool multi_format : {true, false})
    {
        std::string bytes = Pickled(source, 0, multi_format);
        EXPECT_EQ(bytes.substr(0, 8), multi_format ? "VURA2700" : "VURA8100");
        std::unique_ptr<RyObject> objects[2];
        ASSERT_EQ(Read(bytes, objects), 2u) << multi_format;
        ASSERT_EQ(objects[1]->GetType(), uint32_t(kRyTypeStack));
        auto *copy = static_cast<RyStack *>(objects[1].get());
        EXPECT_EQ(Utf8(RyNameGetString(copy->GetName())), "Source");
        RyCard *second = static_cast<RyCard *>(copy->GetCards()->Next());
        ASSERT_NE(second, copy->GetCards());
        EXPECT_EQ(second->GetId(), source_cards[1]->GetId());
        // The card data stays with the card it belongs to, not the destination's.
        auto *copied_field =
            static_cast<RyField *>(copy->FindControlById(kRyTypeField, field->GetId(), true));
        ASSERT_NE(copied_field, nullptr) << multi_format;
        RyOwned<RyString> text;
        ASSERT_TRUE(copied_field->ExportText(second->GetId(), text.out()));
        EXPECT_EQ(Utf8(text), "on the second card") << multi_format;
        RyStack *copied_sub = copy->GetFirstSubstack();
        ASSERT_NE(copied_sub, nullptr) << multi_format;
        EXPECT_EQ(Utf8(RyNameGetString(copied_sub->GetName())), "Sub");
        EXPECT_EQ(copied_sub->GetOwner(), copy);
        EXPECT_EQ(copy->GetNextSubstack(copied_sub), nullptr);

        // A stack cut short reads as nothing at all.
        for (size_t size = 12; size < bytes.size() / 2; size += 11)
            EXPECT_EQ(Read(bytes.substr(0, size), objects), 0u) << size;
    }
}

} // namespace
