// A field in a window on the private server, clicked and typed into through XTEST: the click
// gives it the focus, and the keys make its text, Return and Backspace included.
#include "platform/linux/tests/x11/field_window_fixture.h"

#include <X11/keysym.h>

#include "stack/card/card.h"

namespace
{

class X11FieldTyping : public X11FieldWindow
{
  protected:
    void SetUp() override
    {
        X11FieldWindow::SetUp();
        ASSERT_TRUE(field->SetText(0, MakeString("")));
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
