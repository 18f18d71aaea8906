// The screen on an X server: what it reports of the server, its hidden window, and the bell as
// another client hears it.
#include <unistd.h>

#include "foundation/values/name.h"
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/XKBlib.h>

namespace
{

using X11Screen = X11Fixture;

TEST_F(X11Screen, ReportsTheServersDisplayVisualAndDepth)
{
    EXPECT_EQ(Text(RyNameGetString(screen.GetDisplayName())), display_name);
    EXPECT_EQ(Text(RyNameGetString(screen.GetWindowingSystemName())), "X11");
    // TrueColor in the engine's list of visual classes; the fixture's server is 24 bits deep.
    EXPECT_EQ(screen.GetVisualClass(), 4);
    EXPECT_EQ(screen.GetDepth(), 24);
    // The size holds only on a server started with a 1920 by 1080 screen.
    EXPECT_EQ(screen.GetWidth(), 1920);
    EXPECT_EQ(screen.GetHeight(), 1080);
    for (uint32_t feature : {1u, 2u, 3u})
        EXPECT_FALSE(screen.HasFeature(feature)) << feature;
}

TEST_F(X11Screen, TheHiddenWindowIsAnUnmappedInputOnlyWindow)
{
    // The screen hands out the X window id inside a pointer-sized handle, so it is cast back to a
    // number and not dereferenced.
    auto hidden = Window(reinterpret_cast<uintptr_t>(screen.GetHiddenWindow()));
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(client, hidden, &attributes), 0);
    EXPECT_EQ(attributes.map_state, IsUnmapped);
    EXPECT_EQ(attributes.c_class, InputOnly);
}

TEST_F(X11Screen, BeepPropertiesTakeTheirDefaultsFromMinusOne)
{
    int32_t value = 0;
    screen.GetBeepProperty(37, value);
    EXPECT_EQ(value, 100);
    screen.GetBeepProperty(38, value);
    EXPECT_EQ(value, 440);
    // Minus one does not bring back the 440 read before anything was set: property 38 now reads
    // 1440.
    screen.SetBeepProperty(38, -1);
    screen.GetBeepProperty(38, value);
    EXPECT_EQ(value, 1440);
    screen.SetBeepProperty(39, -1);
    screen.GetBeepProperty(39, value);
    EXPECT_EQ(value, 1000);
    // Setting property 37 does not take: after 5 it still reads 100.
    screen.SetBeepProperty(37, 5);
    screen.GetBeepProperty(37, value);
    EXPECT_EQ(value, 100);
}

// The bell as a client that listens for bell notifications hears it.
struct Ring
{
    // In hertz and milliseconds, as the X server counts them.
    int pitch, duration;
};

class X11Bell : public X11Fixture
{
  protected:
    // The event type shared by the whole XKB extension; which XKB event it is stands in xkb_type.
    int xkb_event = 0;
    // The server's bell settings before the screen rings, which the tests compare with.
    XKeyboardState before = {};

    void SetUp() override
    {
        X11Fixture::SetUp();
        int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        ASSERT_TRUE(XkbQueryExtension(client, &opcode, &xkb_event, &error, &major, &minor));
        // Requests on two connections have no order between them, so the server must have taken
        // this selection before a test rings the bell; the sync below waits for that.
        ASSERT_TRUE(XkbSelectEvents(client, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask));
        XGetKeyboardControl(client, &before);
        XSync(client, False);
    }
    // Takes the first bell event off the queue and drops other events before it; later rings stay
    // queued. On a timeout it returns false and leaves r_ring as it was.
    bool NextRing(Ring &r_ring)
    {
        auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
        while (std::chrono::steady_clock::now() < deadline)
        {
            XSync(client, False);
            // XNextEvent blocks on an empty queue, which would outlast the deadline, so it is
            // called only when an event is pending.
            while (XPending(client) > 0)
            {
                XEvent event;
                XNextEvent(client, &event);
                auto &any = reinterpret_cast<XkbAnyEvent &>(event);
                // The type is tested first, since xkb_type means something only in an XKB event.
                if (event.type != xkb_event || any.xkb_type != XkbBellNotify) continue;
                auto &bell = reinterpret_cast<XkbBellNotifyEvent &>(event);
                r_ring = {bell.pitch, bell.duration};
                return true;
            }
            usleep(5000);
        }
        return false;
    }
};

TEST_F(X11Bell, TheInternalSoundRingsAtThePitchAndLengthSetAndPutsTheBellBack)
{
    ASSERT_TRUE(screen.SetBeepSound(MakeString("internal")));
    screen.Beep();
    Ring ring = {};
    ASSERT_TRUE(NextRing(ring));
    // No beep property is set here, so the pitch is the 440 that property 38 starts with.
    EXPECT_EQ(ring.pitch, 440);
    EXPECT_EQ(ring.duration, 100);
    XKeyboardState after;
    XGetKeyboardControl(client, &after);
    EXPECT_EQ(after.bell_pitch, before.bell_pitch);
    EXPECT_EQ(after.bell_duration, before.bell_duration);
}

TEST_F(X11Bell, TheSystemSoundIsTheServersBell)
{
    ASSERT_TRUE(screen.SetBeepSound(MakeString("system")));
    screen.Beep();
    Ring ring = {};
    ASSERT_TRUE(NextRing(ring));
    // Compared with the settings read in SetUp, not fixed numbers, since they are the server's
    // own.
    EXPECT_EQ(ring.pitch, before.bell_pitch);
    EXPECT_EQ(ring.duration, before.bell_duration);
}

} // namespace
