// Input a user gives through the X server (synthesised with XTest) as the window messages the
// window procedure receives: buttons, the wheel, double clicks, keys with their virtual keys and
// the characters they type.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

// The list is a function-local static so that Record, a plain function with no fixture to reach,
// and the tests share one store. It outlives each test, so SetUp, TearDown and the tests that need
// a fresh start empty it.
std::vector<HostMessage> &Received()
{
    static std::vector<HostMessage> messages;
    return messages;
}

bool Record(const HostMessage &message, uint16_t)
{
    Received().push_back(message);
    return true;
}

// Works in two halves: Click, Type and the XTest calls put input into the server, and Take then
// pumps until the resulting messages have reached Record. Nothing is recorded unless
// RyWindowInputHandler is set, which holds only between SetUp and TearDown.
class X11Input : public X11Fixture
{
  protected:
    Window window = 0;

    void SetUp() override
    {
        X11Fixture::SetUp();
        window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_NE(window, 0u);
        // Mapped without a window manager, the window is where it was asked to be.
        ASSERT_TRUE(WaitUntilViewable(window));
        XSetInputFocus(client, window, RevertToParent, CurrentTime);
        // Screen point (150, 150) less the window's origin (100, 100) is window point (50, 50),
        // where the button test expects its presses.
        XTestFakeMotionEvent(client, -1, 150, 150, CurrentTime);
        // Settling comes before the handler is installed, so that messages caused by mapping,
        // focusing and this first motion stay out of the recording.
        Settle();
        Received().clear();
        RyWindowInputHandler = Record;
    }
    void TearDown() override
    {
        // Removed before the base class tears down, so that messages sent while the window goes
        // away are not recorded.
        RyWindowInputHandler = nullptr;
        Received().clear();
        X11Fixture::TearDown();
    }
    // XSync waits until the server has processed both events; the messages themselves are
    // collected later, by Take.
    void Click(unsigned int button)
    {
        XTestFakeButtonEvent(client, button, True, CurrentTime);
        XTestFakeButtonEvent(client, button, False, CurrentTime);
        XSync(client, False);
    }
    void Type(KeySym symbol, bool shifted = false)
    {
        KeyCode shift = XKeysymToKeycode(client, XK_Shift_L);
        KeyCode code = XKeysymToKeycode(client, symbol);
        // XKeysymToKeycode gives 0 when no key carries the symbol. The assertion leaves only this
        // helper, not the calling test.
        ASSERT_NE(code, 0) << symbol;
        if (shifted) XTestFakeKeyEvent(client, shift, True, CurrentTime);
        XTestFakeKeyEvent(client, code, True, CurrentTime);
        XTestFakeKeyEvent(client, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(client, shift, False, CurrentTime);
        XSync(client, False);
    }
    // The messages of the kinds given, once as many as expected have come.
    std::vector<HostMessage> Take(const std::vector<uint32_t> &kinds, size_t expected)
    {
        // Scans the whole list each time and keeps the order of arrival. Nothing is removed, so a
        // second Take sees the same messages again unless the list is cleared between.
        auto matching = [&]
        {
            std::vector<HostMessage> found;
            for (const HostMessage &message : Received())
                if (std::find(kinds.begin(), kinds.end(), message.message) != kinds.end())
                    found.push_back(message);
            return found;
        };
        (void)PumpUntil([&] { return matching().size() >= expected; });
        // Returned even when the wait ran out, and possibly with more than expected, so callers
        // check the size before indexing.
        return matching();
    }
};

TEST_F(X11Input, ButtonsArriveAsTheirPressesAndReleasesAtTheWindowPoint)
{
    struct Row
    {
        unsigned int button;
        uint32_t down, up;
    } rows[] = {
        {1, kHostMessageLeftButtonDown, kHostMessageLeftButtonUp},
        {2, kHostMessageMiddleButtonDown, kHostMessageMiddleButtonUp},
        {3, kHostMessageRightButtonDown, kHostMessageRightButtonUp},
    };
    for (const Row &row : rows)
    {
        Received().clear();
        // Far apart in time, so no two make a double click.
        XTestFakeButtonEvent(client, row.button, True, CurrentTime);
        XTestFakeButtonEvent(client, row.button, False, CurrentTime);
        XSync(client, False);
        std::vector<HostMessage> got = Take({row.down, row.up}, 2);
        ASSERT_EQ(got.size(), 2u) << row.button;
        EXPECT_EQ(got[0].message, row.down);
        EXPECT_EQ(got[1].message, row.up);
        // The x coordinate is in the low 16 bits and y in the next 16: 50 + 50 * 65536 = 3276850.
        EXPECT_EQ(got[0].lparam, 50 | 50 << 16) << "window point (50, 50)";
        usleep(600000);
    }
}

TEST_F(X11Input, WheelStepsAreOneHundredTwentyEachWay)
{
    // X reports wheel steps as clicks of buttons 4 to 7: up, down, left, right. Each press and
    // release pair must give one message.
    for (unsigned int button : {4u, 5u, 6u, 7u})
        Click(button);
    std::vector<HostMessage> got =
        Take({kHostMessageMouseWheel, kHostMessageMouseHorizontalWheel}, 4);
    ASSERT_EQ(got.size(), 4u);
    // The step is the signed high word of wparam: -120 travels as 0xFF88, and the cast to int16_t
    // restores the sign.
    auto step = [](const HostMessage &message) { return int16_t(message.wparam >> 16); };
    EXPECT_EQ(got[0].message, kHostMessageMouseWheel);
    EXPECT_EQ(step(got[0]), 120);
    EXPECT_EQ(step(got[1]), -120);
    EXPECT_EQ(got[2].message, kHostMessageMouseHorizontalWheel);
    EXPECT_EQ(step(got[2]), -120);
    EXPECT_EQ(step(got[3]), 120);
}

TEST_F(X11Input, TheSecondQuickPressIsADoubleClickAndTheThirdAPress)
{
    Click(1);
    Click(1);
    Click(1);
    std::vector<HostMessage> got =
        Take({kHostMessageLeftButtonDown, kHostMessageLeftButtonDoubleClick}, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, kHostMessageLeftButtonDown);
    EXPECT_EQ(got[1].message, kHostMessageLeftButtonDoubleClick);
    EXPECT_EQ(got[2].message, kHostMessageLeftButtonDown);
}

TEST_F(X11Input, MotionArrivesAtTheWindowPoint)
{
    XTestFakeMotionEvent(client, -1, 130, 170, CurrentTime);
    XSync(client, False);
    // Screen point (130, 170) is window point (30, 70). The last message is the one compared, as
    // earlier motion may also be in the list.
    std::vector<HostMessage> got = Take({kHostMessageMouseMove}, 1);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().lparam, 30 | 70 << 16);
}

TEST_F(X11Input, KeysCarryTheirVirtualKeysAndExtendedFlags)
{
    // Both Enter keys share 0x0D and differ only in the extended flag, which is bit 24 of lparam.
    struct Row
    {
        KeySym symbol;
        uint64_t key;
        bool extended;
    } rows[] = {
        {XK_a, 0x41, false},        {XK_Return, 0x0D, false},    {XK_KP_Enter, 0x0D, true},
        {XK_Control_R, 0x11, true}, {XK_Alt_R, 0x12, true},      {XK_Left, 0x25, true},
        {XK_F5, 0x74, false},       {XK_semicolon, 0xBA, false},
    };
    for (const Row &row : rows)
    {
        Received().clear();
        Type(row.symbol);
        // The pump hands a press on with the character it typed in its place; the release keeps
        // the key.
        std::vector<HostMessage> got = Take({kHostMessageKeyUp}, 1);
        ASSERT_EQ(got.size(), 1u) << row.symbol;
        EXPECT_EQ(got[0].wparam, row.key) << row.symbol;
        EXPECT_EQ((got[0].lparam >> 24 & 1) != 0, row.extended) << row.symbol;
    }
}

TEST_F(X11Input, TypedTextArrivesWhole)
{
    // "Hé": é is given a key of its own for the test, as a layout that has it would.
    KeyCode spare = 0;
    int first = 0, last = 0;
    XDisplayKeycodes(client, &first, &last);
    int per = 0;
    KeySym *map = XGetKeyboardMapping(client, KeyCode(first), last - first + 1, &per);
    // Searches from the highest keycode down for one whose first symbol is empty. The map holds
    // `per` symbols for each keycode: with first 8 and per 7, keycode 10 starts at index 14.
    for (int code = last; code >= first && spare == 0; code--)
        if (map[(code - first) * per] == NoSymbol) spare = KeyCode(code);
    XFree(map);
    ASSERT_NE(spare, 0);
    // The first symbol is typed without Shift, the second with it, so the bare press below gives
    // the small letter.
    KeySym eacute[] = {XK_eacute, XK_Eacute};
    XChangeKeyboardMapping(client, spare, 2, eacute, 1);
    // Gives the new mapping time to be taken in before the key is pressed.
    Settle();
    Received().clear();
    Type(XK_h, true);
    XTestFakeKeyEvent(client, spare, True, CurrentTime);
    XTestFakeKeyEvent(client, spare, False, CurrentTime);
    XSync(client, False);
    std::vector<HostMessage> got = Take({kHostMessageChar}, 2);
    std::u16string text;
    for (const HostMessage &message : got)
        text.push_back(char16_t(message.wparam));
    // A non-fatal check, so that a mismatch still lets the mapping be restored below.
    EXPECT_EQ(text, u"H\u00e9");
    // The server's keyboard is put back.
    KeySym nothing[] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(client, spare, 2, nothing, 1);
    XSync(client, False);
}

TEST_F(X11Input, FocusArrives)
{
    // The window already holds the focus from SetUp, so it has to lose it first for both messages
    // to arise.
    XSetInputFocus(client, PointerRoot, RevertToParent, CurrentTime);
    XSync(client, False);
    XSetInputFocus(client, window, RevertToParent, CurrentTime);
    XSync(client, False);
    std::vector<HostMessage> got = Take({kHostMessageKillFocus, kHostMessageSetFocus}, 2);
    // Looks for each kind wherever it stands, since two messages could also be two of the same
    // kind.
    auto has = [&](uint32_t kind)
    {
        return std::any_of(got.begin(), got.end(),
                           [&](const HostMessage &message) { return message.message == kind; });
    };
    EXPECT_TRUE(has(kHostMessageKillFocus));
    EXPECT_TRUE(has(kHostMessageSetFocus));
}

} // namespace
