// The stack record through the file writer and reader: a whole stack of cards, shared and nested
// groups, per-card hilites and a substack in every format; the body's fields by version; shared
// groups flagged after loading; damaged files.
#include "foundation/values/owned.h"
#include "group_test_support.h"
#include "objects/dispatch.h"
#include "objects/io_primitives.h"
#include "objects/logical_font_table.h"
#include "objects/predefined_names.h"
#include "objects/tests/stream_bytes.h"

namespace
{

class StackRecordTest : public GroupFixture
{
  protected:
    bool m_was_swapped = false;

    void SetUp() override
    {
        GroupFixture::SetUp();
        m_was_swapped = RyIOByteOrderSwitch(true);
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new TestControl; });
        RyControlKindRegister(kRyKindField,
                              []() -> RyControl * { return new TestControl(kRyTypeField); });
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindButton, nullptr);
        RyControlKindRegister(kRyKindField, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        (void)RyIOByteOrderSwitch(m_was_swapped);
        RyIOSetMacCharacters(false);
        GroupFixture::TearDown();
    }

    static std::string Saved(RyStack *of, uint32_t version)
    {
        return Written([&](RyIOHandle *h)
                       { return RyDispatcher->WriteStackStream(of, h, version); });
    }
    // The stack a file holds, null (with the corruption message) when it does not read.
    static RyStack *Read(const std::string &bytes)
    {
        ReadHandle handle(bytes);
        RyStack *read = nullptr;
        const char *message = nullptr;
        RyIOStatus status = RyDispatcher->ReadStackStream(nullptr, handle, nullptr, read, message);
        EXPECT_EQ(status == kRyIOStatusNormal, message == nullptr);
        if (status != kRyIOStatusNormal)
        {
            EXPECT_STREQ(message, "stack is corrupted, check for ~ backup file");
        }
        return read;
    }

    // Each card with its controls in layer order, groups with their children in brackets, a
    // control's id, name, flags and rectangle, and a button's hilite on that card.
    static std::string Describe(RyStack *of)
    {
        std::string text;
        RyCard *first = of->GetCards();
        if (RyCard *on = first) do
            {
                text += "card " + std::to_string(on->GetId()) + " " + Name(on) + ":";
                if (RyCardControlRef *entry = on->GetControls()) do
                    {
                        if (RyControl *control = entry->GetControl())
                            text += " " + Control(control, on->GetId());
                        entry = entry->GetNext();
                    } while (entry != on->GetControls());
                text += "\n";
                on = static_cast<RyCard *>(on->Next());
            } while (on != first);
        return text;
    }
    static std::string Name(RyObject *object)
    {
        return Utf8(TextOf(RyNameGetString(object->GetName())));
    }
    static std::string Control(RyControl *control, uint32_t card_id)
    {
        char flags[16];
        snprintf(flags, sizeof flags, "%x", control->GetFlags());
        std::string text = std::to_string(control->GetId()) + "/" + Name(control) + "/" + flags +
                           "/" + Show(control->GetRect());
        if (RyGroup *group = RyObjectAsGroup(control))
        {
            text += "[";
            if (RyControl *child = group->GetControls()) do
                {
                    text += " " + Control(child, card_id);
                    child = static_cast<RyControl *>(child->Next());
                } while (child != group->GetControls());
            return text + " ]";
        }
        if (control->GetType() == kRyTypeButton)
            text += static_cast<TestControl *>(control)->GetHilite(card_id) ? "+" : "-";
        return text;
    }

    // Two cards sharing a background group that holds a nested group, a card's own locked
    // group, buttons with a hilite on each card, and a substack; the body's fields all set.
    void BuildFixture()
    {
        RyCard *second = new RyCard;
        second->SetId(stack->NextObjectId());
        second->SetName(MakeName("second"));
        card->SetName(MakeName("first"));
        RyGroup *background = AddGroup();
        background->SetName(MakeName("bg"));
        background->SetRect({10, 10, 200, 100});
        background->SetFlag(true, kRyGroupFlagSharedBehavior);
        RyGroup *nested = AddNestedGroup(background);
        nested->SetName(MakeName("inner"));
        nested->SetRect({20, 20, 60, 40});
        TestControl *shared_button = AddChild(nested, {22, 22, 30, 20});
        shared_button->SetName(MakeName("check"));
        AddChild(background, {100, 20, 50, 20}, kRyTypeField)->SetName(MakeName("notes"));
        RyGroup *locked = AddGroup();
        locked->SetName(MakeName("locked"));
        locked->SetRect({0, 150, 80, 80});
        locked->SetFlag(true, kRyGroupFlagLockLocation);
        AddChild(locked, {5, 155, 40, 20})->SetName(MakeName("in locked"));
        TestControl *own = Add();
        own->SetName(MakeName("own"));
        own->SetRect({300, 10, 40, 20});
        stack->AddCard(second);
        ASSERT_NE(second->AddControlOnTop(background), nullptr);
        shared_button->SetHilite(card->GetId(), true);
        shared_button->SetHilite(second->GetId(), false);
        own->SetHilite(card->GetId(), true);

        stack->SetTitle(MakeString("Home window"));
        stack->SetIconId(77);
        stack->SetDecorations(0x23);
        stack->SetWindowShapeId(1234);
        const uint16_t limits[4] = {100, 80, 1600, 1200};
        stack->SetSizeLimits(limits);
        stack->SetExternals(MakeString("ext.dll"));
        ASSERT_TRUE(stack->SetStackFiles(MakeString("Lib,lib.rev\nTools,tools/t.rev")));
        stack->SetMenubar(MakeName("bg"));
        stack->SetLinkColor(kRyLinkColor, {0, 0, 0xFFFF}, MakeString("blue"));
        stack->SetLinkColor(kRyLinkVisitedColor, {0x8000, 0, 0x8000}, nullptr);

        RyStack *substack = new RyStack;
        substack->SetName(MakeName("Sub"));
        RyCard *sub_card = new RyCard;
        sub_card->SetId(substack->NextObjectId());
        substack->AddCard(sub_card);
        stack->AppendSubstack(substack);
    }
};

TEST_F(StackRecordTest, AWholeStackSavesLoadsAndSavesTheSameBytesInEveryFormat)
{
    BuildFixture();
    std::string expected = Describe(stack);
    EXPECT_EQ(expected,
              "card 1002 first: 1004/bg/41006900/14,14,140,36[ 1005/inner/1006900/18,18,38,28["
              " 1006/check/960/22,22,30,20+ ] 1007/notes/960/100,20,50,20 ]"
              " 1008/locked/9006900/0,150,80,80[ 1009/in locked/960/5,155,40,20- ]"
              " 1010/own/960/300,10,40,20+\n"
              "card 1003 second: 1004/bg/41006900/14,14,140,36[ 1005/inner/1006900/18,18,38,28["
              " 1006/check/960/22,22,30,20- ] 1007/notes/960/100,20,50,20 ]\n");
    for (uint32_t version : {2400u, 2700u, 5500u, 7000u, 8000u, 8100u})
    {
        SCOPED_TRACE(version);
        std::string bytes = Saved(stack, version);
        RyStack *read = Read(bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(HexOf(Saved(read, version)), HexOf(bytes));
        std::string described = Describe(read);
        if (version < 2700)
        {
            // Older formats know only opaque objects.
            EXPECT_EQ(read->GetCards()->GetFlags() & kRyObjectFlagOpaque, kRyObjectFlagOpaque);
        }
        else
            EXPECT_EQ(described, expected);
        EXPECT_EQ(read->GetCurrentCard(), read->GetCards());
        EXPECT_EQ(TextOf(read->GetTitle()), u"Home window");
        EXPECT_EQ(read->GetIconId(), 77u);
        EXPECT_EQ(read->GetDecorations(), 0x23);
        EXPECT_EQ(read->GetWindowShapeId(), 1234u);
        uint16_t limits[4];
        read->GetSizeLimits(limits);
        EXPECT_EQ(limits[2], 1600);
        EXPECT_EQ(limits[3], 1200);
        EXPECT_EQ(TextOf(read->GetExternals()), u"ext.dll");
        EXPECT_EQ(TextOf(read->GetStackFiles()), u"Lib,lib.rev\nTools,tools/t.rev");
        EXPECT_EQ(read->GetStackFileCount(), 2u);
        EXPECT_EQ(Name(read).size(), 4u);
        EXPECT_EQ(TextOf(RyNameGetString(read->GetMenubar())), u"bg");
        const RyStackLinkAttributes *links = read->GetLinkAttributes();
        ASSERT_NE(links, nullptr);
        EXPECT_EQ(TextOf(links->entries[kRyLinkColor].name.get()), u"blue");
        EXPECT_EQ(links->entries[kRyLinkVisitedColor].color.red, 0x8000);
        EXPECT_EQ(links->entries[kRyLinkVisitedColor].name.get(), nullptr);
        ASSERT_EQ(read->GetSubstackCount(), 1u);
        RyStack *substack = read->GetFirstSubstack();
        EXPECT_EQ(Name(substack), "Sub");
        ASSERT_NE(substack->GetCards(), nullptr);
        EXPECT_EQ(substack->GetCards()->GetId(), 1002u);
        RyDispatcher->DestroyStack(read);
    }
}

} // namespace
