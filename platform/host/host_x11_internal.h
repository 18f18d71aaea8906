// What the files of the X connection share: the display and its input method.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <map>
#include <set>
#include <string>

#include "platform/host/host_x11.h"
#include "platform/host/host_x11_library.h"

struct HostX11State
{
    Display *display = nullptr;
    std::string name;
    void *display_change_window = nullptr;
    bool has_randr = false;
    int randr_event_base = 0;
    XIM input_method = nullptr;
    // One input context per window, for the text of its key presses.
    std::map<Window, XIC> contexts;
    HostX11KeyMapper key_mapper = nullptr;
    // The last press, for telling a double click from two presses.
    Window press_window = 0;
    unsigned int press_button = 0;
    Time press_time = 0;
    int press_x = 0, press_y = 0;
    bool press_was_double = false;
    // The windows of 32-bit pixels with alpha, their visual and colormap, and the context that
    // draws on them.
    std::set<Window> alpha_windows;
    Visual *alpha_visual = nullptr;
    Colormap alpha_colormap = 0;
    GC alpha_gc = nullptr;
    // The window the pointer last entered, 0 once it left.
    Window pointer_window = 0;
};

extern HostX11State g_host_x11;

Atom HostX11Atom(const char *name);
// Gives back the pixel buffer, before the connection closes.
void HostX11ReleasePixelBuffer(void);
