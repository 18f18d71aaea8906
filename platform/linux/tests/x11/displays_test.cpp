// Displays as the X server has them: RandR monitors that the test sets (and removes again), the
// desktop's work area and the resources' DPI, each put back in the fixture's teardown.
#include <cstring>

#include "objects/object/handle.h"
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/Xrandr.h>

namespace
{

class X11Displays : public X11Fixture
{
  protected:
    std::vector<Atom> monitors;
    bool scaling = false;

    void SetUp() override
    {
        X11Fixture::SetUp();
        scaling = RyUsePixelScaling;
    }
    void TearDown() override
    {
        Window root = DefaultRootWindow(client);
        for (Atom name : monitors)
            XRRDeleteMonitor(client, root, name);
        XDeleteProperty(client, root, XInternAtom(client, "_NET_WORKAREA", False));
        XDeleteProperty(client, root, XInternAtom(client, "RESOURCE_MANAGER", False));
        XSync(client, False);
        RyUsePixelScaling = scaling;
        RyPixelScale = 1.0;
        X11Fixture::TearDown();
    }
    void AddMonitor(const char *name, int x, int y, int width, int height, bool primary)
    {
        XRRScreenResources *resources = XRRGetScreenResources(client, DefaultRootWindow(client));
        ASSERT_NE(resources, nullptr);
        ASSERT_GT(resources->noutput, 0);
        XRRMonitorInfo *monitor = XRRAllocateMonitor(client, 1);
        monitor->name = XInternAtom(client, name, False);
        monitor->primary = primary;
        monitor->automatic = False;
        monitor->x = x;
        monitor->y = y;
        monitor->width = width;
        monitor->height = height;
        monitor->mwidth = width / 4;
        monitor->mheight = height / 4;
        // The server's one output: the monitors need not own distinct ones.
        monitor->outputs[0] = monitors.empty() ? resources->outputs[0] : None;
        monitor->noutput = monitors.empty() ? 1 : 0;
        XRRSetMonitor(client, DefaultRootWindow(client), monitor);
        monitors.push_back(monitor->name);
        XFree(monitor);
        XRRFreeScreenResources(resources);
        XSync(client, False);
    }
    void SetRootCardinals(const char *name, std::vector<long> values)
    {
        XChangeProperty(client, DefaultRootWindow(client), XInternAtom(client, name, False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(values.data()), int(values.size()));
        XSync(client, False);
    }
    void SetResources(const char *text)
    {
        XChangeProperty(client, DefaultRootWindow(client),
                        XInternAtom(client, "RESOURCE_MANAGER", False), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(text),
                        int(strlen(text)));
        XSync(client, False);
    }
    // The change as the screen hears of it, through its hidden window.
    void Changed()
    {
        auto handled = [&]
        {
            HostMessage message;
            return !HostMessagesPeek(message, kHostMessageDisplayChange, kHostMessageDisplayChange,
                                     false);
        };
        Settle();
        EXPECT_TRUE(handled());
    }
    static std::string Rect(const RyRectangle &r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
               "," + std::to_string(r.height);
    }
};

TEST_F(X11Displays, ThePrimaryMonitorIsDisplayZeroAndWorkAreasMeetTheDesktops)
{
    AddMonitor("LEFT", 0, 0, 1000, 1080, false);
    AddMonitor("RIGHT", 1000, 0, 920, 1080, true);
    SetRootCardinals("_NET_WORKAREA", {0, 30, 1920, 1050});
    Changed();
    const std::vector<RyDisplayInfo> &displays = screen.GetDisplays(false);
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].index, 0u);
    EXPECT_EQ(Rect(displays[0].viewport), "1000,0,920,1080");
    EXPECT_EQ(Rect(displays[0].working_area), "1000,30,920,1050");
    EXPECT_EQ(Rect(displays[1].viewport), "0,0,1000,1080");
    EXPECT_EQ(Rect(displays[1].working_area), "0,30,1000,1050");
    // With the taskbar hidden the whole monitor is there to work in.
    screen.HideTaskbar();
    EXPECT_EQ(Rect(screen.GetDisplays(false)[0].working_area), "1000,0,920,1080");
    screen.ShowTaskbar(0, 0);
    EXPECT_EQ(Rect(screen.GetDisplays(false)[0].working_area), "1000,30,920,1050");
    // A rectangle on the second display keeps its place there from the modal mode on; below
    // it, windows are kept on the main display, titled ones 16 pixels below its top.
    RyRectangle rect = {100, 100, 200, 100};
    screen.ConstrainWindowRect(rect, true, 5);
    EXPECT_EQ(Rect(rect), "100,100,200,100");
    rect = {100, 100, 200, 100};
    screen.ConstrainWindowRect(rect, true, 2);
    EXPECT_EQ(Rect(rect), "1000,100,200,100");
    rect = {1500, 0, 200, 100};
    screen.ConstrainWindowRect(rect, true, 2);
    EXPECT_EQ(Rect(rect), "1500,46,200,100");
    rect = {1500, 0, 200, 100};
    screen.ConstrainWindowRect(rect, false, 2);
    EXPECT_EQ(Rect(rect), "1500,30,200,100");
    EXPECT_EQ(screen.GetNearestDisplay({1800, 500, 50, 50})->index, 0u);
    EXPECT_EQ(screen.GetNearestDisplay({-500, 500, 50, 50})->index, 1u);
}

TEST_F(X11Displays, WithoutAPrimaryTheFirstMonitorIsDisplayZero)
{
    AddMonitor("A", 0, 0, 960, 1080, false);
    AddMonitor("B", 960, 0, 960, 1080, false);
    // A monitor set by a client comes with no event of its own: the screen is told as a RandR
    // screen change would tell it.
    screen.HandleDisplayChange();
    const std::vector<RyDisplayInfo> &displays = screen.GetDisplays(false);
    ASSERT_GE(displays.size(), 2u);
    EXPECT_EQ(displays[0].index, 0u);
    for (size_t i = 0; i < displays.size(); i++)
        EXPECT_EQ(displays[i].index, uint32_t(i));
}

TEST_F(X11Displays, TheResourcesDpiScalesCoordinatesWhileScalingIsOn)
{
    SetResources("Xft.antialias:\t1\nXft.dpi:\t144\n");
    RyUsePixelScaling = true;
    Changed();
    EXPECT_EQ(screen.GetSystemDpi(), 144u);
    RyPoint point = screen.LogicalToScreenPoint({100, 50});
    EXPECT_EQ(point.x, 150);
    EXPECT_EQ(point.y, 75);
    EXPECT_EQ(Rect(screen.ScreenToLogicalRect({15, 15, 15, 15})), "10,10,10,10");
    EXPECT_EQ(Rect(screen.LogicalToScreenRect({1, 1, 1, 1})), "1,1,1,1");
    EXPECT_EQ(screen.LogicalToScreenPoint({30000, -30000}).x, 32767);
    EXPECT_EQ(screen.LogicalToScreenPoint({30000, -30000}).y, -32768);
    EXPECT_FLOAT_EQ(screen.GetMaxPixelScale(), 1.5f);
    RyUsePixelScaling = false;
    EXPECT_EQ(Rect(screen.LogicalToScreenRect({15, 15, 15, 15})), "15,15,15,15");
}

TEST_F(X11Displays, ADpiOutsideItsRangeOrAbsentIsNinetySix)
{
    for (const char *text :
         {"Xft.dpi:\t500\n", "Xft.dpi:\t47\n", "Xft.dpi:\tlarge\n", "Xft.hinting:\t1\n"})
    {
        SetResources(text);
        Changed();
        EXPECT_EQ(screen.GetSystemDpi(), 96u) << text;
    }
}

TEST_F(X11Displays, AChangeOfTheDisplaysTellsTheDefaultStack)
{
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    stack->OpenWindow(kRyStackModeTopLevel);
    Changed();
    MessageLog().clear();
    // The monitor alone sends no event; the work area set with it does.
    AddMonitor("SOLE", 0, 0, 1280, 1024, true);
    SetRootCardinals("_NET_WORKAREA", {0, 0, 1920, 1080});
    auto told = []
    {
        for (const std::string &line : MessageLog())
            if (line.find("desktopChanged") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil(told));
    // The same work area again changes no display: nothing is said.
    MessageLog().clear();
    SetRootCardinals("_NET_WORKAREA", {0, 0, 1920, 1080});
    Changed();
    EXPECT_FALSE(told());
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
}

} // namespace
