// Drags out of the engine on the private server: the screen runs the drag of the drag board's
// text while a second connection moves the grabbed pointer with XTest, over a test client that
// takes drops (its window and replies on a connection and thread of its own, answering each
// position with the action the row gives and reading the dropped text through XdndSelection),
// over a window that takes none, and over the engine's own window.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"
#include "platform/host/host_x11_selection.h"
#include "platform/linux/tests/x11/x_client_loop.h"
#include "stack/window/engine_view.h"

namespace
{

using namespace std::chrono_literals;

constexpr uint32_t kNone = 0, kMove = 1, kCopy = 2;
// The drop target's own colour, seen wherever nothing covers it.
constexpr uint32_t kTargetColour = 0xF0F0E0;

// A client window at 450,100 (200 × 200) that says it takes drops of version 5, unless told it
// takes none. It answers each position with its action ("" refuses) and, at a drop, reads the
// dropped UTF-8 text and finishes with the same action, unless told it never finishes.
class DropTarget
{
  public:
    struct Seen
    {
        int enter_version = 0;
        std::vector<std::string> types;
        std::vector<std::string> asked;
        int leaves = 0, drops = 0;
        std::string text;
    };

    DropTarget(const std::string &display, const std::string &answer, bool aware,
               bool finishes = true)
        : m_answer(answer), m_finishes(finishes)
    {
        m_display = XOpenDisplay(display.c_str());
        XSetWindowAttributes attributes = {};
        attributes.override_redirect = True;
        attributes.background_pixel = kTargetColour;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 450, 100, 200, 200, 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &attributes);
        if (aware)
        {
            long version = 5;
            XChangeProperty(m_display, m_window, Intern("XdndAware"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char *>(&version), 1);
        }
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
        m_thread = std::thread([this] { Run(); });
    }
    ~DropTarget()
    {
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    Seen seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

  private:
    Atom Intern(const char *name) { return XInternAtom(m_display, name, False); }
    std::string Name(Atom atom) { return RyTestAtomName(m_display, atom); }
    void Reply(Window source, const char *type, long l1, long l2, long l3, long l4)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = source;
        event.xclient.message_type = Intern(type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(m_window);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(m_display, source, False, NoEventMask, &event);
        XFlush(m_display);
    }
    std::vector<std::string> ListedTypes(Window source)
    {
        std::vector<std::string> types;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_display, source, Intern("XdndTypeList"), 0, 64, False, XA_ATOM,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr)
        {
            for (unsigned long i = 0; i < count; i++)
                types.push_back(Name(reinterpret_cast<Atom *>(data)[i]));
            XFree(data);
        }
        return types;
    }
    std::string Dropped(Time time)
    {
        Atom property = Intern("DROPPED");
        XConvertSelection(m_display, Intern("XdndSelection"), Intern("UTF8_STRING"), property,
                          m_window, time);
        XFlush(m_display);
        XEvent event;
        auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (!XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event))
            {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            if (event.xselection.property == None) return "";
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char *data = nullptr;
            std::string text;
            if (XGetWindowProperty(m_display, m_window, property, 0, 1024, True, AnyPropertyType,
                                   &type, &format, &count, &after, &data) == Success &&
                data != nullptr)
            {
                text.assign(reinterpret_cast<char *>(data), count);
                XFree(data);
            }
            return text;
        }
        return "";
    }
    void Message(const XClientMessageEvent &message)
    {
        std::string type = Name(message.message_type);
        Window source = Window(message.data.l[0]);
        long action = m_answer.empty() ? 0 : long(Intern(m_answer.c_str()));
        std::lock_guard<std::mutex> lock(m_mutex);
        if (type == "XdndEnter")
        {
            m_seen.enter_version = int((message.data.l[1] >> 24) & 0xFF);
            if ((message.data.l[1] & 1) != 0)
                m_seen.types = ListedTypes(source);
            else
                for (int i = 2; i < 5; i++)
                    if (message.data.l[i] != 0) m_seen.types.push_back(Name(message.data.l[i]));
        }
        else if (type == "XdndPosition")
        {
            m_seen.asked.push_back(Name(Atom(message.data.l[4])));
            Reply(source, "XdndStatus", action != 0 ? 1 : 0, 0, 0, action);
        }
        else if (type == "XdndLeave")
            m_seen.leaves++;
        else if (type == "XdndDrop")
        {
            m_seen.drops++;
            m_seen.text = Dropped(Time(message.data.l[2]));
            if (m_finishes) Reply(source, "XdndFinished", action != 0 ? 1 : 0, action, 0, 0);
        }
    }
    void Run()
    {
        RyTestPumpEvents(m_display, m_stop,
                         [this](const XEvent &event)
                         {
                             if (event.type == ClientMessage) Message(event.xclient);
                         });
    }

    Display *m_display = nullptr;
    Window m_window = 0;
    std::string m_answer;
    bool m_finishes;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    Seen m_seen;
    std::thread m_thread;
};

// A control over the whole card that, as a script would, puts "dragged text" on the drag board
// (plain, or styled with its RTF and HTML forms) with the actions allowed and the drag image
// at its "dragStart", answers each "dragMove" with copy and reads the drag board's text at the
// drop.
class DragControl : public TestControl
{
  public:
    uint32_t allowed = 0;
    bool styled = false;
    uint32_t image = 0;
    RyPoint image_offset = {0, 0};
    std::string dropped;

    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *from) override
    {
        std::string name = Utf8(TextOf(RyNameGetString(message)));
        if (name == "dragStart")
        {
            const char *given = styled ? "<p>dragged <b>text</b></p>" : "dragged text";
            RyOwned<RyString> text;
            if (RyStringCreateWithBytes(given, uint32_t(std::strlen(given)), kRyStringEncodingUTF8,
                                        false, text.out()))
                (void)(styled ? RyDragBoard->AddHTML(text) : RyDragBoard->AddText(text));
            RyAllowableDragActions = allowed;
            RyDragImage = image;
            RyDragImageOffsetX = image_offset.x;
            RyDragImageOffsetY = image_offset.y;
        }
        if (name == "dragMove") RyDragAction = kCopy;
        if (name == "dragDrop")
        {
            RyOwned<RyString> text;
            if (RyDragBoard->CopyAsText(text.out())) dropped = Utf8(TextOf(text));
        }
        return TestControl::HandleMessage(kind, message, parameters, from);
    }
};

class X11DragSource : public X11Fixture
{
  protected:
    Window window = 0;
    DragControl *control = nullptr;

    void SetUp() override
    {
        X11Fixture::SetUp();
        ASSERT_TRUE(RyClipboardsCreate());
        window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_TRUE(WaitUntilViewable(window));
        control = new DragControl;
        control->SetId(stack->NextObjectId());
        control->SetRect({0, 0, 300, 200});
        card->AttachControl(control, nullptr);
        Settle();
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyClipboardsClear();
        RyClipboardsFree();
        RyDragging = false;
        X11Fixture::TearDown();
    }

    // How the pointer ends the drag.
    enum class End
    {
        kRelease,
        kEscape
    };

    // Presses in the stack's window and drags from its control, allowing the actions, while a
    // second connection moves the pointer to the root point (three steps, once the drag owns its
    // selection), runs what it is given to do there (on that connection), and ends the drag
    // there; answers the drag's action.
    uint32_t Drag(uint32_t allowed, int x, int y, End end,
                  const std::function<void(Display *)> &there = nullptr)
    {
        control->allowed = allowed;
        XTestFakeMotionEvent(client, -1, 150, 150, CurrentTime);
        XTestFakeButtonEvent(client, 1, True, CurrentTime);
        Settle();
        std::thread mover(
            [this, x, y, end, &there]
            {
                Display *display = XOpenDisplay(display_name.c_str());
                Atom selection = XInternAtom(display, "XdndSelection", False);
                auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
                while (XGetSelectionOwner(display, selection) == None &&
                       std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(2ms);
                for (int step = 0; step < 3; step++)
                {
                    XTestFakeMotionEvent(display, -1, x + step, y + step, CurrentTime);
                    XSync(display, False);
                    std::this_thread::sleep_for(20ms);
                }
                if (there) there(display);
                if (end == End::kEscape)
                {
                    KeyCode escape = XKeysymToKeycode(display, XK_Escape);
                    XTestFakeKeyEvent(display, escape, True, CurrentTime);
                    XTestFakeKeyEvent(display, escape, False, CurrentTime);
                }
                XTestFakeButtonEvent(display, 1, False, CurrentTime);
                XSync(display, False);
                XCloseDisplay(display);
            });
        RyDispatcher->DoDragSource(*stack->GetWindow());
        mover.join();
        EXPECT_FALSE(RyDragBoard->IsLocked());
        Settle();
        return RyDragAction;
    }
    size_t DragEnds()
    {
        return size_t(std::count_if(MessageLog().begin(), MessageLog().end(),
                                    [](const std::string &line) { return line == "dragEnd"; }));
    }
};

struct TargetRow
{
    const char *name;
    const char *answer;
    uint32_t allowed;
    uint32_t action;
    const char *asked;
};

class X11DragSourceRows : public X11DragSource, public testing::WithParamInterface<TargetRow>
{
};

TEST_P(X11DragSourceRows, TheTargetsAnswerIsTheActionTaken)
{
    const TargetRow &row = GetParam();
    DropTarget target(display_name, row.answer, true);
    EXPECT_EQ(Drag(row.allowed, 550, 200, End::kRelease), row.action);
    DropTarget::Seen seen = target.seen();
    EXPECT_EQ(seen.enter_version, 5);
    EXPECT_NE(std::find(seen.types.begin(), seen.types.end(), "UTF8_STRING"), seen.types.end());
    ASSERT_FALSE(seen.asked.empty());
    for (const std::string &asked : seen.asked)
        EXPECT_EQ(asked, row.asked);
    // A refused drag is left, not dropped; a taken one is dropped and read.
    EXPECT_EQ(seen.drops, row.action != kNone ? 1 : 0);
    EXPECT_EQ(seen.leaves, row.action != kNone ? 0 : 1);
    EXPECT_EQ(seen.text, row.action != kNone ? "dragged text" : "");
    EXPECT_EQ(DragEnds(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, X11DragSourceRows,
    testing::Values(TargetRow{"Copy", "XdndActionCopy", kMove | kCopy, kCopy, "XdndActionMove"},
                    TargetRow{"Move", "XdndActionMove", kMove | kCopy, kMove, "XdndActionMove"},
                    TargetRow{"Refused", "", kMove | kCopy, kNone, "XdndActionMove"},
                    TargetRow{"CopyOnly", "XdndActionCopy", kCopy, kCopy, "XdndActionCopy"}),
    [](const testing::TestParamInfo<TargetRow> &info) { return std::string(info.param.name); });

// Styled text goes with its other forms: more types than the enter message holds, which the
// target reads from the source window's type list.
TEST_F(X11DragSource, MoreTypesThanTheEnterHoldsAreListedOnTheSourceWindow)
{
    control->styled = true;
    DropTarget target(display_name, "XdndActionCopy", true);
    EXPECT_EQ(Drag(kCopy, 550, 200, End::kRelease), kCopy);
    DropTarget::Seen seen = target.seen();
    EXPECT_GT(seen.types.size(), 3u) << testing::PrintToString(seen.types);
    for (const char *type : {"UTF8_STRING", "text/html", "text/rtf"})
        EXPECT_NE(std::find(seen.types.begin(), seen.types.end(), type), seen.types.end()) << type;
    EXPECT_EQ(seen.text, "dragged text");
}

TEST_F(X11DragSource, EscapeCancelsWithALeaveAndNoAction)
{
    DropTarget target(display_name, "XdndActionCopy", true);
    EXPECT_EQ(Drag(kMove | kCopy, 550, 200, End::kEscape), kNone);
    DropTarget::Seen seen = target.seen();
    EXPECT_EQ(seen.leaves, 1);
    EXPECT_EQ(seen.drops, 0);
}

TEST_F(X11DragSource, ATargetThatNeverFinishesTakesNoActionOnceTheWaitEnds)
{
    DropTarget target(display_name, "XdndActionCopy", true, false);
    EXPECT_EQ(Drag(kMove | kCopy, 550, 200, End::kRelease), kNone);
    DropTarget::Seen seen = target.seen();
    EXPECT_EQ(seen.drops, 1);
    EXPECT_EQ(seen.text, "dragged text");
    EXPECT_EQ(DragEnds(), 1u);
}

TEST_F(X11DragSource, ADropOnAWindowThatTakesNoDropsTakesNoAction)
{
    DropTarget target(display_name, "XdndActionCopy", false);
    EXPECT_EQ(Drag(kMove | kCopy, 550, 200, End::kRelease), kNone);
    DropTarget::Seen seen = target.seen();
    EXPECT_EQ(seen.enter_version, 0);
    EXPECT_TRUE(seen.asked.empty());
    EXPECT_EQ(seen.drops, 0);
}

TEST_F(X11DragSource, ADropOnTheEnginesOwnWindowGoesThroughItsHandlers)
{
    EXPECT_EQ(Drag(kMove | kCopy, 300, 200, End::kRelease), kCopy);
    EXPECT_EQ(control->dropped, "dragged text") << testing::PrintToString(MessageLog());
    EXPECT_EQ(DragEnds(), 1u);
    EXPECT_FALSE(RyDragging);
    EXPECT_FALSE(HostX11SelectionIsOwned("XdndSelection"));
}

TEST_F(X11DragSource, AButtonLetGoBeforeTheDragBeganDropsWhereThePointerIs)
{
    control->allowed = kMove | kCopy;
    XTestFakeMotionEvent(client, -1, 150, 150, CurrentTime);
    XTestFakeButtonEvent(client, 1, True, CurrentTime);
    Settle();
    // The release reaches the server before the drag grabs the pointer.
    XTestFakeButtonEvent(client, 1, False, CurrentTime);
    XSync(client, False);
    RyDispatcher->DoDragSource(*stack->GetWindow());
    EXPECT_EQ(RyDragAction, kCopy);
    EXPECT_EQ(control->dropped, "dragged text");
    EXPECT_EQ(DragEnds(), 1u);
}

// The drag image: four columns of 10 × 20 pixels, opaque, half opaque, just under half and
// clear (premultiplied), held with its point (5, 5) under the pointer.
constexpr uint32_t kImageId = 9001;
constexpr uint32_t kImageWidth = 40, kImageHeight = 20;
constexpr uint32_t kImageColumns[4] = {0xFF2060C0, 0x80102030, 0x7F102030, 0x00000000};
constexpr RyPoint kImageOffset = {5, 5};

struct ImageRow
{
    const char *name;
    // Whether a compositing manager runs, which blends a window of 32-bit pixels with alpha.
    bool composited;
    // What each column shows over the target.
    uint32_t shown[4];
};

class X11DragImage : public X11DragSource, public testing::WithParamInterface<ImageRow>
{
  protected:
    RyImage *image = nullptr;

    void SetUp() override
    {
        X11DragSource::SetUp();
        RyBitmap *bitmap = nullptr;
        ASSERT_TRUE(RyBitmapCreate(kImageWidth, kImageHeight, bitmap));
        for (uint32_t y = 0; y < kImageHeight; y++)
            for (uint32_t x = 0; x < kImageWidth; x++)
                RyBitmapRow(bitmap, y)[x] = kImageColumns[x / 10];
        bitmap->has_transparency = bitmap->has_alpha = true;
        image = new RyImage;
        image->SetId(kImageId);
        image->SetFlag(false, kRyObjectFlagVisible);
        bool set = image->SetBitmap(bitmap, true);
        RyBitmapDestroy(bitmap);
        ASSERT_TRUE(set);
        card->AttachControl(image, nullptr);
        control->image = kImageId;
        control->image_offset = kImageOffset;
    }
    void TearDown() override
    {
        if (image != nullptr) card->DetachControl(image);
        delete image;
        X11DragSource::TearDown();
    }
    // The screen's pixels over the rectangle, as 0xRRGGBB.
    static std::vector<uint32_t> ScreenPixels(Display *display, int x, int y, uint32_t width,
                                              uint32_t height)
    {
        std::vector<uint32_t> pixels;
        XImage *shot =
            XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
        if (shot == nullptr) return pixels;
        for (uint32_t row = 0; row < height; row++)
            for (uint32_t column = 0; column < width; column++)
                pixels.push_back(uint32_t(XGetPixel(shot, int(column), int(row))) & 0xFFFFFF);
        XDestroyImage(shot);
        return pixels;
    }
};

TEST_P(X11DragImage, TheImageFollowsThePointerAtItsOffsetAndGoesWithTheDrag)
{
    const ImageRow &row = GetParam();
    Window manager = 0;
    Atom composite = XInternAtom(client, "_NET_WM_CM_S0", False);
    if (row.composited)
    {
        manager = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(client, composite, manager, CurrentTime);
        XSync(client, False);
    }
    DropTarget target(display_name, "XdndActionCopy", true);
    // The pointer ends at (552, 202), so the image's corner lies at (547, 197).
    const int left = 552 - kImageOffset.x, top = 202 - kImageOffset.y;
    std::vector<uint32_t> during, scene;
    auto shows = [&](const std::vector<uint32_t> &pixels)
    { return !pixels.empty() && pixels[0] == row.shown[0]; };
    EXPECT_EQ(Drag(kMove | kCopy, 550, 200, End::kRelease,
                   [&](Display *display)
                   {
                       auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
                       do
                           during = ScreenPixels(display, left, top, kImageWidth, kImageHeight);
                       while (!shows(during) && std::chrono::steady_clock::now() < deadline);
                       scene = ScreenPixels(display, 450, 100, 200, 200);
                   }),
              kCopy);
    SaveScreenshot(std::string("drag_image_") + row.name, 200, 200, scene);
    ASSERT_EQ(during.size(), size_t(kImageWidth) * kImageHeight);
    for (uint32_t y = 0; y < kImageHeight; y++)
        for (uint32_t x = 0; x < kImageWidth; x++)
            ASSERT_EQ(during[y * kImageWidth + x], row.shown[x / 10])
                << row.name << " at " << x << "," << y;
    // The pointer went through the image to the target, which took the drop.
    EXPECT_EQ(target.seen().text, "dragged text");
    std::vector<uint32_t> after = ScreenPixels(client, left, top, kImageWidth, kImageHeight);
    EXPECT_EQ(std::count(after.begin(), after.end(), kTargetColour), ptrdiff_t(after.size()));
    if (manager != 0)
    {
        XSetSelectionOwner(client, composite, None, CurrentTime);
        XDestroyWindow(client, manager);
        XSync(client, False);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Visuals, X11DragImage,
    testing::Values(
        // Alpha shows as its colour alone where at least half opaque, else not at all.
        ImageRow{"Shaped", false, {0x2060C0, 0x204060, kTargetColour, kTargetColour}},
        // 32-bit pixels as they are: with no real compositor here, the clear ones show black.
        ImageRow{"Composited", true, {0x2060C0, 0x102030, 0x102030, 0x000000}}),
    [](const testing::TestParamInfo<ImageRow> &info) { return std::string(info.param.name); });

} // namespace
