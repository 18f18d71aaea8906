// A field in a window on the private server, clicked and typed into through XTEST: the click
// gives it the focus, and the keys make its text, Return and Backspace included.
#include "platform/linux/tests/x11/field_window_fixture.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "stack/card/card.h"

namespace
{

class X11FieldTyping : public X11FieldWindow
{
  protected:
    KeyCode borrowed = 0;

    void SetUp() override
    {
        X11FieldWindow::SetUp();
        ASSERT_TRUE(field->SetText(0, MakeString("")));
    }
    void TearDown() override
    {
        if (borrowed != 0)
        {
            KeySym nothing = NoSymbol;
            XChangeKeyboardMapping(client, borrowed, 1, &nothing, 1);
            XSync(client, False);
        }
        X11FieldWindow::TearDown();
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
    // Presses at the card point.
    void ClickAt(int x, int y)
    {
        int root_x = 0, root_y = 0;
        Window child = 0;
        XTranslateCoordinates(client, window, DefaultRootWindow(client), x, y, &root_x, &root_y,
                              &child);
        XTestFakeMotionEvent(client, -1, root_x, root_y, CurrentTime);
        XTestFakeButtonEvent(client, 1, True, CurrentTime);
        XTestFakeButtonEvent(client, 1, False, CurrentTime);
        XSync(client, False);
    }
};

TEST_F(X11FieldTyping, ClickedAndTypedKeysMakeTheFieldsText)
{
    ClickAt(60, 50);
    ASSERT_TRUE(PumpUntil([&] { return RyFieldGetSelected() == field; })) << "the click selects";
    EXPECT_EQ(card->GetFocusedControl(), field) << "and gives the focus";
    Type(XK_h, true);
    for (KeySym key : {XK_e, XK_l, XK_l, XK_o, XK_comma, XK_space, XK_w})
        Type(key);
    Type(XK_odiaeresis);
    for (KeySym key : {XK_r, XK_l, XK_d})
        Type(key);
    EXPECT_TRUE(PumpUntil([&] { return FieldText() == "Hello, w\xC3\xB6rld"; })) << FieldText();
    Type(XK_Return);
    EXPECT_TRUE(PumpUntil([&] { return FieldText() == "Hello, w\xC3\xB6rld\n"; })) << FieldText();
    Type(XK_BackSpace);
    EXPECT_TRUE(PumpUntil([&] { return FieldText() == "Hello, w\xC3\xB6rld"; })) << FieldText();
}

} // namespace
