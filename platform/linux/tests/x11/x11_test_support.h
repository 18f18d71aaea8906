// The windowed tests' fixture: the private X server the CTest fixture started (its display read
// from the file RY_X11_DISPLAY_FILE names), the desktop's screen opened on it as the engine's,
// a dispatch root, and a second connection of the test's own, which reads back what the engine
// set on the server and plays the user (XTest) or another client.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/region.h"
#include "objects/dispatch/dispatch.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_x11.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/tests/x11/test_display.h"
#include "platform/linux/tests/x11/x_client_loop.h"
#include "platform/linux/window_proc.h"
#include "platform/linux/windows_screen.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/memory_surface.h"

// Xlib's macros (None, Bool, Status) last, after every header that might use those words.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Takes a manager selection (a tray's, the settings') for the window and announces it to every
// client of the screen, as a manager that starts does.
inline void TakeManagerSelection(Display *display, Atom selection, Window window)
{
    XSetSelectionOwner(display, selection, window, CurrentTime);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display);
    event.xclient.message_type = XInternAtom(display, "MANAGER", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = long(selection);
    event.xclient.data.l[2] = long(window);
    XSendEvent(display, DefaultRootWindow(display), False, StructureNotifyMask, &event);
    XSync(display, False);
}

// Saves 0xRRGGBB pixels, row by row, as name.ppm in the screenshot folder (RY_SCREENSHOT_DIR),
// and beside it the PNG that convert makes of it, so that a person can look at what a test saw.
inline void SaveScreenshot(const std::string &name, uint32_t width, uint32_t height,
                           const std::vector<uint32_t> &pixels)
{
    const char *folder = getenv("RY_SCREENSHOT_DIR");
    if (folder == nullptr) return;
    std::string path = std::string(folder) + "/" + name;
    std::ofstream out(path + ".ppm", std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t pixel : pixels)
    {
        char rgb[3] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
        out.write(rgb, 3);
    }
    out.close();
    std::string command = "convert '" + path + ".ppm' '" + path + ".png' 2>/dev/null";
    (void)system(command.c_str());
}

// How long a windowed test waits for an answer of the server or the window manager before it
// calls the answer lost.
inline constexpr std::chrono::seconds kAnswerDeadline{20};

class X11Fixture : public StackFixture
{
  protected:
    RyWindowsScreen screen;
    Display *client = nullptr;
    std::string display_name;

    void SetUp() override
    {
        StackFixture::SetUp();
        display_name = UseTestDisplay();
        ASSERT_FALSE(display_name.empty()) << "no X server: run through ctest";
        client = XOpenDisplay(display_name.c_str());
        ASSERT_NE(client, nullptr);
        HostMessagesClear();
        ASSERT_TRUE(screen.Open());
        ASSERT_TRUE(screen.HasDisplay());
        RyScreenContextSet(&screen);
        RyDispatcher = new RyDispatch;
        RyDispatcher->AppendInternalStack(stack);
    }
    void TearDown() override
    {
        stack->CloseWindow();
        RyDispatcher->RemoveInternalStack(stack);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyWindowProcReset();
        screen.Close();
        RyScreenContextSet(nullptr);
        HostMessagesClear();
        if (client != nullptr) XCloseDisplay(client);
        unsetenv("DISPLAY");
        StackFixture::TearDown();
    }
    // Opens the stack's window in the mode, at the rectangle given.
    Window OpenStack(RyStackWindowMode mode, RyRectangle rect = {100, 100, 300, 200})
    {
        stack->SetRect(rect);
        stack->OpenWindow(mode);
        screen.Sync();
        const RyPlatformWindow *window = stack->GetWindow();
        return window == nullptr ? 0 : Window(reinterpret_cast<uintptr_t>(window->handle));
    }
    // Lets the engine take what the server sent until the predicate holds. The deadline is only
    // a bound for a fault: on a loaded machine the server and the window manager may answer
    // seconds late, and a test must wait for the answer, not for a time.
    template <typename Done> bool PumpUntil(Done done)
    {
        auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (done()) return true;
            XSync(client, False);
            screen.Sync();
            screen.Wait(0.005, true, false);
        }
        return done();
    }
    // Whether the server shows the window now; its attributes then go to r_attributes when
    // asked for.
    bool Viewable(Window window, XWindowAttributes *r_attributes = nullptr)
    {
        XWindowAttributes attributes;
        bool shown = window != 0 && XGetWindowAttributes(client, window, &attributes) != 0 &&
                     attributes.map_state == IsViewable;
        if (shown && r_attributes != nullptr) *r_attributes = attributes;
        return shown;
    }
    // Lets the engine take what the server sent until it shows the window.
    bool WaitUntilViewable(Window window, XWindowAttributes *r_attributes = nullptr)
    {
        return PumpUntil([&] { return Viewable(window, r_attributes); });
    }
    // Lets the engine take everything the server has sent so far: the round trips on both
    // connections bring every event caused by the requests made before them into the engine's
    // queue, which a few passes of its wait then empty.
    void Settle()
    {
        XSync(client, False);
        screen.Sync();
        for (int pass = 0; pass < 8; pass++)
            screen.Wait(0.005, true, false);
    }
    // Draws the whole of the stack (the fixture's unless another is given) into its window and
    // waits until the server has it.
    void RedrawWhole(uint16_t width, uint16_t height, RyStack *source = nullptr)
    {
        if (source == nullptr) source = stack;
        source->DirtyRect({0, 0, width, height});
        source->ApplyUpdates();
        screen.Sync();
        XSync(client, False);
    }
    // The window's pixels as the server shows them, and the stack (the fixture's unless another
    // is given) drawn into memory at the same size, each 0xRRGGBB, row by row; false when
    // either cannot be had.
    bool ReadBack(Window window, uint32_t width, uint32_t height, std::vector<uint32_t> &r_shown,
                  std::vector<uint32_t> &r_drawn, RyStack *source = nullptr)
    {
        if (source == nullptr) source = stack;
        RyMemoryStackSurface memory;
        RyGRegionRef all = nullptr;
        if (!memory.Create(width, height, true) || !RyGRegionCreate(all)) return false;
        bool drawn =
            RyGRegionSetRect(all, {0, 0, int32_t(width), int32_t(height)}) && memory.Lock();
        if (drawn)
        {
            source->Render(memory, all);
            memory.Unlock();
        }
        RyGRegionDestroy(all);
        XImage *image =
            drawn ? XGetImage(client, window, 0, 0, width, height, AllPlanes, ZPixmap) : nullptr;
        if (image == nullptr) return false;
        r_shown.assign(size_t(width) * height, 0);
        r_drawn.assign(size_t(width) * height, 0);
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width; x++)
            {
                r_shown[size_t(y) * width + x] =
                    uint32_t(XGetPixel(image, int(x), int(y))) & 0xFFFFFF;
                r_drawn[size_t(y) * width + x] = memory.GetPixel(x, y) & 0xFFFFFF;
            }
        XDestroyImage(image);
        return true;
    }
    // How many of the two pixel rows differ.
    static uint32_t CountDiffering(const std::vector<uint32_t> &shown,
                                   const std::vector<uint32_t> &drawn)
    {
        uint32_t differing = 0;
        for (size_t i = 0; i < shown.size() && i < drawn.size(); i++)
            if (shown[i] != drawn[i]) differing++;
        return differing;
    }
    // A property of a window as the test's own connection reads it.
    std::vector<long> Cardinals(Window window, const char *name)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::vector<long> items;
        if (XGetWindowProperty(client, window, XInternAtom(client, name, False), 0, 1024, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32)
            items.assign(reinterpret_cast<long *>(data), reinterpret_cast<long *>(data) + count);
        if (data != nullptr) XFree(data);
        return items;
    }
    std::string Bytes(Window window, const char *name)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::string text;
        if (XGetWindowProperty(client, window, XInternAtom(client, name, False), 0, 1024, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 8)
            text.assign(reinterpret_cast<char *>(data), count);
        if (data != nullptr) XFree(data);
        return text;
    }
    std::vector<std::string> AtomNames(Window window, const char *name)
    {
        std::vector<std::string> names;
        for (long atom : Cardinals(window, name))
            names.push_back(RyTestAtomName(client, Atom(atom)));
        return names;
    }
};
