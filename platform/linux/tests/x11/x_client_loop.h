// What the tests' own X clients share: an atom's name, and the loop of a client's thread that
// hands each event to the client until it is told to stop.
#pragma once

#include <poll.h>

#include <atomic>
#include <string>

// Xlib's macros last, after every header that might use their words.
#include <X11/Xlib.h>

// The atom's name; empty for None.
inline std::string RyTestAtomName(Display *display, Atom atom)
{
    if (atom == None) return "";
    char *name = XGetAtomName(display, atom);
    std::string text = name != nullptr ? name : "";
    if (name != nullptr) XFree(name);
    return text;
}

// Takes the connection's events one by one until stop is set, waking every 5 ms to look.
template <typename Handle>
void RyTestPumpEvents(Display *display, const std::atomic<bool> &stop, Handle handle)
{
    pollfd descriptor = {ConnectionNumber(display), POLLIN, 0};
    while (!stop)
    {
        if (XPending(display) == 0)
        {
            (void)poll(&descriptor, 1, 5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        handle(event);
    }
}
