// What the button tests over real fonts share: a stack in DejaVu Sans 12 through fontconfig,
// and the look and the modifier keys a test changes put back after it.
#pragma once

#include <gtest/gtest.h>

#include "objects/engine/event_queue.h"
#include "stack/tests/group_test_support.h"
#include "stack/window/engine_view.h"

class DejaVuButtonFixture : public FontFixture
{
  protected:
    uint32_t look = RyLookAndFeel;
    void SetUp() override
    {
        FontFixture::SetUp();
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
    }
    void TearDown() override
    {
        RyLookAndFeel = look;
        RyInputState.modifiers = 0;
        FontFixture::TearDown();
    }
    RyOwned<RyName> face;
};
