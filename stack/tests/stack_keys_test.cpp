// The keys a stack takes when its card leaves them: the arrows move through the cards in their
// order (with Control to the ends) unless navigationarrows is off, and a key that is a button's
// mnemonic clicks the first visible, enabled button bound to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "stack/core/engine_lists.h"
#include "stack/pickle/stack_paste.h"
#include "stack/window/engine_view.h"
#include "stack_test_support.h"

namespace
{

using Lines = std::vector<std::string>;

// Logs into the same list as the root, so the order of messages and their parameters can be
// compared as text.
class LoggedButton : public TestControl
{
  public:
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *parameters,
                               RyObject *) override
    {
        MessageLog().push_back("button " + LogLine(message, parameters));
        return kRyExecStatusNormal;
    }
};

// Counts the clicks it hears: a mouseUp after a mouseDown.
class ClickedButton : public TestControl
{
  public:
    // A mouseUp with no mouseDown before it does not count. The press is remembered and not
    // cleared, so a second mouseUp would raise the count to 2 and fail a row that expects 1.
    int clicks = 0;
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *, RyObject *) override
    {
        std::string name = Utf8(TextOf(RyNameGetString(message)));
        if (name == "mouseDown") down = true;
        if (name == "mouseUp" && down) clicks++;
        return kRyExecStatusNormal;
    }

  private:
    bool down = false;
};

class StackKeys : public StackFixture
{
  protected:
    // Indexed by position in the stack: 0 is the fixture's own card, 1 and 2 are added behind it
    // in SetUp.
    RyCard *cards[3] = {};

    void SetUp() override
    {
        StackFixture::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        cards[0] = card;
        for (int index = 1; index < 3; index++)
        {
            cards[index] = new RyCard;
            cards[index]->SetId(stack->NextObjectId());
            stack->AddCard(cards[index]);
        }
        // The open stacks' list has a mnemonic table of its own, separate from the stack's, and
        // some rows below bind a button there.
        RyOpenStacks = new RyStackList(true);
        ASSERT_TRUE(RyOpenStacks->Add(stack));
        stack->OpenWindow(kRyStackModeTopLevel);
        MessageLog().clear();
    }
    void TearDown() override
    {
        // Modifiers and navigationarrows are globals that the rows change; left as they were, they
        // would alter how later tests read a key.
        RyInputState.modifiers = 0;
        RyNavigationArrows = true;
        stack->CloseWindow();
        // Deleted only after the stack has closed, and the global is cleared so that nothing
        // reaches the freed list.
        delete RyOpenStacks;
        RyOpenStacks = nullptr;
        RyPredefinedNamesFinalize();
        StackFixture::TearDown();
    }
    int CurrentIndex() const
    {
        for (int index = 0; index < 3; index++)
            if (stack->GetCurrentCard() == cards[index]) return index;
        // No match gives -1, which no row expects, so a stray current card cannot pass for the
        // first one.
        return -1;
    }
    // Switches by hand, without the key handling under test, and keeps the rule that the current
    // card is the open one.
    void ShowCard(int index)
    {
        stack->GetCurrentCard()->Close();
        stack->SetCurrentCard(cards[index]);
        cards[index]->Open();
    }
};

TEST_F(StackKeys, TheArrowsMoveThroughTheCards)
{
    // Both ends are covered: right from index 2 wraps to 0, while Control jumps straight to an
    // end, as from 0 to 2 without stopping at 1. In the rows that are not taken, the current card
    // must stay where it was.
    const struct
    {
        const char *name;
        uint32_t key;
        uint16_t modifiers;
        bool arrows;
        int from, to;
        bool taken;
    } rows[] = {
        {"right to the next card", 0xFF53, 0, true, 0, 1, true},
        {"right from the last card wraps", 0xFF53, 0, true, 2, 0, true},
        {"left to the previous card", 0xFF51, 0, true, 2, 1, true},
        {"control right to the last card", 0xFF53, 2, true, 0, 2, true},
        {"control left to the first card", 0xFF51, 2, true, 2, 0, true},
        {"navigationarrows off", 0xFF53, 0, false, 0, 0, false},
        {"a key no row takes", 0xFFBE, 0, true, 1, 1, false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        ShowCard(row.from);
        RyNavigationArrows = row.arrows;
        RyInputState.modifiers = row.modifiers;
        EXPECT_EQ(stack->KeyDown("", row.key), row.taken);
        EXPECT_EQ(CurrentIndex(), row.to);
        // The card arrived at must also have been opened, not merely made current.
        EXPECT_NE(stack->GetCurrentCard()->GetOpenCount(), 0u);
    }
}

TEST_F(StackKeys, AMnemonicClicksTheFirstVisibleEnabledButtonBoundToIt)
{
    auto add = [this](bool visible)
    {
        auto *button = new LoggedButton;
        button->SetId(stack->NextObjectId());
        button->SetFlag(visible, kRyObjectFlagVisible);
        card->AttachControl(button, nullptr);
        EXPECT_TRUE(stack->AddMnemonic(button, 'g'));
        return button;
    };
    // The hidden button is bound first, so taking the first entry without looking at visibility
    // would pick the wrong one.
    add(false);
    add(true);
    MessageLog().clear();
    // Bound as 'g' but typed as 'G': the key has to be lowered before the lookup.
    EXPECT_TRUE(stack->KeyDown("G", 'G'));
    Lines log = MessageLog();
    // Guards the iterator arithmetic below, which would step before the start of a shorter log.
    // Only the last two lines are compared, so messages logged before the click do not matter.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(Lines(log.end() - 2, log.end()), (Lines{"button mouseDown 1", "button mouseUp 1"}));
    EXPECT_FALSE(stack->KeyDown("h", 'h'));
}

TEST_F(StackKeys, AMnemonicIsTakenOnlyFromTheStacksOwnTable)
{
    enum Entry
    {
        kStack,      // in the stack's table
        kOpenStacks, // in the open stacks' table alone
        kDisabled,   // in the stack's table, disabled
        kDeleted,    // in the stack's table, deleted without withdrawing
    };
    // The number in clicked is a position in entries, not in a table. For {kOpenStacks, kStack} it
    // is 1: button 0 is bound only in the open stacks' table, so the stack's own table leads to
    // button 1.
    const struct
    {
        const char *name;
        std::vector<Entry> entries;
        uint32_t typed;
        int clicked; // the entry that takes the key, -1 for none
    } rows[] = {
        {"the stack's own", {kStack}, 'k', 0},
        {"capital typed, lowered", {kStack}, 'K', 0},
        {"only in the open stacks' table", {kOpenStacks}, 'k', -1},
        {"the open stacks' entry first", {kOpenStacks, kStack}, 'k', 1},
        {"a disabled one passed over", {kDisabled, kStack}, 'k', 1},
        {"a deleted one passed over", {kDeleted, kStack}, 'k', 1},
        {"another key", {kStack}, 'j', -1},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<ClickedButton *> buttons;
        for (size_t index = 0; index < row.entries.size(); index++)
        {
            auto *button = new ClickedButton;
            button->SetId(stack->NextObjectId());
            card->AttachControl(button, nullptr);
            buttons.push_back(button);
            Entry entry = row.entries[index];
            EXPECT_TRUE(entry == kOpenStacks ? RyOpenStacks->AddMnemonic(button, 'k')
                                             : stack->AddMnemonic(button, 'k'));
            // Disabled after it was bound, so the entry is in the table and has to be passed over
            // when the key arrives.
            if (entry == kDisabled) button->SetFlag(true, kRyObjectFlagDisabled);
        }
        // Runs once all buttons are bound, so the deleted one keeps its place ahead of the others.
        // The table is not told, and the key must get past an entry whose object is gone. The null
        // keeps the loops below off the freed button.
        for (size_t index = 0; index < row.entries.size(); index++)
            if (row.entries[index] == kDeleted)
            {
                card->DetachControl(buttons[index]);
                delete buttons[index];
                buttons[index] = nullptr;
            }
        // The key counts as taken exactly when some button is expected to be clicked.
        EXPECT_EQ(stack->KeyDown("", row.typed), row.clicked >= 0);
        for (size_t index = 0; index < buttons.size(); index++)
            if (buttons[index] != nullptr)
            {
                // With clicked at -1 no index matches, so every remaining button must show 0
                // clicks.
                EXPECT_EQ(buttons[index]->clicks, int(index) == row.clicked ? 1 : 0) << index;
            }
        for (ClickedButton *button : buttons)
            if (button != nullptr)
            {
                // Withdrawn from both tables, whichever held it, before it is deleted; otherwise
                // its entry for 'k' would still be there in the next row.
                stack->RemoveMnemonic(button);
                RyOpenStacks->RemoveMnemonic(button);
                card->DetachControl(button);
                delete button;
            }
    }
}

TEST_F(StackKeys, ThePasteKeysPasteIntoTheTopStack)
{
    // Static because the hook is a lambda without captures, which can only reach variables of
    // static storage.
    static int pastes;
    static RyObject *default_stack;
    RyStackPasteHook = []
    {
        pastes++;
        // Read at the moment of the paste, which shows that the stack was made the default one
        // before the hook ran, not after it.
        default_stack = RyObjectHandle::Get(RyDefaultStack);
    };
    // The same key gives different results by modifier and look: insert pastes only with shift,
    // and control v pastes in the Windows look but not in the Motif one.
    const struct
    {
        const char *name;
        uint32_t key;
        uint16_t modifiers;
        uint32_t look;
        bool pasted;
    } rows[] = {
        {"shift insert", 0xFF63, 1, kRyLookWindows95, true},
        {"the paste key", 0x1004FF04, 0, kRyLookWindows95, true},
        {"control v", 'v', 2, kRyLookWindows95, true},
        {"control capital v", 'V', 2, kRyLookWindows95, true},
        {"control v in the Motif look", 'v', 2, 2, false},
        {"insert alone copies", 0xFF63, 0, kRyLookWindows95, false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        pastes = 0;
        default_stack = nullptr;
        // Emptied for each row, so that finding the stack there afterwards can only be the work of
        // this key.
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        RyInputState.modifiers = row.modifiers;
        RyLookAndFeel = row.look;
        (void)stack->KeyDown("", row.key);
        EXPECT_EQ(pastes, row.pasted ? 1 : 0);
        if (row.pasted)
        {
            EXPECT_EQ(default_stack, stack);
        }
    }
    // The look and the hook are globals; the hook goes back to null so that later tests do not run
    // this one.
    RyLookAndFeel = kRyLookWindows95;
    RyStackPasteHook = nullptr;
}

} // namespace
