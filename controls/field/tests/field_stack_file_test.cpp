// A stack file with fields and buttons, saved and loaded back at each format: the controls on
// their cards with their texts (beyond the native characters too), labels and menus, and a
// background field's text per card.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "installer/mode_stacks.h"
#include "objects/dispatch.h"
#include "objects/logical_font_table.h"
#include "objects/predefined_names.h"
#include "objects/system_facade.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card.h"
#include "stack/card_data.h"
#include "stack/control_kinds.h"
#include "stack/group.h"
#include "stack/stack.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

// Makes a string from UTF-16 units. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value.
RyOwned<RyString> Text16(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

RyOwned<RyName> Name(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
    return name;
}

// Sets up by hand the parts of the program that loading a stack file relies on: the predefined
// names, the paragraph operations, the field and button kinds and the global dispatcher.
class FieldStackFileTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        // The names come before the registrations and the dispatcher, and TearDown finalizes them
        // after both are gone.
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyParagraphRegisterOperations();
        RyFieldRegisterKind();
        RyButtonRegisterKind();
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        // Undoes SetUp from the end backwards. The global pointer is cleared and the kinds and
        // operations are registered as null, so nothing set here reaches the next test.
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyControlKindRegister(kRyKindField, nullptr);
        RyControlKindRegister(kRyKindButton, nullptr);
        RyParagraphOperationsRegister(nullptr);
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // Opens the file and loads it through the dispatcher; the caller owns the stack that comes
    // back. Each byte of the path becomes one unit, which holds for ASCII paths. A null result
    // means the file did not open or no stack was read.
    RyStack *Load(const std::string &path)
    {
        RyOwned<RyString> name = Text16(std::u16string(path.begin(), path.end()));
        RyIOHandle *handle = RySystemOpenFile(name, kRySystemOpenRead, false, false, 0);
        EXPECT_NE(handle, nullptr);
        if (handle == nullptr) return nullptr;
        RyStack *stack = nullptr;
        EXPECT_EQ(RyDispatcher->LoadStackFile(name, name, handle, stack), kRyIOStatusNormal);
        // Reached when the load fails too, since the check above does not return, so the handle is
        // closed either way.
        RyIOHandleClose(handle);
        return stack;
    }
    // The text a field holds for one card, part being the card's id. The type is checked before
    // the cast; a missing control or one of another kind gives "(none)", which fails the caller's
    // comparison.
    static std::string TextOf(RyControl *control, uint32_t part)
    {
        EXPECT_NE(control, nullptr);
        if (control == nullptr || control->GetType() != kRyTypeField) return "(none)";
        RyOwned<RyString> text;
        EXPECT_TRUE(static_cast<RyField *>(control)->ExportText(part, text.out()));
        return Utf8(text);
    }

    RyTemporaryFolder m_folder{"ry_field_stack"};
};

TEST_F(FieldStackFileTest, FieldsAndButtonsSaveAndLoadBackAtEveryFormat)
{
    // Each format gets a stack built from nothing and a file of its own, so no pass depends on the
    // one before.
    for (uint32_t version : {2700u, 5500u, 7000u, 8100u})
    {
        RyStack *stack = nullptr;
        ASSERT_TRUE(RyModeCreateStack(stack));
        stack->SetName(Name("Texts"));
        stack->SetId(1000);
        std::unique_ptr<RyStack> owned(stack);
        RyCard *first = new RyCard;
        // Cards get their ids before any text is set, as the ids are what the texts are stored
        // under.
        first->SetId(stack->NextObjectId());
        stack->AddCard(first);
        RyCard *second = new RyCard;
        second->SetId(stack->NextObjectId());
        stack->AddCard(second);

        auto *notes = new RyField;
        notes->SetId(stack->NextObjectId());
        notes->SetName(Name("Notes"));
        first->AttachControl(notes, nullptr);
        // Holds a Cyrillic and a Chinese letter, which must survive in the oldest format as well
        // as in the newest.
        ASSERT_TRUE(notes->SetText(first->GetId(), Text16(u"line one\nline \u0416\u4e2d two")));
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(Name("Go"));
        button->SetLabel(Text16(u"Go on \u00e9"));
        button->SetText(Text16(u"A\nB"));
        first->AttachControl(button, nullptr);
        auto *group = new RyGroup;
        group->SetId(stack->NextObjectId());
        // With the flag off the group is a background, which lets the same group be placed on the
        // second card below.
        group->SetFlag(false, kRyGroupFlagNotBackground);
        first->AttachControl(group, nullptr);
        ASSERT_NE(second->AddControlOnTop(group), nullptr);
        auto *back = new RyField;
        back->SetId(stack->NextObjectId());
        back->SetName(Name("Back"));
        group->AppendControl(back);
        // One field, two texts: each is kept under the id of the card it is shown on.
        ASSERT_TRUE(back->SetText(first->GetId(), Text16(u"on the first")));
        ASSERT_TRUE(back->SetText(second->GetId(), Text16(u"on the second")));

        std::string path = m_folder.PathOf(("texts" + std::to_string(version)).c_str());
        RyOwned<RyString> file = Text16(std::u16string(path.begin(), path.end()));
        ASSERT_EQ(RyDispatcher->SaveStackFile(stack, file, version), kRyIOStatusNormal) << version;
        // The original is destroyed before the file is read, so what is checked below can have
        // come from nowhere but the file.
        owned.reset();

        std::unique_ptr<RyStack> loaded(Load(path));
        ASSERT_NE(loaded, nullptr) << version;
        RyCard *card = loaded->GetCards();
        RyCard *next = static_cast<RyCard *>(card->Next());
        // The two cards must differ, or both background texts would be asked for under one id.
        ASSERT_NE(next, card);
        EXPECT_EQ(TextOf(card->FindControlByName(Name("Notes"), kRyTypeField, 0), card->GetId()),
                  "line one\nline \u0416\u4e2d two")
            << version;
        // Found from the first card, yet the second card's text is read from it too, since the
        // field is shared and just the id changes.
        RyControl *back_loaded = card->FindControlByName(Name("Back"), kRyTypeField, 0);
        EXPECT_EQ(TextOf(back_loaded, card->GetId()), "on the first") << version;
        EXPECT_EQ(TextOf(back_loaded, next->GetId()), "on the second") << version;
        RyControl *go = card->FindControlByName(Name("Go"), kRyTypeButton, 0);
        ASSERT_NE(go, nullptr);
        auto *go_button = static_cast<RyButton *>(go);
        EXPECT_EQ(Utf8(go_button->GetLabel()), "Go on \u00e9");
        EXPECT_EQ(Utf8(go_button->GetText()), "A\nB");
        // Takes the stack out of the dispatcher before the unique_ptr deletes it at the end of the
        // pass.
        RyDispatcher->RemoveStack(loaded.get());
    }
}

} // namespace
