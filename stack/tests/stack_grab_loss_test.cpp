// A pointer grab the window system ends while a press is held: the stack hears the release, then
// Escape down and up with messages locked, so that a menu or a tool gives up without a script
// hearing a key, then the mouse leaving; the caller's message lock comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stack_test_support.h"

namespace
{

using Lines = std::vector<std::string>;

// Under the mouse wherever it is, focused, and logging what reaches it with the message lock.
class HeldControl : public TestControl
{
  public:
    bool close_at_release = false;

    bool MouseMove(int16_t, int16_t) override { return true; }
    bool MouseDown(uint32_t) override { return true; }
    bool MouseUp(uint32_t button, bool released_outside) override
    {
        Log("release " + std::to_string(button) + (released_outside ? " outside" : ""));
        if (close_at_release) static_cast<RyStack *>(GetStack())->CloseWindow();
        return true;
    }
    bool KeyDown(const char *text, uint32_t key) override
    {
        Log(Key("down", text, key));
        return true;
    }
    bool KeyUp(const char *text, uint32_t key) override
    {
        Log(Key("up", text, key));
        return true;
    }
    void MouseUnfocus() override { Log("left"); }

  private:
    static std::string Key(const char *way, const char *text, uint32_t key)
    {
        return std::string(way) + (std::string(text) == "\033" ? " escape " : " ? ") +
               std::to_string(key);
    }
    static void Log(const std::string &line)
    {
        MessageLog().push_back(line + (RyLockMessages ? " locked" : ""));
    }
};

class StackGrabLoss : public StackFixture
{
  protected:
    HeldControl *control = nullptr;

    void SetUp() override
    {
        StackFixture::SetUp();
        control = new HeldControl;
        control->SetId(stack->NextObjectId());
        control->SetRect({0, 0, 100, 100});
        card->AttachControl(control, nullptr);
        stack->OpenWindow(kRyStackModeTopLevel);
        card->SetFocusedControl(control);
        (void)stack->MouseMove(10, 10);
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyLockMessages = false;
        stack->CloseWindow();
        StackFixture::TearDown();
    }
};

TEST_F(StackGrabLoss, TheHeldPressEndsThenEscapeWithMessagesLockedThenTheMouseLeaves)
{
    const struct
    {
        const char *name;
        uint32_t pressed;
        bool locked_before;
        Lines heard;
    } rows[] = {
        {"button 1 held",
         1,
         false,
         {"release 1", "down escape 65307 locked", "up escape 65307 locked", "left"}},
        {"button 3 held",
         3,
         false,
         {"release 3", "down escape 65307 locked", "up escape 65307 locked", "left"}},
        // Without a held button there is no release; the mouse still leaves the control.
        {"nothing held", 0, false, {"down escape 65307 locked", "up escape 65307 locked", "left"}},
        {"messages locked by the caller",
         1,
         true,
         {"release 1 locked", "down escape 65307 locked", "up escape 65307 locked", "left locked"}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.pressed != 0)
        {
            ASSERT_TRUE(stack->MouseDown(row.pressed));
        }
        MessageLog().clear();
        RyLockMessages = row.locked_before;
        stack->PointerGrabLost(row.pressed);
        EXPECT_EQ(MessageLog(), row.heard);
        EXPECT_EQ(RyLockMessages, row.locked_before);
        RyLockMessages = false;
        // The mouse comes back over the control for the next row.
        (void)stack->MouseMove(10, 10);
    }
}

TEST_F(StackGrabLoss, AReleaseThatClosesTheStackEndsIt)
{
    control->close_at_release = true;
    ASSERT_TRUE(stack->MouseDown(1));
    MessageLog().clear();
    stack->PointerGrabLost(1);
    // The closing's own messages, and nothing of the loss after them.
    EXPECT_EQ(MessageLog(), (Lines{"release 1", "root closeCard", "root closeStack"}));
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    EXPECT_FALSE(RyLockMessages);
}

} // namespace
