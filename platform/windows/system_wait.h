// The system services' wait for sockets and other descriptors, used by the screen's wait when it
// has no window system to pump.
#pragma once

// Sleeps for at most the time-out in seconds, waking early when another thread posts to the
// notification queue; true when a socket was handled. With no sockets of its own yet, it only
// sleeps and wakes.
bool RySystemWaitForEvents(double timeout, int extra_descriptor);
