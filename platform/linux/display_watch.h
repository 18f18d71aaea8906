// A run on the base screen (a script file run without a user interface) waits without the
// message queue, so nothing reads the display's connection, though one may be open. Watched
// among the waits' channels, the connection is read as data arrives: the window messages it
// makes, which no window is there to serve, are let go, and a server that has gone ends the
// process with the windowed engine's message and exit code.
#pragma once

// Watches the connection, when there is one, in every wait from now on; only for a run that
// stays on the base screen, whose waits have no other reader of it. False when the waits
// watch as many channels as they can.
[[nodiscard]] bool RyDesktopWatchDisplayInBaseWaits();
