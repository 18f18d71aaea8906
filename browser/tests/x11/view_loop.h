// What the windowed view tests share: the private X server's display, taken from the file the
// test fixture writes, and the loop run as the engine's wait runs it (GLib's context, then the
// library's actions) until a condition holds.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "browser/browser.h"
#include "platform/host/host_webkit.h"

// The display's name, set as DISPLAY too; empty outside ctest.
inline std::string TestDisplay()
{
    const char *file = getenv("RY_X11_DISPLAY_FILE");
    if (file == nullptr) return "";
    std::ifstream in(file);
    std::string display;
    std::getline(in, display);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    return display;
}

// False when the condition still fails after the seconds, or the library gives no loop.
template <typename Done> bool PumpUntil(Done done, double seconds = 20)
{
    RyBrowserRunloopCallback run = nullptr;
    void *context = nullptr;
    if (!RyBrowserLibraryGetRunloopCallback(run, context)) return false;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end) return false;
        HostWebKitIterate(0.05);
        run(context);
    }
    return true;
}
