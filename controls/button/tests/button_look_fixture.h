// What the button drawing tests share: buttons added to the fixture's card without their names
// showing, and the look a test changes put back after it.
#pragma once

#include <gtest/gtest.h>

#include "controls/button/button.h"
#include "stack/tests/group_test_support.h"
#include "stack/window/engine_view.h"

class ButtonLookFixture : public FontFixture
{
  protected:
    uint32_t look = RyLookAndFeel;
    void TearDown() override
    {
        RyLookAndFeel = look;
        FontFixture::TearDown();
    }
    RyButton *AddButton(uint32_t style, RyRectangle rect)
    {
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        card->AttachControl(button, nullptr);
        button->SetStyle(style);
        button->SetRect(rect);
        button->SetFlag(false, kRyButtonFlagShowName);
        return button;
    }
};
