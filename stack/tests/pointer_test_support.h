// The fixture of tests that drive the editing tools through the card as the window's events
// come: an editable stack under the pointer tool, a screen whose modifier keys and mouse button
// the test sets, and controls that log what they hear.
#pragma once

#include <string>

#include "group_test_support.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_lists.h"
#include "stack/window/engine_view.h"

// A screen whose modifier keys and mouse button the test sets.
class PointerScreen : public RyScreenContext
{
  public:
    uint16_t modifiers = 0;
    bool button_down = true;
    uint16_t GetModifierState() override { return modifiers; }
    bool GetMouseButtonState(uint32_t, bool &r_abort) override
    {
        r_abort = false;
        return button_down;
    }
};

// Logs what it hears and handles only the message it is told to (none by default), so the
// pointer acts on it.
class PointerControl : public TestControl
{
  public:
    std::string handled;
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *sender) override
    {
        (void)TestControl::HandleMessage(kind, message, parameters, sender);
        return LogLine(message, nullptr) == handled ? kRyExecStatusNormal : kRyExecStatusNotHandled;
    }
    RyControl *Clone(bool, uint32_t, bool) override
    {
        auto *copy = new PointerControl;
        copy->SetRect(GetRect());
        copy->SetFlags(GetFlags());
        return copy;
    }
};

class PointerFixture : public GroupFixture
{
  protected:
    PointerScreen screen;
    bool grid = false;

    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        GroupFixture::SetUp();
        ASSERT_TRUE(RyEngineListsCreate());
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        // Tools other than browse are in effect only in an editable window.
        stack->OpenWindow(kRyStackModeEditable);
        RyScreenContextSet(&screen);
        grid = RyGrid;
        RyGrid = false;
        RyCurrentTool = kRyToolPointer;
    }
    void TearDown() override
    {
        RyCurrentTool = kRyToolBrowse;
        RyEngineListsFree();
        RyScreenContextGet().ClearTimedMessages();
        RyScreenContextSet(nullptr);
        RyGrid = grid;
        GroupFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    PointerControl *AddPointerControl(RyRectangle rect)
    {
        auto *added = new PointerControl;
        added->SetId(stack->NextObjectId());
        card->AttachControl(added, nullptr);
        added->SetRect(rect);
        return added;
    }
    // A press at the point, as the window reports it: the move there, then the button.
    void Press(int16_t x, int16_t y)
    {
        (void)card->MouseMove(x, y);
        MessageLog().clear();
        (void)card->MouseDown(1);
    }
};

// Two pointer controls side by side on the card, the log emptied after their making.
class TwoControlsFixture : public PointerFixture
{
  protected:
    PointerControl *left = nullptr;
    PointerControl *right = nullptr;

    void SetUp() override
    {
        PointerFixture::SetUp();
        left = AddPointerControl({100, 100, 40, 20});
        right = AddPointerControl({200, 100, 40, 20});
        MessageLog().clear();
    }
};
