// The open stacks' key bindings: which accelerator a key with modifiers activates, that only
// open stacks' buttons count, what removing and changing do, mnemonics found from the head of
// the list, a deleted button's bindings gone; and the font refresh redrawing every open window.
#include <memory>
#include <string>
#include <vector>

#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "stack/core/engine_lists.h"
#include "stack_test_support.h"

namespace
{

constexpr uint8_t kShift = 1, kControl = 2;

class EngineBindingsTest : public StackFixture
{
  protected:
    std::unique_ptr<RyStackList> open = std::make_unique<RyStackList>(true);
    std::vector<TestControl *> buttons;

    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
        ASSERT_TRUE(open->Add(stack));
    }
    void TearDown() override
    {
        open.reset();
        for (TestControl *button : buttons)
            delete button;
        RyInputState.modifiers = 0;
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    // A button of the stack (on its card, not in its layers), named for the log.
    TestControl *Button(const char *name, RyStack *of = nullptr)
    {
        TestControl *button = new TestControl;
        button->SetName(MakeName(name));
        button->SetOwner(of != nullptr ? of->GetCurrentCard() : card);
        buttons.push_back(button);
        return button;
    }
    void Forget(TestControl *button)
    {
        std::erase(buttons, button);
        delete button;
    }
    static std::string Log()
    {
        std::string text;
        for (const std::string &line : MessageLog())
            text += (text.empty() ? "" : ", ") + line;
        MessageLog().clear();
        return text;
    }
};

TEST_F(EngineBindingsTest, AKeyActivatesTheButtonBoundToItWithTheSameModifiers)
{
    ASSERT_TRUE(open->AddAccelerator(Button("New"), stack, 'n', kControl));
    ASSERT_TRUE(open->AddAccelerator(Button("Open"), stack, 'O', kControl));
    ASSERT_TRUE(open->AddAccelerator(Button("Help"), stack, 0xFFBE, 0));
    struct Row
    {
        const char *name;
        uint32_t key;
        uint16_t modifiers;
        bool handled;
    };
    const Row rows[] = {
        {"control n", 'n', kControl, true},
        {"a lower-case letter counts shift", 'n', kControl | kShift, false},
        {"no modifier is not control", 'n', 0, false},
        {"any other character ignores shift", 'O', kControl | kShift, true},
        {"a key that is no character compares its code", 0xFFBE, 0, true},
        {"the same with shift down", 0xFFBE, kShift, false},
        {"a character-tagged code is its character", 0x0100006E, kControl, true},
        {"an unbound key", 'q', kControl, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyInputState.modifiers = row.modifiers;
        EXPECT_EQ(open->HandleAccelerator(row.key), row.handled);
        // A button acts as if clicked with the first mouse button.
        EXPECT_EQ(Log().empty(), !row.handled);
    }
    RyInputState.modifiers = kControl;
    ASSERT_TRUE(open->HandleAccelerator('n'));
    EXPECT_EQ(Log(), "mouseDown 1, mouseUp 1");
}

TEST_F(EngineBindingsTest, OnlyTheButtonsOfOpenStacksAnswer)
{
    TestControl *button = Button("New");
    ASSERT_TRUE(open->AddAccelerator(button, stack, 'n', 0));
    ASSERT_TRUE(open->AddMnemonic(button, 'N'));
    EXPECT_EQ(open->FindMnemonic('N'), button);
    open->Remove(stack);
    EXPECT_FALSE(open->HandleAccelerator('n'));
    EXPECT_EQ(open->FindMnemonic('N'), nullptr);
    ASSERT_TRUE(open->Add(stack));
    EXPECT_TRUE(open->HandleAccelerator('n'));
}

TEST_F(EngineBindingsTest, RemovingAndChangingAccelerators)
{
    TestControl *button = Button("Save");
    TestControl *other = Button("Quit");
    ASSERT_TRUE(open->AddAccelerator(button, stack, 's', 0));
    ASSERT_TRUE(open->AddAccelerator(button, stack, 't', 0));
    ASSERT_TRUE(open->AddAccelerator(other, stack, 'q', 0));
    // With a stack only the first entry of the button for it goes.
    open->RemoveAccelerators(button, stack);
    EXPECT_FALSE(open->HandleAccelerator('s'));
    EXPECT_TRUE(open->HandleAccelerator('t'));
    EXPECT_EQ(open->GetAcceleratorCount(), 2u);
    // Changing moves the button's first entry to the new key.
    ASSERT_TRUE(open->ChangeAccelerator(button, 'u', 0));
    EXPECT_FALSE(open->HandleAccelerator('t'));
    EXPECT_TRUE(open->HandleAccelerator('u'));
    // Without a stack every entry of the button goes; changing then adds one in its stack.
    open->RemoveAccelerators(button, nullptr);
    EXPECT_EQ(open->GetAcceleratorCount(), 1u);
    ASSERT_TRUE(open->ChangeAccelerator(button, 'v', 0));
    EXPECT_TRUE(open->HandleAccelerator('v'));
    EXPECT_EQ(open->GetAcceleratorCount(), 2u);
}

TEST_F(EngineBindingsTest, MnemonicsAreFoundFromTheHeadOfTheOpenStacks)
{
    RyStack *front = new RyStack;
    front->SetOwner(&root);
    RyCard *front_card = new RyCard;
    front->AddCard(front_card);
    TestControl *behind = Button("Behind");
    TestControl *ahead = Button("Ahead", front);
    ASSERT_TRUE(open->AddMnemonic(behind, 'f'));
    ASSERT_TRUE(open->AddMnemonic(ahead, 'f'));
    EXPECT_EQ(open->FindMnemonic('f'), behind);
    ASSERT_TRUE(open->Add(front));
    // The front stack is the head now: its button comes first.
    EXPECT_EQ(open->FindMnemonic('f'), ahead);
    open->RemoveMnemonic(ahead);
    EXPECT_EQ(open->FindMnemonic('f'), behind);
    EXPECT_EQ(open->FindMnemonic('g'), nullptr);
    open->Remove(front);
    delete front;
}

TEST_F(EngineBindingsTest, ADeletedButtonsBindingsGoBeforeTheNextLookup)
{
    TestControl *button = Button("Gone");
    ASSERT_TRUE(open->AddAccelerator(button, stack, 'g', 0));
    ASSERT_TRUE(open->AddMnemonic(button, 'g'));
    Forget(button);
    EXPECT_FALSE(open->HandleAccelerator('g'));
    EXPECT_EQ(open->FindMnemonic('g'), nullptr);
    EXPECT_EQ(open->GetAcceleratorCount(), 0u);
    EXPECT_EQ(open->GetMnemonicCount(), 0u);
    EXPECT_EQ(Log(), "");
}

TEST_F(EngineBindingsTest, RecomputingFontsRedrawsEveryOpenWindowWhole)
{
    stack->SetRect({10, 20, 300, 200});
    // Only an open window has anything to redraw.
    stack->OpenWindow(kRyStackModeTopLevel);
    stack->ClearPendingUpdate();
    open->RecomputeFonts();
    const RyRectangle &pending = stack->GetPendingUpdate();
    EXPECT_EQ(pending.x, 0);
    EXPECT_EQ(pending.y, 0);
    EXPECT_EQ(pending.width, 300);
    EXPECT_EQ(pending.height, 200);
}

} // namespace

TEST_F(EngineBindingsTest, AKeyBoundTwiceAnswersWhileEitherButtonLivesAmongManyOtherKeys)
{
    for (uint32_t key = 0x100; key < 0x100 + 2000; key++)
        ASSERT_TRUE(open->AddAccelerator(Button("Other"), stack, key, 0));
    TestControl *first = Button("First");
    TestControl *second = Button("Second");
    ASSERT_TRUE(open->AddAccelerator(first, stack, 'k', 0));
    ASSERT_TRUE(open->AddAccelerator(second, stack, 'k', kControl));
    RyInputState.modifiers = 0;
    EXPECT_TRUE(open->HandleAccelerator('k'));
    EXPECT_EQ(Log(), "mouseDown 1, mouseUp 1");
    Forget(first);
    EXPECT_FALSE(open->HandleAccelerator('k')) << "the other binding wants control";
    RyInputState.modifiers = kControl;
    EXPECT_TRUE(open->HandleAccelerator('k'));
    Log();
    // A changed key moves the binding: the old key finds nothing, the new one the button.
    ASSERT_TRUE(open->ChangeAccelerator(second, 'm', kControl));
    EXPECT_FALSE(open->HandleAccelerator('k'));
    EXPECT_TRUE(open->HandleAccelerator('m'));
    RyInputState.modifiers = 0;
    EXPECT_TRUE(open->HandleAccelerator(0x100 + 1999));
    EXPECT_EQ(open->GetAcceleratorCount(), 2001u) << "the deleted button's binding went";
}
