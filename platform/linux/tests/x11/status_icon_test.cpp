// The status icon on the private server, the test playing the system tray's manager on a
// connection and thread of its own: it owns the tray's selection, embeds the windows it is asked
// to dock at its own size, and keeps the balloon messages it is sent.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "controls/image/image.h"
#include "graphics/library.h"
#include "installer/system_helpers.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/font_list.h"
#include "platform/linux/platform_fonts.h"
#include "platform/linux/tests/x11/x_client_loop.h"
#include "script/run_state.h"
#include "stack/core/engine_lists.h"
#include "stack/window/redraw.h"

namespace
{

// Drives the engine's status icon from outside and checks what reaches the X server and the
// message log. A TrayManager thread answers the icon's docking requests while the test's thread
// pumps the engine's events and sends input through the client connection. While a menu is up the
// test's thread is held in it, so a MenuUser thread on a further connection does the pointing and
// clicking. The fixture supplies the image the icon shows, and its SetIcon creates the icon,
// replaces its menu and tip or, given the id 0, removes it.
constexpr unsigned kTraySize = 32;
constexpr uint32_t kImageId = 1001;

// The constructor uses the connection until it starts the thread, after which the thread alone
// does so until the destructor has joined it. What tests read from the other side goes through
// atomics or, for the messages, a mutex.
class TrayManager
{
  public:
    explicit TrayManager(const std::string &display)
    {
        m_display = XOpenDisplay(display.c_str());
        // Room for two icons at 600,20. One docked at its corner covers 600 to 631 across and 20
        // to 51 down, which is why the tests point at 610,30.
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 600, 20,
                                       kTraySize * 2, kTraySize, 0, 0, 0);
        XMapWindow(m_display, m_window);
        // Done before the thread starts, so the tray already has its owner when the constructor
        // returns.
        TakeManagerSelection(m_display, XInternAtom(m_display, "_NET_SYSTEM_TRAY_S0", False),
                             m_window);
        m_thread = std::thread([this] { Run(); });
    }
    ~TrayManager()
    {
        // Flag, join, close in this order: the thread goes on reading from the connection until it
        // has seen the flag.
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    Window docked() const { return m_docked; }
    size_t docks() const { return m_docks; }
    std::vector<std::string> messages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

  private:
    void Run()
    {
        Atom opcode = XInternAtom(m_display, "_NET_SYSTEM_TRAY_OPCODE", False);
        Atom data = XInternAtom(m_display, "_NET_SYSTEM_TRAY_MESSAGE_DATA", False);
        RyTestPumpEvents(m_display, m_stop,
                         [&](const XEvent &event)
                         {
                             if (event.type != ClientMessage) return;
                             const XClientMessageEvent &message = event.xclient;
                             // In the system tray protocol data.l[1] is the opcode: 0 asks to dock
                             // the window in l[2], 1 begins a balloon whose byte length is in
                             // l[3]. The text follows in messages of the other type.
                             if (message.message_type == opcode && message.data.l[1] == 0)
                                 Dock(Window(message.data.l[2]));
                             else if (message.message_type == opcode && message.data.l[1] == 1)
                             {
                                 m_pending.clear();
                                 m_length = size_t(message.data.l[3]);
                                 // No data message follows an empty text, so it is kept here.
                                 if (m_length == 0) Keep();
                             }
                             else if (message.message_type == data && message.format == 8)
                             {
                                 // A message carries 20 bytes, the last one padded. A text of 319
                                 // bytes comes as 15 full messages and one of which 19 bytes
                                 // count.
                                 size_t count = std::min<size_t>(20, m_length - m_pending.size());
                                 m_pending.append(message.data.b, count);
                                 if (m_pending.size() == m_length) Keep();
                             }
                         });
    }
    void Dock(Window icon)
    {
        // As trays do, so that the icon outlives this manager.
        XAddToSaveSet(m_display, icon);
        XReparentWindow(m_display, icon, m_window, 0, 0);
        XResizeWindow(m_display, icon, kTraySize, kTraySize);
        XMapWindow(m_display, icon);
        XSync(m_display, False);
        // Set after the XSync, so a test that sees the icon as docked can rely on the server
        // having carried out the requests above.
        m_docked = icon;
        m_docks++;
    }
    void Keep()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.push_back(m_pending);
    }

    Display *m_display = nullptr;
    Window m_window = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<Window> m_docked{0};
    std::atomic<size_t> m_docks{0};
    std::string m_pending;
    size_t m_length = 0;
    std::mutex m_mutex;
    std::vector<std::string> m_messages;
    std::thread m_thread;
};

// TearDown undoes SetUp roughly backwards: the icon goes first, then the image and its stack, then
// the base fixture, and last the hooks, lists and names that were set up for the engine.
class X11StatusIcon : public X11Fixture
{
  protected:
    RyStack *library = nullptr;
    RyImage *image = nullptr;

    // The menu measures and draws its entries in the desktop's fonts.
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        X11Fixture::SetUp();
        // As in the engine: its names, among them the face an object without a font of its own
        // takes, the desktop's fonts, and the pending screen update drawing the open stacks'
        // windows.
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        ASSERT_TRUE(RyEngineListsCreate());
        RyPlatformFontLayer = kRyDesktopFontHooks;
        RyEngineUpdateScreenHook = RyRedrawUpdateScreen;
        // A solid image of 4 × 4 pixels (0x3080C0) in a main stack.
        library = new RyStack;
        library->SetOwner(&root);
        RyDispatcher->AppendStack(library);
        // A binary PPM: the header, then three bytes a pixel with no padding, 16 times 3 or 48
        // bytes.
        std::string ppm = "P6\n4 4\n255\n";
        for (int i = 0; i < 16; i++)
            ppm += "\x30\x80\xC0";
        image = new RyImage;
        image->SetId(kImageId);
        ASSERT_TRUE(image->SetRepFromEncodedData(ppm.data(), uint32_t(ppm.size())));
        library->AppendControl(image);
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        MessageLog().clear();
    }
    void TearDown() override
    {
        // The id 0 takes the icon away while the names and hooks are still in place.
        screen.SetStatusIcon(0, kRyEmptyString, kRyEmptyString);
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        // Taken out of the stack before the delete; the test made both objects and frees them
        // itself.
        library->RemoveControl(image);
        delete image;
        RyDispatcher->RemoveStack(library);
        delete library;
        X11Fixture::TearDown();
        RyEngineUpdateScreenHook = nullptr;
        RyEngineListsFree();
        RyPlatformFontLayer = {};
        RyPredefinedNamesFinalize();
    }
    void SetIcon(uint32_t id, const std::u16string &menu, const std::u16string &tip)
    {
        RyOwned<RyString> menu_text, tip_text;
        ASSERT_TRUE(RyStringCreateWithChars(menu.data(), uint32_t(menu.size()), menu_text.out()));
        ASSERT_TRUE(RyStringCreateWithChars(tip.data(), uint32_t(tip.size()), tip_text.out()));
        screen.SetStatusIcon(id, menu_text, tip_text);
    }
    Window Icon() { return Window(screen.GetStatusIconWindow()); }
    bool AwaitDocked(TrayManager &manager)
    {
        return PumpUntil([&] { return manager.docked() == Icon() && Viewable(Icon()); });
    }
    // Acts wherever the pointer is, so a test moves it over the icon first.
    void Click(unsigned button)
    {
        XTestFakeButtonEvent(client, button, True, CurrentTime);
        XTestFakeButtonEvent(client, button, False, CurrentTime);
    }
};

TEST_F(X11StatusIcon, TheIconDocksAndShowsTheImageAtTheSizeTheTrayGives)
{
    TrayManager manager(display_name);
    SetIcon(kImageId, u"", u"Vantrel");
    ASSERT_NE(Icon(), 0u);
    ASSERT_TRUE(AwaitDocked(manager));
    // Protocol version 0 and the flag XEMBED_MAPPED, which asks the embedder to show the window.
    EXPECT_EQ(Cardinals(Icon(), "_XEMBED_INFO"), (std::vector<long>{0, 1}));
    EXPECT_EQ(Bytes(Icon(), "_NET_WM_NAME"), "Vantrel");
    XWindowAttributes attributes;
    // The tray's resize comes after the engine made the window, so the new width is waited for
    // before the pixels are read.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            return XGetWindowAttributes(client, Icon(), &attributes) &&
                   unsigned(attributes.width) == kTraySize;
        }));
    Settle();
    XImage *shown = XGetImage(client, Icon(), 0, 0, kTraySize, kTraySize, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    // The image is one solid colour, so scaling it from 4 to 32 pixels a side must leave 1024
    // pixels of exactly that colour.
    uint32_t differing = 0;
    for (unsigned y = 0; y < kTraySize; y++)
        for (unsigned x = 0; x < kTraySize; x++)
            if ((XGetPixel(shown, int(x), int(y)) & 0xFFFFFF) != 0x3080C0) differing++;
    XDestroyImage(shown);
    EXPECT_EQ(differing, 0u);
}

TEST_F(X11StatusIcon, PressesOnTheIconTellTheDefaultCard)
{
    TrayManager manager(display_name);
    SetIcon(kImageId, u"", u"");
    ASSERT_TRUE(AwaitDocked(manager));
    XTestFakeMotionEvent(client, -1, 610, 30, CurrentTime);
    // A double click, a single click (a press after a double click starts a new chain), then
    // the right button, which without a menu opens nothing, and the middle one.
    Click(1);
    Click(1);
    Click(1);
    Click(3);
    Click(2);
    XSync(client, False);
    // The numbers are the engine's, not X's: X button 3, the right one, is reported as 2 and X
    // button 2, the middle one, as 3.
    const std::vector<std::string> expected = {
        "root statusIconClick 1", "root statusIconDoubleClick 1", "root statusIconClick 1",
        "root statusIconClick 2", "root statusIconClick 3",
    };
    ASSERT_TRUE(PumpUntil([&] { return MessageLog().size() >= expected.size(); }));
    EXPECT_EQ(MessageLog(), expected);
}

// The user of the menu, on a connection and thread of its own while the engine waits in the
// menu: it finds each menu window as it is shown (a top-level window new on the screen) and
// moves to an entry of it, the last move's entry clicked.
class MenuUser
{
  public:
    struct Step
    {
        // 0 the menu, 1 the submenu the step before opened.
        size_t window;
        bool last_entry;
        // Far from the menus instead.
        bool away = false;
    };
    MenuUser(const std::string &display, std::vector<Step> steps, std::string screenshot)
        : m_steps(std::move(steps)), m_screenshot(std::move(screenshot))
    {
        m_display = XOpenDisplay(display.c_str());
        // Noted before the test presses the button; a window missing from this list is later taken
        // for a menu.
        m_before = Shown();
        m_thread = std::thread([this] { Run(); });
    }
    ~MenuUser()
    {
        m_thread.join();
        XCloseDisplay(m_display);
    }
    // Where each menu window was shown, in the order they were, and the first one's pixels
    // (0xRRGGBB, row by row) once drawn.
    std::vector<XWindowAttributes> menus;
    std::vector<uint32_t> photo;

  private:
    std::vector<Window> Shown()
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<Window> shown;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children,
                       &count) == 0)
            return shown;
        for (unsigned i = 0; i < count; i++)
        {
            XWindowAttributes attributes;
            // A window may be gone between the listing and this call, which then answers 0, and
            // the window is left out.
            if (XGetWindowAttributes(m_display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                shown.push_back(children[i]);
        }
        XFree(children);
        return shown;
    }
    // The next menu window shown, waited for; false past the deadline.
    bool AwaitMenu()
    {
        auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
        while (std::chrono::steady_clock::now() < deadline)
        {
            for (Window window : Shown())
                if (std::find(m_before.begin(), m_before.end(), window) == m_before.end())
                {
                    // Counted as known from now on, so the next call finds the submenu instead of
                    // this menu again.
                    m_before.push_back(window);
                    XWindowAttributes attributes;
                    XGetWindowAttributes(m_display, window, &attributes);
                    menus.push_back(attributes);
                    return true;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void Run()
    {
        for (size_t i = 0; i < m_steps.size(); i++)
        {
            const Step &step = m_steps[i];
            // Waits when the step's window has not been seen yet: step {1, false} with one menu
            // known waits for the submenu, while a second step in the same menu would go straight
            // on.
            if (menus.size() <= step.window && !AwaitMenu()) return;
            // Drawn by now: the engine draws a window before it shows it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const XWindowAttributes &menu = menus[step.window];
            if (i == 0) Photograph(menu);
            // 7 pixels in from the lower or upper edge falls on the last or first entry.
            int y = step.last_entry ? menu.y + menu.height - 7 : menu.y + 7;
            if (step.away)
                XTestFakeMotionEvent(m_display, -1, 20, 700, CurrentTime);
            else
                XTestFakeMotionEvent(m_display, -1, menu.x + 12, y, CurrentTime);
            XSync(m_display, False);
            // Time for the engine to follow the pointer, and to open the submenu of an entry that
            // has one, before the next step or the click.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        // Clicks where the last step left the pointer, which picks an entry or, when that was
        // away, closes the menu.
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }
    std::vector<uint32_t> MenuPixels(const XWindowAttributes &menu)
    {
        std::vector<uint32_t> pixels;
        XImage *image = XGetImage(m_display, DefaultRootWindow(m_display), menu.x, menu.y,
                                  unsigned(menu.width), unsigned(menu.height), AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        for (int y = 0; y < menu.height; y++)
            for (int x = 0; x < menu.width; x++)
                pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    // The menu once drawn: its window is blank until the engine has painted it.
    void Photograph(const XWindowAttributes &menu)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<uint32_t> pixels = MenuPixels(menu);
        // A menu of one colour counts as blank, so it is read again until some pixel differs from
        // the first. An unreadable image or the deadline ends the wait, and the last pixels read
        // are kept.
        while (!pixels.empty() &&
               std::count(pixels.begin(), pixels.end(), pixels[0]) == ptrdiff_t(pixels.size()) &&
               std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            pixels = MenuPixels(menu);
        }
        photo = pixels;
        SaveScreenshot(m_screenshot, unsigned(menu.width), unsigned(menu.height), pixels);
    }

    Display *m_display = nullptr;
    std::vector<Step> m_steps;
    std::string m_screenshot;
    std::vector<Window> m_before;
    std::thread m_thread;
};

// How many of the pixels are ink: dark in every channel, as text is on a menu.
ptrdiff_t Ink(std::vector<uint32_t>::const_iterator from, std::vector<uint32_t>::const_iterator to)
{
    return std::count_if(from, to,
                         [](uint32_t pixel) {
                             // 0x30 in red is under the limit but 0x80 in green is not, so
                             // 0x3080C0 is no ink; 0x202020 is.
                             return ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 &&
                                    (pixel & 0xFF) < 0x60;
                         });
}

// A menu text and how it is used. Lines are entries, a tab in front puts one in the submenu of the
// less indented entry above, a lone - separates, and a tag after | is what a pick reports in place
// of the label. The pick field is the expected report, the parts of a path joined by |.
struct MenuRow
{
    const char *name;
    std::u16string menu;
    std::vector<MenuUser::Step> steps;
    std::string pick;
};

TEST_F(X11StatusIcon, ARightPressOpensTheMenuAtThePointerAndAPickNamesTheEntry)
{
    TrayManager manager(display_name);
    // Quit has no tag and so reports its label. New under File reports f|n, both tags. ((Kept can
    // be picked and reports both parentheses, whereas a single one in front disables an entry.
    const MenuRow rows[] = {
        {"the first entry's tag", u"Open|open\n-\nQuit", {{0, false}}, "open"},
        {"the last entry's label", u"Open|open\n-\nQuit", {{0, true}}, "Quit"},
        {"a submenu entry's path",
         u"File|f\n\tNew|n\n\tOpen\n-\nQuit",
         {{0, false}, {1, false}},
         "f|n"},
        {"marks in a label shown as written", u"A & B/C!|ab\n((Kept", {{0, true}}, "((Kept"},
    };
    for (size_t index = 0; index < std::size(rows); index++)
    {
        const MenuRow &row = rows[index];
        SCOPED_TRACE(row.name);
        SetIcon(kImageId, row.menu, u"");
        ASSERT_TRUE(AwaitDocked(manager));
        XTestFakeMotionEvent(client, -1, 610, 30, CurrentTime);
        XSync(client, False);
        Settle();
        MessageLog().clear();
        std::vector<XWindowAttributes> menus;
        std::vector<uint32_t> photo;
        {
            // Made before the press, so that its list of windows already there cannot hold the
            // menu.
            MenuUser user(display_name, row.steps, "status_icon_menu_" + std::to_string(index));
            XTestFakeButtonEvent(client, 3, True, CurrentTime);
            XTestFakeButtonEvent(client, 3, False, CurrentTime);
            XSync(client, False);
            // The press is handled in here: the engine waits in the menu on this thread while the
            // user acts, and the log then has the opening and the pick.
            ASSERT_TRUE(PumpUntil([&] { return MessageLog().size() >= 2; }));
            menus = user.menus;
            photo = user.photo;
        }
        EXPECT_EQ(MessageLog(), (std::vector<std::string>{"root statusIconMenuOpening",
                                                          "root statusIconMenuPick " + row.pick}));
        ASSERT_EQ(menus.size(), row.steps.back().window + 1);
        // At the pointer, over the icon.
        EXPECT_EQ(menus[0].x, 610);
        EXPECT_EQ(menus[0].y, 30);
        // The first and the last entry's labels are drawn: dark glyph pixels in each half.
        ASSERT_EQ(photo.size(), size_t(menus[0].width) * size_t(menus[0].height));
        // The pixels are stored row by row, so the middle of the vector divides the top of the
        // menu from the bottom.
        size_t half = photo.size() / 2;
        EXPECT_GE(Ink(photo.begin(), photo.begin() + ptrdiff_t(half)), 20);
        EXPECT_GE(Ink(photo.begin() + ptrdiff_t(half), photo.end()), 20);
        // Closed once picked, the pointer let go.
        EXPECT_EQ(RyDispatcher->GetScreenMenuButton(), nullptr);
    }
}

TEST_F(X11StatusIcon, APressAwayFromTheMenuClosesItWithNoPick)
{
    TrayManager manager(display_name);
    SetIcon(kImageId, u"Open|open\nQuit", u"");
    ASSERT_TRUE(AwaitDocked(manager));
    XTestFakeMotionEvent(client, -1, 610, 30, CurrentTime);
    XSync(client, False);
    Settle();
    MessageLog().clear();
    {
        // The move goes to 20,700, far from the menu at 610,30, and the click is made there.
        MenuUser user(display_name, {{0, false, true}}, "status_icon_menu_away");
        XTestFakeButtonEvent(client, 3, True, CurrentTime);
        XTestFakeButtonEvent(client, 3, False, CurrentTime);
        XSync(client, False);
        ASSERT_TRUE(PumpUntil([&] { return !MessageLog().empty(); }));
    }
    Settle();
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"root statusIconMenuOpening"});
    EXPECT_EQ(RyDispatcher->GetScreenMenuButton(), nullptr);
}

TEST_F(X11StatusIcon, TheMenuIsReadFromItsTextAndReplacedWhole)
{
    SetIcon(kImageId, u"File|f\n\tNew|n\n(Saved", u"");
    const std::vector<RyStatusMenuItem> &menu = screen.GetStatusMenu();
    ASSERT_EQ(menu.size(), 2u);
    std::u16string path;
    // Item 2 is New: nested entries are numbered along with the others, and File is 1.
    ASSERT_TRUE(RyStatusMenuGetItemPath(menu, 2, path));
    EXPECT_EQ(path, u"f|n");
    EXPECT_TRUE(menu[1].disabled);
    SetIcon(kImageId, u"Quit", u"");
    ASSERT_EQ(screen.GetStatusMenu().size(), 1u);
    EXPECT_EQ(screen.GetStatusMenu()[0].label, u"Quit");
}

TEST_F(X11StatusIcon, ATipIsCutTo127UnitsWithoutSplittingAPair)
{
    struct Row
    {
        const char *name;
        std::u16string tip;
        size_t shown_units;
    };
    std::u16string long_tip(200, u'x');
    // The pair takes units 127 and 128, so a cut at 127 would keep half of it; the tip has to stop
    // at 126.
    std::u16string pair_at_cut = std::u16string(126, u'x') + u"\U0001F600" + u"yy";
    const Row rows[] = {
        {"200 units", long_tip, 127},
        {"a pair across the cut", pair_at_cut, 126},
        {"127 units", std::u16string(127, u'x'), 127},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        SetIcon(kImageId, u"", row.tip);
        ASSERT_NE(Icon(), 0u);
        std::string shown = Bytes(Icon(), "_NET_WM_NAME");
        // Every unit kept is an ASCII byte here.
        EXPECT_EQ(shown.size(), row.shown_units);
        EXPECT_EQ(shown.find_first_not_of('x'), std::string::npos);
    }
}

TEST_F(X11StatusIcon, NoImageRemovesTheIconAndNoTrayIsNoError)
{
    // Without a manager the icon waits, and docks when one starts.
    SetIcon(kImageId, u"", u"");
    Window icon = Icon();
    ASSERT_NE(icon, 0u);
    EXPECT_FALSE(Viewable(icon));
    {
        TrayManager manager(display_name);
        ASSERT_TRUE(AwaitDocked(manager));
        EXPECT_EQ(manager.docks(), 1u);
    }
    // 0 names no image, and 4242 is not the id of the fixture's image; both must remove the icon
    // and its menu.
    const uint32_t removing[] = {0, 4242};
    for (uint32_t id : removing)
    {
        SCOPED_TRACE(id);
        SetIcon(kImageId, u"A", u"");
        ASSERT_NE(Icon(), 0u);
        // Kept because Icon() answers 0 after the removal, and the server is to be asked about the
        // old window.
        Window shown = Icon();
        SetIcon(id, u"A", u"");
        EXPECT_EQ(Icon(), 0u);
        EXPECT_TRUE(screen.GetStatusMenu().empty());
        XWindowAttributes attributes;
        XSync(client, False);
        EXPECT_EQ(XGetWindowAttributes(client, shown, &attributes), 0) << "the window is gone";
    }
}

TEST_F(X11StatusIcon, AnAnnouncementByAClientThatIsNotTheManagerIsIgnored)
{
    SetIcon(kImageId, u"", u"");
    Window impostor = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
    // Shaped like a real announcement, a MANAGER message to the root with the selection in l[1]
    // and the owner in l[2], but the selection was never given to this window.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(client);
    event.xclient.message_type = XInternAtom(client, "MANAGER", False);
    event.xclient.format = 32;
    event.xclient.data.l[1] = long(XInternAtom(client, "_NET_SYSTEM_TRAY_S0", False));
    event.xclient.data.l[2] = long(impostor);
    XSendEvent(client, DefaultRootWindow(client), False, StructureNotifyMask, &event);
    Settle();
    XSync(client, False);
    // A dock request would come to the window as a ClientMessage and, since client created that
    // window, on this connection.
    bool asked = false;
    while (XPending(client) > 0)
    {
        XEvent received;
        XNextEvent(client, &received);
        asked = asked || (received.type == ClientMessage && received.xclient.window == impostor);
    }
    EXPECT_FALSE(asked);
    XDestroyWindow(client, impostor);
}

TEST_F(X11StatusIcon, ABalloonReachesTheTrayAsTitleAndMessageCutToTheirFields)
{
    TrayManager manager(display_name);
    SetIcon(kImageId, u"", u"");
    ASSERT_TRUE(AwaitDocked(manager));
    RyOwned<RyString> title = MakeString(std::string(70, 't').c_str());
    RyOwned<RyString> message = MakeString(std::string(300, 'm').c_str());
    RyShowBalloon(title, message);
    ASSERT_TRUE(PumpUntil([&] { return !manager.messages().empty(); }));
    // 70 and 300 characters are cut to 63 and 255 and joined by a line feed, 319 bytes in all.
    EXPECT_EQ(manager.messages()[0], std::string(63, 't') + "\n" + std::string(255, 'm'));
    // Without the icon nothing is sent.
    SetIcon(0, u"", u"");
    RyShowBalloon(title, message);
    Settle();
    EXPECT_EQ(manager.messages().size(), 1u);
}

} // namespace
