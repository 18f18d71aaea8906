// The selection events the connection's reader hands over before it translates the rest.
#pragma once

#include <X11/Xlib.h>

// Serves a selection request, notes a lost selection or moves an outgoing INCR transfer on;
// answers whether the event was the selections' alone.
bool HostX11SelectionHandleEvent(XEvent &event);
