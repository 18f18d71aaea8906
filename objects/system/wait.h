// The system services' wait for sockets and other descriptors, used by the screen's wait when it
// has no window system to pump.
#pragma once

// Sleeps for at most the time-out in seconds, waking early when another thread posts to the
// notification queue or a descriptor (the extra one, when not negative, or one of the wait's
// channels) becomes readable or a socket becomes ready; true when a channel or a socket was
// served.
bool RySystemWaitForEvents(double timeout, int extra_descriptor);
