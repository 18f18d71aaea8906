// Keys typed on the private server (XTest) as the stack receives them: engine key codes plain
// and shifted, repeats of held keys, AltGr, dead keys and Compose sequences through the input
// method, Alt held alone, the keysDown, and keys typed while the engine did not dispatch.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <fstream>

#include "foundation/strings/strings.h"
#include "platform/interface/input_state.h"

namespace
{

using Lines = std::vector<std::string>;

// "down N" and "up N" for the key messages the stack got, "text T" for the text of a keyDown.
Lines KeyEvents()
{
    Lines events;
    for (const std::string &line : MessageLog())
    {
        if (line.rfind("root rawKeyDown ", 0) == 0) events.push_back("down " + line.substr(16));
        if (line.rfind("root rawKeyUp ", 0) == 0) events.push_back("up " + line.substr(14));
        if (line.rfind("root keyDown ", 0) == 0) events.push_back("text " + line.substr(13));
    }
    return events;
}

class X11Keyboard : public X11Fixture
{
  protected:
    Window window = 0;
    // Keys given spare key codes for a test, put back in the teardown.
    std::vector<KeyCode> borrowed;
    bool layout_changed = false;
    // What the stack got, as the last Events took it.
    Lines last_log;

    void SetUp() override
    {
        X11Fixture::SetUp();
        window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntilViewable(window));
        XSetInputFocus(client, window, RevertToParent, CurrentTime);
        Settle();
        MessageLog().clear();
    }
    void TearDown() override
    {
        for (KeyCode code : borrowed)
        {
            KeySym nothing[] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(client, code, 2, nothing, 1);
        }
        if (layout_changed) SetLayout("us");
        XSync(client, False);
        X11Fixture::TearDown();
    }
    void SetLayout(const char *layout)
    {
        std::string command = "setxkbmap -display " + display_name + " " + layout;
        ASSERT_EQ(system(command.c_str()), 0) << command;
        layout_changed = std::string(layout) != "us";
        XSync(client, False);
        Settle();
    }
    // The key code of the keysym, giving it a spare key when the map has none.
    KeyCode KeyFor(KeySym symbol, KeySym shifted = NoSymbol)
    {
        KeyCode code = XKeysymToKeycode(client, symbol);
        if (code != 0) return code;
        int first = 0, last = 0, per = 0;
        XDisplayKeycodes(client, &first, &last);
        KeySym *map = XGetKeyboardMapping(client, KeyCode(first), last - first + 1, &per);
        for (int candidate = last; candidate >= first && code == 0; candidate--)
        {
            bool empty = true;
            for (int i = 0; i < per; i++)
                empty = empty && map[(candidate - first) * per + i] == NoSymbol;
            if (empty) code = KeyCode(candidate);
        }
        XFree(map);
        if (code == 0) return 0;
        KeySym symbols[] = {symbol, shifted == NoSymbol ? symbol : shifted};
        XChangeKeyboardMapping(client, code, 2, symbols, 1);
        XSync(client, False);
        borrowed.push_back(code);
        Settle();
        return code;
    }
    void Press(KeyCode code, bool down)
    {
        XTestFakeKeyEvent(client, code, down ? True : False, CurrentTime);
    }
    // A key event made by hand, as the server sends a held key's repeats: presses only.
    void Send(KeyCode code, bool press)
    {
        XEvent event = {};
        event.xkey.type = press ? KeyPress : KeyRelease;
        event.xkey.display = client;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(client);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = code;
        XSendEvent(client, window, False, press ? KeyPressMask : KeyReleaseMask, &event);
    }
    void Type(KeyCode code, const std::vector<KeyCode> &held = {})
    {
        for (KeyCode modifier : held)
            Press(modifier, true);
        Press(code, true);
        Press(code, false);
        for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
            Press(*modifier, false);
        XSync(client, False);
    }
    // Pumps until the stack has had as many key events as expected (or more), then a little
    // longer, so that an event too many shows.
    Lines Events(size_t expected)
    {
        (void)PumpUntil([&] { return KeyEvents().size() >= expected; });
        Settle();
        Lines events = KeyEvents();
        last_log = MessageLog();
        MessageLog().clear();
        return events;
    }
    KeyCode Shift() { return XKeysymToKeycode(client, XK_Shift_L); }
};

std::string Code(uint32_t code)
{
    return std::to_string(code);
}

TEST_F(X11Keyboard, EveryKeyGivesItsEngineCodePlainAndShifted)
{
    // The codes a key's down carries: a character key its character, the others their code.
    struct Row
    {
        KeySym symbol, shifted_symbol;
        uint32_t plain, shifted;
        // The release's code when it is not the down's: a key that types a character it is not
        // named by keeps its own code for the release.
        uint32_t up = 0;
    } rows[] = {
        {XK_BackSpace, NoSymbol, 0xFF08, 0xFF08},
        {XK_Tab, NoSymbol, 0xFF09, 0xFF09},
        {XK_Return, NoSymbol, 0xFF0D, 0xFF0D},
        {XK_KP_Enter, NoSymbol, 0xFF8D, 0xFF8D},
        {XK_Escape, NoSymbol, 0xFF1B, 0xFF1B},
        {XK_space, NoSymbol, 0x20, 0x20},
        {XK_Pause, NoSymbol, 0xFF13, 0xFF6B},
        {XK_Prior, NoSymbol, 0xFF55, 0xFF55},
        {XK_Next, NoSymbol, 0xFF56, 0xFF56},
        {XK_End, NoSymbol, 0xFF57, 0xFF57},
        {XK_Home, NoSymbol, 0xFF50, 0xFF50},
        {XK_Left, NoSymbol, 0xFF51, 0xFF51},
        {XK_Up, NoSymbol, 0xFF52, 0xFF52},
        {XK_Right, NoSymbol, 0xFF53, 0xFF53},
        {XK_Down, NoSymbol, 0xFF54, 0xFF54},
        {XK_Insert, NoSymbol, 0xFF63, 0xFF63},
        {XK_Delete, NoSymbol, 0xFFFF, 0xFFFF},
        {XK_Help, NoSymbol, 0xFF6A, 0xFF6A},
        {XK_Select, NoSymbol, 0xFF60, 0xFF60},
        {XK_Execute, NoSymbol, 0xFF62, 0xFF62},
        {XK_Menu, NoSymbol, 0xFF67, 0xFF67},
        {XK_Super_L, NoSymbol, 0xFF6C, 0xFF6C},
        {XK_Super_R, NoSymbol, 0xFF6D, 0xFF6D},
        {XK_Clear, NoSymbol, 0xFFBD, 0xFFB5},
        {XK_F1, NoSymbol, 0xFFBE, 0xFFBE},
        {XK_F12, NoSymbol, 0xFFC9, 0xFFC9},
        {XK_F24, NoSymbol, 0xFFD5, 0xFFD5},
        {XK_Scroll_Lock, NoSymbol, 0xFF14, 0xFF20},
        // The keypad's operators type their characters.
        {XK_KP_Multiply, NoSymbol, '*', '*', 0xFFAA},
        {XK_KP_Add, NoSymbol, '+', '+', 0xFFAB},
        {XK_KP_Subtract, NoSymbol, '-', '-', 0xFFAD},
        {XK_KP_Divide, NoSymbol, '/', '/', 0xFFAF},
        {XK_Num_Lock, NoSymbol, 0xFF7F, 0xFF7F},
        {XK_a, XK_A, 'a', 'A'},
        {XK_z, XK_Z, 'z', 'Z'},
        {XK_0, XK_parenright, '0', ')'},
        {XK_2, XK_at, '2', '@'},
        {XK_6, XK_asciicircum, '6', '^'},
        {XK_semicolon, XK_colon, ';', ':'},
        {XK_equal, XK_plus, '=', '+'},
        {XK_comma, XK_less, ',', '<'},
        {XK_minus, XK_underscore, '-', '_'},
        {XK_period, XK_greater, '.', '>'},
        {XK_slash, XK_question, '/', '?'},
        {XK_grave, XK_asciitilde, '`', '~'},
        {XK_bracketleft, XK_braceleft, '[', '{'},
        {XK_backslash, XK_bar, '\\', '|'},
        {XK_bracketright, XK_braceright, ']', '}'},
        {XK_apostrophe, XK_quotedbl, '\'', '"'},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(XKeysymToString(row.symbol));
        KeyCode code = KeyFor(row.symbol, row.shifted_symbol);
        ASSERT_NE(code, 0);
        Type(code);
        Lines plain = Events(2);
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(plain.front(), "down " + Code(row.plain));
        EXPECT_EQ(plain.back(), "up " + Code(row.up != 0 ? row.up : row.plain));
        Type(code, {Shift()});
        Lines shifted = Events(4);
        EXPECT_NE(std::find(shifted.begin(), shifted.end(), "down " + Code(row.shifted)),
                  shifted.end());
    }
}

TEST_F(X11Keyboard, TheKeypadWithNumLockTypesDigitsAndWithShiftItsKeys)
{
    KeyCode num_lock = XKeysymToKeycode(client, XK_Num_Lock);
    ASSERT_NE(num_lock, 0);
    Type(num_lock);
    (void)Events(2);
    const KeySym keypad[] = {XK_KP_Insert, XK_KP_End,   XK_KP_Down, XK_KP_Next, XK_KP_Left,
                             XK_KP_Begin,  XK_KP_Right, XK_KP_Home, XK_KP_Up,   XK_KP_Prior};
    const uint32_t shifted[] = {0xFF9E, 0xFF9C, 0xFF99, 0xFF9B, 0xFF96,
                                0xFF9D, 0xFF98, 0xFF95, 0xFF97, 0xFF9A};
    for (uint32_t digit = 0; digit < 10; digit++)
    {
        SCOPED_TRACE(digit);
        KeyCode code = XKeysymToKeycode(client, XK_KP_0 + digit);
        if (code == 0) code = XKeysymToKeycode(client, keypad[digit]);
        ASSERT_NE(code, 0);
        Type(code);
        Lines plain = Events(2);
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(plain.front(), "down " + Code('0' + digit));
        // Shift with Num Lock on gives the key's other half.
        Type(code, {Shift()});
        Lines with_shift = Events(4);
        EXPECT_NE(std::find(with_shift.begin(), with_shift.end(), "down " + Code(shifted[digit])),
                  with_shift.end());
    }
    Type(num_lock);
    (void)Events(2);
}

TEST_F(X11Keyboard, CapsLockWithShiftStillGivesTheShiftedHalf)
{
    KeyCode caps = XKeysymToKeycode(client, XK_Caps_Lock);
    ASSERT_NE(caps, 0);
    Type(caps);
    EXPECT_EQ(Events(2), (Lines{"down " + Code(0xFFE5), "up " + Code(0xFFE5)}));
    // The table's shifted half for the key down, whatever case the layout types.
    Type(XKeysymToKeycode(client, XK_1), {Shift()});
    Lines events = Events(4);
    EXPECT_NE(std::find(events.begin(), events.end(), "down " + Code('!')), events.end());
    Type(caps);
    (void)Events(2);
}

TEST_F(X11Keyboard, AHeldArrowRepeatsDownAndUpAndALetterOnlyDown)
{
    KeyCode left = XKeysymToKeycode(client, XK_Left);
    KeyCode letter = XKeysymToKeycode(client, XK_b);
    Send(left, true);
    Send(left, true);
    Send(left, true);
    Send(left, false);
    XSync(client, False);
    std::string arrow = Code(0xFF51);
    EXPECT_EQ(Events(6), (Lines{"down " + arrow, "down " + arrow, "up " + arrow, "down " + arrow,
                                "up " + arrow, "up " + arrow}));
    Send(letter, true);
    Send(letter, true);
    Send(letter, false);
    XSync(client, False);
    EXPECT_EQ(Events(5), (Lines{"down 98", "text b", "down 98", "text b", "up 98"}));
    EXPECT_NE(std::find(last_log.begin(), last_log.end(), "root keyUp b"), last_log.end())
        << "the release carries the letter";
}

TEST_F(X11Keyboard, AltGrTypesWithoutControlOrAlt)
{
    SetLayout("de");
    KeyCode altgr = XKeysymToKeycode(client, XK_ISO_Level3_Shift);
    KeyCode q = XKeysymToKeycode(client, XK_q);
    ASSERT_NE(altgr, 0);
    Press(altgr, true);
    Press(q, true);
    Press(q, false);
    XSync(client, False);
    (void)PumpUntil(
        [&]
        {
            Lines events = KeyEvents();
            return std::find(events.begin(), events.end(), "text @") != events.end();
        });
    Lines events = KeyEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "down 64"), events.end());
    // While AltGr is still held, neither Control nor Alt is a modifier.
    EXPECT_EQ(screen.GetModifierState() & 6, 0);
    EXPECT_EQ(RyModifierSnapshot & 6, 0);
    Press(altgr, false);
    XSync(client, False);
    Settle();
}

TEST_F(X11Keyboard, ADeadAccentAndALetterAreOneCharacter)
{
    SetLayout("de");
    KeyCode acute = XKeysymToKeycode(client, XK_dead_acute);
    ASSERT_NE(acute, 0);
    Type(acute);
    Type(XKeysymToKeycode(client, XK_e));
    EXPECT_EQ(Events(3), (Lines{"down 233", "text \xC3\xA9", "up 233"}));
    // The accent is used up: the next letter is a key of its own again.
    Type(XKeysymToKeycode(client, XK_x));
    EXPECT_EQ(Events(3), (Lines{"down 120", "text x", "up 120"}));
}

// A Compose sequence from a file of the test's own, read by the built-in input method.
class X11Compose : public X11Keyboard
{
  protected:
    std::string path;
    void SetUp() override
    {
        path = testing::TempDir() + "compose-" + std::to_string(getpid());
        std::ofstream(path) << "<Multi_key> <s> <t> : \"\xE2\x98\x85\"\n";
        setenv("XCOMPOSEFILE", path.c_str(), 1);
        setenv("XMODIFIERS", "@im=none", 1);
        X11Keyboard::SetUp();
    }
    void TearDown() override
    {
        X11Keyboard::TearDown();
        unsetenv("XCOMPOSEFILE");
        unsetenv("XMODIFIERS");
        unlink(path.c_str());
    }
};

TEST_F(X11Compose, ASequenceTypesItsResult)
{
    KeyCode compose = KeyFor(XK_Multi_key);
    ASSERT_NE(compose, 0);
    Type(compose);
    Type(XKeysymToKeycode(client, XK_s));
    Type(XKeysymToKeycode(client, XK_t));
    std::string star = Code(0x1000000 | 0x2605);
    EXPECT_EQ(Events(3), (Lines{"down " + star, "text \xE2\x98\x85", "up " + star}));
}

TEST_F(X11Keyboard, ALetterWithAltAloneMakesNoKeyEvent)
{
    KeyCode alt = XKeysymToKeycode(client, XK_Alt_L);
    Type(XKeysymToKeycode(client, XK_f), {alt});
    std::string code = Code(0xFFE9);
    EXPECT_EQ(Events(2), (Lines{"down " + code, "up " + code}));
}

TEST_F(X11Keyboard, TheKeysDownListsTheHeldKeys)
{
    KeyCode a = XKeysymToKeycode(client, XK_a);
    Press(Shift(), true);
    Press(a, true);
    XSync(client, False);
    (void)Events(2);
    RyStringRef list = nullptr;
    ASSERT_TRUE(screen.GetKeysDown(list));
    EXPECT_EQ(Utf8(TextOf(list)), "65505,65");
    RyValueRelease(list);
    Press(a, false);
    Press(Shift(), false);
    XSync(client, False);
    (void)Events(3);
}

TEST_F(X11Keyboard, KeysTypedWhileNotDispatchingArriveAfterwardsInOrder)
{
    KeyCode c = XKeysymToKeycode(client, XK_c);
    Type(c, {Shift()});
    Type(c);
    XSync(client, False);
    // A wait that does not dispatch keeps the keys for later.
    screen.Sync();
    for (int pass = 0; pass < 20; pass++)
        screen.Wait(0.005, false, false);
    EXPECT_TRUE(KeyEvents().empty());
    Lines events = Events(6);
    Lines texts;
    for (const std::string &event : events)
        if (event.rfind("text ", 0) == 0) texts.push_back(event);
    EXPECT_EQ(texts, (Lines{"text C", "text c"})) << "each with the Shift it was typed with";
}

} // namespace
