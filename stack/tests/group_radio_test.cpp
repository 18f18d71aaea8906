// The hilited button of a group per card, by number, id and name; the radio behaviour that
// keeps one radio button of a group hilited; the cards that hold a group.
#include <map>
#include <string>

#include "stack/control/button_control.h"
#include "stack/tests/group_test_support.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Property numbers handed as they are to Read, Write, ReadOn and WriteOn, so each has to match the
// number under which the group answers that property.
enum : uint32_t
{
    kCardIds = 336,
    kCardNames = 337,
    kRadioBehavior = 391,
    kHilitedButton = 392,
    kHilitedButtonId = 393,
    kHilitedButtonName = 394,
};

// A button that keeps one hilite per card id, part 0 meaning the current card.
class TestButton : public RyButtonControl
{
  public:
    // The old style bits are cleared before the new ones go in, so two styles never mix; the other
    // flags stay as the base class set them.
    explicit TestButton(uint32_t style) { SetFlags((GetFlags() & ~kRyButtonStyleMask) | style); }
    // Keyed by what Key() returns; a card without an entry counts as unhilited.
    std::map<uint32_t, bool> hilites;

    RyStringRef GetText() const override { return kRyEmptyString; }
    void SetText(RyStringRef) override {}
    bool GetHiliteForCard(uint32_t part) const override
    {
        // Uses find rather than operator[], so asking about a card never adds an entry for it.
        auto found = hilites.find(Key(part));
        return found != hilites.end() && found->second;
    }
    bool SetHiliteForCard(uint32_t part, bool hilite) override
    {
        hilites[Key(part)] = hilite;
        return true;
    }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}

  private:
    // Part 0 and the current card's own id reach the same entry, so a hilite set with 0 can be
    // read back by id. Part 0 needs the button to be in a group that is on a card, since the stack
    // is dereferenced unchecked.
    uint32_t Key(uint32_t part) const
    {
        RyStack *stack = const_cast<TestButton *>(this)->GetControlStack();
        return part != 0 ? part : stack->GetCurrentCard()->GetId();
    }
};

class GroupRadioTest : public PropertyFixture
{
  protected:
    RyGroup *group = nullptr;

    void SetUp() override
    {
        PropertyFixture::SetUp();
        group = new RyGroup;
        group->SetId(stack->NextObjectId());
        card->AttachControl(group, nullptr);
    }
    TestButton *AddButton(const char *name, uint32_t style = kRyButtonStyleRadio)
    {
        auto *button = new TestButton(style);
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName(name));
        // Buttons stand 40 apart and are 30 wide, at x 10, 50, 90 and so on, so no point lies in
        // two of them.
        button->SetRect({int16_t(10 + 40 * group_count++), 10, 30, 20});
        group->AppendControl(button);
        return button;
    }
    TestControl *AddField()
    {
        auto *field = new TestControl(kRyTypeField);
        field->SetId(stack->NextObjectId());
        group->AppendControl(field);
        return field;
    }
    // The property as a script reads it of the group on a given card.
    std::string ReadOn(uint32_t part, uint32_t property)
    {
        // Cleared first so that a status left by an earlier call does not carry over into this
        // one.
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        // A failed read gets a text of its own, because an empty string is a valid answer, as for
        // the name when no button is hilited.
        if (!group->GetProperty(context, part, property, nullptr, false, value)) return "(failed)";
        RyExecValue text = RyExecValueEmpty();
        context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
        // Copied into a std::string before the release below gives up the converted value.
        std::string utf8 = Text(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return utf8;
    }
    bool WriteOn(uint32_t part, uint32_t property, const char *text)
    {
        context.SetStatus(kRyExecStatusNormal);
        // Kept in a local because value is built from its bare pointer and has to stay usable
        // until SetProperty returns.
        RyOwned<RyString> string = MakeString(text);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeStringRef;
        return group->SetProperty(context, part, property, nullptr, false, value);
    }
    // One digit per button in the order passed, not the group's order: "01" means only the second
    // one listed is hilited.
    static std::string Hilites(const std::initializer_list<TestButton *> &buttons,
                               uint32_t part = 0)
    {
        std::string shown;
        for (TestButton *button : buttons)
            shown += button->GetHiliteForCard(part) ? '1' : '0';
        return shown;
    }

  private:
    int group_count = 0;
};

TEST_F(GroupRadioTest, TheHilitedButtonCountsOnlyButtons)
{
    // The field comes first in the group, so the expected "2" for the second button would be "3"
    // if every control were counted.
    AddField();
    TestButton *first = AddButton("first");
    TestButton *second = AddButton("second");
    // Set on the button directly, so the group has to find it by asking its buttons.
    ASSERT_TRUE(second->SetHiliteForCard(0, true));
    EXPECT_EQ(Read(*group, kHilitedButton), "2");
    EXPECT_EQ(Read(*group, kHilitedButtonId), std::to_string(second->GetId()));
    EXPECT_EQ(Read(*group, kHilitedButtonName), "second");

    EXPECT_TRUE(Write(*group, kHilitedButton, "1"));
    EXPECT_EQ(Hilites({first, second}), "10");
    // Zero stands for no button, and reads back as 0 for number and id and as an empty name.
    EXPECT_TRUE(Write(*group, kHilitedButton, "0"));
    EXPECT_EQ(Hilites({first, second}), "00");
    EXPECT_EQ(Read(*group, kHilitedButton), "0");
    EXPECT_EQ(Read(*group, kHilitedButtonId), "0");
    EXPECT_EQ(Read(*group, kHilitedButtonName), "");

    EXPECT_TRUE(Write(*group, kHilitedButtonId, std::to_string(second->GetId()).c_str()));
    EXPECT_EQ(Hilites({first, second}), "01");
    // The capitals show that the name is matched without regard to case; the hilite has to move
    // back from the second button.
    EXPECT_TRUE(Write(*group, kHilitedButtonName, "FIRST"));
    EXPECT_EQ(Hilites({first, second}), "10");
    // A name nothing has ever used unhilites every button.
    EXPECT_TRUE(Write(*group, kHilitedButtonName, "never-used-anywhere-qq"));
    EXPECT_EQ(Hilites({first, second}), "00");
}

TEST_F(GroupRadioTest, HilitesAreKeptPerCard)
{
    TestButton *first = AddButton("first");
    TestButton *second = AddButton("second");
    // This test makes no card with the second id; it serves only as a key for the hilites.
    uint32_t here = card->GetId(), other = here + 100;
    EXPECT_TRUE(WriteOn(other, kHilitedButton, "2"));
    EXPECT_EQ(Hilites({first, second}, other), "01");
    EXPECT_EQ(Hilites({first, second}, here), "00");
    EXPECT_EQ(ReadOn(other, kHilitedButton), "2");
    EXPECT_EQ(ReadOn(here, kHilitedButton), "0");
}

TEST_F(GroupRadioTest, ARadioButtonUnhilitesTheOtherRadioButtons)
{
    TestButton *first = AddButton("first");
    // A hilited check box among the radio buttons, to show that it is left out of the group's
    // radio behaviour.
    TestButton *box = AddButton("box", kRyButtonStyleCheckbox);
    TestButton *second = AddButton("second");
    TestButton *third = AddButton("third");
    for (TestButton *button : {first, box, third})
        ASSERT_TRUE(button->SetHiliteForCard(0, true));

    // A button neither hilited nor pressed changes nothing.
    group->UpdateRadioHilites(0, second);
    EXPECT_EQ(Hilites({first, box, second, third}), "1101");
    // Pressed with the mouse inside it, it counts as hilited.
    second->SetState(true, kRyControlStatePressed);
    (void)group->MouseMove(int16_t(second->GetRect().x + 2), int16_t(second->GetRect().y + 2));
    group->UpdateRadioHilites(0, second);
    // From "1101", first and third lose their hilite and the check box keeps its own. The pressed
    // button still shows 0, as the update stores no hilite for it.
    EXPECT_EQ(Hilites({first, box, second, third}), "0100");

    // Without the radio behaviour, or for a check box, nothing changes.
    ASSERT_TRUE(first->SetHiliteForCard(0, true));
    group->UpdateRadioHilites(0, box);
    EXPECT_EQ(Hilites({first, box, second, third}), "1100");
    EXPECT_TRUE(Write(*group, kRadioBehavior, "false"));
    EXPECT_EQ(Read(*group, kRadioBehavior), "false");
    group->UpdateRadioHilites(0, first);
    EXPECT_EQ(Hilites({first, box, second, third}), "1100");
}

TEST_F(GroupRadioTest, TheCardsThatHoldTheGroup)
{
    group->SetFlag(true, kRyGroupFlagSharedBehavior);
    card->SetName(MakeName("one"));
    // Lies between the two cards that hold the group and never gets it, so a list of all the
    // stack's cards would fail the checks below.
    RyCard *skipped = new RyCard;
    skipped->SetId(stack->NextObjectId());
    stack->AddCard(skipped);
    RyCard *other = new RyCard;
    other->SetId(stack->NextObjectId());
    other->SetName(MakeName("three"));
    stack->AddCard(other);
    ASSERT_NE(other->AddControlOnTop(group), nullptr);

    // One line per card in stack order, with no line break after the last.
    EXPECT_EQ(Read(*group, kCardIds),
              std::to_string(card->GetId()) + "\n" + std::to_string(other->GetId()));
    EXPECT_EQ(Read(*group, kCardNames), "one\nthree");
    // The list of cards can be read but not set.
    EXPECT_FALSE(Write(*group, kCardIds, "1"));
}

} // namespace
