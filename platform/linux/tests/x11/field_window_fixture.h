// A field on the card of a top-level stack window on the private server, the window holding the
// keyboard focus, for the tests that type, press or compose into a field: keys and the pointer
// go through XTEST, as a person's would.
#pragma once

#include <string>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "platform/linux/tests/x11/x11_test_support.h"

// After the test support, whose test library must not see X's None.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

class X11FieldWindow : public X11Fixture
{
  protected:
    Window window = 0;
    RyField *field = nullptr;
    KeyCode borrowed = 0;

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
        if (borrowed != 0)
        {
            KeySym nothing = NoSymbol;
            XChangeKeyboardMapping(client, borrowed, 1, &nothing, 1);
            XSync(client, False);
        }
        X11Fixture::TearDown();
        RyParagraphOperationsRegister(nullptr);
    }
    // The key of the symbol, a spare key given it when the keyboard has none.
    KeyCode KeyFor(KeySym symbol)
    {
        KeyCode code = XKeysymToKeycode(client, symbol);
        if (code != 0) return code;
        int first = 0, last = 0, per = 0;
        XDisplayKeycodes(client, &first, &last);
        KeySym *map = XGetKeyboardMapping(client, KeyCode(first), last - first + 1, &per);
        for (int at = last; at >= first && code == 0; at--)
        {
            bool empty = true;
            for (int i = 0; i < per; i++)
                empty = empty && map[(at - first) * per + i] == NoSymbol;
            if (empty) code = KeyCode(at);
        }
        XFree(map);
        if (code == 0) return 0;
        XChangeKeyboardMapping(client, code, 1, &symbol, 1);
        XSync(client, False);
        Settle();
        borrowed = code;
        return code;
    }
    void Type(KeySym symbol, bool shifted = false)
    {
        KeyCode shift = XKeysymToKeycode(client, XK_Shift_L);
        KeyCode code = KeyFor(symbol);
        ASSERT_NE(code, 0) << symbol;
        if (shifted) XTestFakeKeyEvent(client, shift, True, CurrentTime);
        XTestFakeKeyEvent(client, code, True, CurrentTime);
        XTestFakeKeyEvent(client, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(client, shift, False, CurrentTime);
        XSync(client, False);
    }
    // The pointer to the card point, which is the window's.
    void MoveTo(int x, int y)
    {
        int root_x = 0, root_y = 0;
        Window child = 0;
        XTranslateCoordinates(client, window, DefaultRootWindow(client), x, y, &root_x, &root_y,
                              &child);
        XTestFakeMotionEvent(client, -1, root_x, root_y, CurrentTime);
        XSync(client, False);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(client, 1, down ? True : False, CurrentTime);
        XSync(client, False);
    }
    // Presses at the card point, as often as asked in quick succession.
    void ClickAt(int x, int y, int clicks = 1)
    {
        MoveTo(x, y);
        for (int i = 0; i < clicks; i++)
        {
            Button(true);
            Button(false);
        }
    }
    std::string FieldText()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportText(0, text.out()));
        return Text(text);
    }
};
