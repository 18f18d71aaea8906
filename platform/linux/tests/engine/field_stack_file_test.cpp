// A stack file with fields and buttons, saved and loaded back at each format: the controls on
// their cards with their texts (beyond the native characters too), labels and menus, and a
// background field's text per card.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "controls/button/button.h"
#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/stack_file_format.h"
#include "objects/modes/variant_factories.h"
#include "objects/system/facade.h"
#include "objects/tests/stream_bytes.h"
#include "platform/linux/tests/engine/stack_file_support.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

// Builds small stacks in memory, saves them through RyDispatcher and checks what the loaded copies
// hold. The fixture registers the field, button and paragraph operations that saving and loading
// depend on, and its helpers put cards and fields into a stack with ids drawn from that stack. Two
// tests place a paragraph read from raw record bytes into a field, which gives it runs and
// attributes that plain text would not. The source stack is destroyed before its file is loaded,
// and a loaded stack is removed from the dispatcher before it is deleted.
RyOwned<RyString> Text16(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// The registrations and the dispatcher are global, so each test sets them up afresh and takes them
// down again; nothing registered or added to the font table carries over to the next test.
class FieldStackFileTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown(). The dispatcher is made after the
        // names and control kinds are in place.
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyParagraphRegisterOperations();
        RyFieldRegisterKind();
        RyButtonRegisterKind();
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        // The dispatcher goes while the control kinds and names are still registered. Registering
        // null afterwards takes each kind's entry back out.
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyControlKindRegister(kRyKindField, nullptr);
        RyControlKindRegister(kRyKindButton, nullptr);
        RyParagraphOperationsRegister(nullptr);
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    static std::string TextOf(RyControl *control, uint32_t part)
    {
        // EXPECT_NE only records the failure and goes on, so the check after it is what keeps a
        // null or a control of another type from being cast to a field. The "(none)" it returns
        // then fails the caller's comparison.
        EXPECT_NE(control, nullptr);
        if (control == nullptr || control->GetType() != kRyTypeField) return "(none)";
        RyOwned<RyString> text;
        EXPECT_TRUE(static_cast<RyField *>(control)->ExportText(part, text.out()));
        return Utf8(text);
    }

    // A stack of the name, id 1000, owned by the caller; cards and fields are added to it.
    static std::unique_ptr<RyStack> NewStack(const char *name)
    {
        RyStack *stack = nullptr;
        // When no stack is made the result holds null, which is why each test asserts on it before
        // using it.
        EXPECT_TRUE(RyModeCreateStack(stack));
        if (stack != nullptr)
        {
            stack->SetName(Name(name));
            stack->SetId(1000);
        }
        return std::unique_ptr<RyStack>(stack);
    }
    static RyCard *AddCard(RyStack &stack)
    {
        // The card takes its id from the stack before it is added. The stack is given the bare
        // pointer, and the tests never delete a card themselves.
        RyCard *card = new RyCard;
        card->SetId(stack.NextObjectId());
        stack.AddCard(card);
        return card;
    }
    static RyField *AddField(RyStack &stack, RyCard &card, const char *name)
    {
        auto *field = new RyField;
        field->SetId(stack.NextObjectId());
        field->SetName(Name(name));
        // The field has its id and name by the time it reaches the card, and the pointer returned
        // serves for filling it in, not for deleting it.
        card.AttachControl(field, nullptr);
        return field;
    }

    // Each test puts the version into its file names where it loops over formats, so one format's
    // file never stands in for another's.
    RyTemporaryFolder m_folder{"ry_field_stack"};
};

TEST_F(FieldStackFileTest, FieldsAndButtonsSaveAndLoadBackAtEveryFormat)
{
    for (uint32_t version : {2700u, 5500u, 7000u, 8100u})
    {
        std::unique_ptr<RyStack> owned = NewStack("Texts");
        ASSERT_NE(owned, nullptr);
        RyStack *stack = owned.get();
        RyCard *first = AddCard(*stack);
        RyCard *second = AddCard(*stack);

        RyField *notes = AddField(*stack, *first, "Notes");
        // The Cyrillic and Chinese letters have no native characters, and the text must come back
        // whole even from the 2700 format.
        ASSERT_TRUE(notes->SetText(first->GetId(), Text16(u"line one\nline \u0416\u4e2d two")));
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(Name("Go"));
        button->SetLabel(Text16(u"Go on \u00e9"));
        button->SetText(Text16(u"A\nB"));
        first->AttachControl(button, nullptr);
        auto *group = new RyGroup;
        group->SetId(stack->NextObjectId());
        // Clearing this flag makes the group a background one. It is then placed on the second
        // card too, so both cards show the same group and the same field inside it.
        group->SetFlag(false, kRyGroupFlagNotBackground);
        first->AttachControl(group, nullptr);
        ASSERT_NE(second->AddControlOnTop(group), nullptr);
        auto *back = new RyField;
        back->SetId(stack->NextObjectId());
        back->SetName(Name("Back"));
        group->AppendControl(back);
        // Text is set under a card's id. One field holds both texts, and a format that kept a
        // single text per field would fail one of the two checks after loading.
        ASSERT_TRUE(back->SetText(first->GetId(), Text16(u"on the first")));
        ASSERT_TRUE(back->SetText(second->GetId(), Text16(u"on the second")));

        std::string path = m_folder.PathOf(("texts" + std::to_string(version)).c_str());
        // Widens the path byte by byte, one UTF-16 unit for each, which is right for a path in
        // ASCII.
        RyOwned<RyString> file = Text16(std::u16string(path.begin(), path.end()));
        ASSERT_EQ(RyDispatcher->SaveStackFile(stack, file, version), kRyIOStatusNormal) << version;
        // With the source stack gone, what is checked below can only have come from the file.
        owned.reset();

        std::unique_ptr<RyStack> loaded(LoadStackFileAt(path));
        ASSERT_NE(loaded, nullptr) << version;
        RyCard *card = loaded->GetCards();
        RyCard *next = static_cast<RyCard *>(card->Next());
        // The list of cards is circular: a lone card would be its own next. The assertion
        // therefore shows that a second card was loaded.
        ASSERT_NE(next, card);
        EXPECT_EQ(TextOf(card->FindControlByName(Name("Notes"), kRyTypeField, 0), card->GetId()),
                  "line one\nline \u0416\u4e2d two")
            << version;
        // Looked up once, through the first card, and then asked for its text under each card's
        // id.
        RyControl *back_loaded = card->FindControlByName(Name("Back"), kRyTypeField, 0);
        EXPECT_EQ(TextOf(back_loaded, card->GetId()), "on the first") << version;
        EXPECT_EQ(TextOf(back_loaded, next->GetId()), "on the second") << version;
        RyControl *go = card->FindControlByName(Name("Go"), kRyTypeButton, 0);
        ASSERT_NE(go, nullptr);
        auto *go_button = static_cast<RyButton *>(go);
        EXPECT_EQ(Utf8(go_button->GetLabel()), "Go on \u00e9");
        EXPECT_EQ(Utf8(go_button->GetText()), "A\nB");
        // The loaded stack is still owned by the unique_ptr, so the dispatcher has to let go of it
        // before the end of the loop deletes it.
        RyDispatcher->RemoveStack(loaded.get());
    }
}

TEST_F(FieldStackFileTest, StyledParagraphsWriteBackTheSameFileAtEveryFormat)
{
    // "abc" as a decimal list at depth 3; "a" in the run's own Times bold 12 with a link, "bc"
    // in the field's font with metadata.
    const std::string record = BytesOfHex(R"(
        1a 0003 616263 0004 0002 0090
        0d 20200008 0000 0002 6c6e 00000000 00000002
        1b 000a 27008008 0000 0002 6d31 00000002 00000004)");
    for (uint32_t version : {2400u, 2700u, 5500u, 7000u, 8100u})
    {
        std::unique_ptr<RyStack> owned = NewStack("Styled");
        ASSERT_NE(owned, nullptr);
        RyStack *stack = owned.get();
        RyCard *card = AddCard(*stack);
        RyField *field = AddField(*stack, *card, "Styled");
        // Gives the field text for this card, so that there is card data whose paragraph can be
        // exchanged below.
        ASSERT_TRUE(field->SetText(card->GetId(), Text16(u"x")));
        RyLogicalFontTableReset();
        // The record names its font by a number in the logical font table. Emptying the table
        // first makes Times number 0, and the assertion holds it to that before the record is
        // read.
        ASSERT_EQ(RyLogicalFontTableFindOrAdd(Name("Times"), 1, 12, true, true), 0);
        auto paragraph = std::make_unique<RyParagraph>(field);
        {
            ReadHandle handle(record.substr(1) + "\x05");
            ASSERT_EQ(paragraph->Load(handle, 8100, true), kRyIOStatusNormal);
        }
        // The table has done its work once the paragraph is loaded; the save starts from an empty
        // one.
        RyLogicalFontTableReset();
        RyCardData *text = field->GetCardData();
        // The old paragraph is fetched before it is replaced, since SetParagraphs() leaves it to
        // the caller to delete. release() hands the new paragraph over, so exactly one side owns
        // each of them.
        RyDListNode *old = text->GetParagraphs(field);
        text->SetParagraphs(paragraph.release());
        delete old;

        std::string first = m_folder.PathOf(("styled" + std::to_string(version)).c_str());
        ASSERT_EQ(RyDispatcher->SaveStackFile(
                      stack, Text16(std::u16string(first.begin(), first.end())), version),
                  kRyIOStatusNormal)
            << version;
        owned.reset();
        std::unique_ptr<RyStack> loaded(LoadStackFileAt(first));
        ASSERT_NE(loaded, nullptr) << version;
        RyControl *control = loaded->GetCards()->FindControlByName(Name("Styled"), kRyTypeField, 0);
        ASSERT_NE(control, nullptr) << version;
        auto *styled = static_cast<RyParagraph *>(
            static_cast<RyField *>(control)->GetCardData()->GetParagraphs(control));
        EXPECT_EQ(Utf8(styled->GetText()), "abc") << version;
        // Paragraph attributes and metadata are kept from 5500 on. At 2700 the list is gone and
        // the metadata reads "", while the font, its style and the link still come back as at
        // 8100.
        EXPECT_EQ(styled->HasAttributes(), version >= 5500) << version;
        RyBlock *run = styled->GetBlocks();
        ASSERT_NE(run, nullptr) << version;
        EXPECT_EQ(Utf8(RyNameGetString(run->GetFontName())), "Times") << version;
        EXPECT_EQ(run->GetFontStyle(), 1) << version;
        EXPECT_EQ(Utf8(run->GetLinkText()), "ln") << version;
        EXPECT_EQ(Utf8(run->GetNext()->GetMetadata()), version >= 5500 ? "m1" : "") << version;

        // The first stack loaded is the engine's own, which is never saved over.
        RyDispatcher->RemoveStack(loaded.get());
        std::string again = m_folder.PathOf(("again" + std::to_string(version)).c_str());
        ASSERT_EQ(RyDispatcher->SaveStackFile(
                      loaded.get(), Text16(std::u16string(again.begin(), again.end())), version),
                  kRyIOStatusNormal)
            << version;
        // What an older format drops is already missing from the first file, so saving the loaded
        // stack at the same version must give equal bytes. Comparing them as hex makes a
        // difference readable in the failure message.
        EXPECT_EQ(HexOf(FileBytes(again)), HexOf(FileBytes(first))) << version;
    }
}

// A paragraph of 33,010 letters as an 8100 file holds it: a first run of 33,000 units in the
// field's font, longer than 16 bits of doubled units reach, and a run starting past them in
// Times bold 12.
std::string LongRunRecord()
{
    // Doubled, 33,000 units come to 66,000, beyond the 65,535 that 16 bits hold; the second run's
    // start is the same 66,000. The 10 letters after it bring the text to 33,010.
    return "\x0c" + BytesOfHex("80f2 0001") + std::string(33010, 'a') +
           BytesOfHex("0d 27000008 0000 00000000 000101d0") +
           BytesOfHex("0d 20000008 0000 000101d0 00000014");
}

TEST_F(FieldStackFileTest, LongRunsNeedTheLongRunFormatAndAnOlderOneFailsWhole)
{
    std::unique_ptr<RyStack> owned = NewStack("Long");
    ASSERT_NE(owned, nullptr);
    RyStack *stack = owned.get();
    RyCard *card = AddCard(*stack);
    RyField *field = AddField(*stack, *card, "Long");
    ASSERT_TRUE(field->SetText(card->GetId(), Text16(u"x")));
    // The baseline before the paragraph is exchanged, so the rise to 8100 further down can come
    // only from the long runs.
    EXPECT_EQ(stack->GetMinimumStackFileVersion(), 2400u) << "short text fits every format";
    RyLogicalFontTableReset();
    ASSERT_EQ(RyLogicalFontTableFindOrAdd(Name("Times"), 1, 12, true, true), 0);
    auto paragraph = std::make_unique<RyParagraph>(field);
    {
        ReadHandle handle(LongRunRecord().substr(1) + "\x05");
        ASSERT_EQ(paragraph->Load(handle, 8100, false), kRyIOStatusNormal);
    }
    RyLogicalFontTableReset();
    RyCardData *text = field->GetCardData();
    RyDListNode *old = text->GetParagraphs(field);
    text->SetParagraphs(paragraph.release());
    delete old;

    EXPECT_EQ(stack->GetMinimumStackFileVersion(), 8100u);
    // A request of -1 leaves the choice to the stack's content, which needs 8100 here; asking for
    // 8100 outright gives the same.
    for (int32_t requested : {-1, 8100})
        EXPECT_EQ(RyDispatch::ChooseSaveVersion(stack, requested), 8100u) << requested;

    std::string path = m_folder.PathOf("long");
    RyOwned<RyString> file = Text16(std::u16string(path.begin(), path.end()));
    ASSERT_EQ(RyDispatcher->SaveStack(stack, file, -1), kRyIOStatusNormal);
    // Kept whole, both for the version in its first 8 bytes and to compare with the file after the
    // failing save.
    std::string saved = FileBytes(path);
    EXPECT_EQ(saved.substr(0, 8), "VURA8100");

    // An older format cannot hold the runs: the save fails with a message and leaves the file
    // as it was.
    EXPECT_EQ(RyDispatcher->SaveStack(stack, file, 7000), kRyIOStatusError);
    EXPECT_TRUE(RyStackFileHasResult());
    EXPECT_EQ(FileBytes(path), saved);
    // The source stack had to outlive the failing save; it goes only now, ahead of the load.
    owned.reset();

    std::unique_ptr<RyStack> loaded(LoadStackFileAt(path));
    ASSERT_NE(loaded, nullptr);
    RyControl *control = loaded->GetCards()->FindControlByName(Name("Long"), kRyTypeField, 0);
    ASSERT_NE(control, nullptr);
    auto *styled = static_cast<RyParagraph *>(
        static_cast<RyField *>(control)->GetCardData()->GetParagraphs(control));
    // The length and both run ranges are checked because a length cut to 16 bits would show in
    // them: 66,000 would come back as 464, or 232 units.
    EXPECT_EQ(RyStringGetLength(styled->GetText()), 33010u);
    RyBlock *first = styled->GetBlocks();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetStart(), 0u);
    EXPECT_EQ(first->GetLength(), 33000u);
    RyBlock *second = first->GetNext();
    EXPECT_EQ(second->GetStart(), 33000u);
    EXPECT_EQ(second->GetLength(), 10u);
    // The run past the 16-bit reach must also keep its own font, so its attributes are shown to
    // stay with the right range.
    EXPECT_EQ(Utf8(RyNameGetString(second->GetFontName())), "Times");
    EXPECT_EQ(second->GetFontStyle(), 1);
    RyDispatcher->RemoveStack(loaded.get());
}

} // namespace
