// A field on the card of a top-level stack window on the private server, the window holding the
// keyboard focus, for the tests that type or compose into a field.
#pragma once

#include <string>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "platform/linux/tests/x11/x11_test_support.h"

class X11FieldWindow : public X11Fixture
{
  protected:
    Window window = 0;
    RyField *field = nullptr;

    void SetUp() override
    {
        X11Fixture::SetUp();
        RyParagraphRegisterOperations();
        field = new RyField;
        field->SetId(stack->NextObjectId());
        field->SetRect({20, 30, 200, 100});
        card->AttachControl(field, nullptr);
        // The face the text measures in, where the test program has the graphics library.
        RyOwned<RyName> face;
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntilViewable(window));
        XSetInputFocus(client, window, RevertToParent, CurrentTime);
        Settle();
    }
    void TearDown() override
    {
        X11Fixture::TearDown();
        RyParagraphOperationsRegister(nullptr);
    }
    std::string FieldText()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportText(0, text.out()));
        return Text(text);
    }
};
