// The wait of the system services without a window system: it sleeps in one poll on the
// notification queue's wake event, which every cross-thread post and the event queue's posts
// signal, on the wait's channels (the relaunch socket) and on the engine's sockets. The wake
// is left signalled for the next pass, which dispatches what woke it.
#include "objects/system/wait.h"

#include "objects/system/wait_channels.h"

bool RySystemWaitForEvents(double timeout, int extra_descriptor)
{
    bool extra_ready = false;
    return RyWaitPoll(timeout, extra_descriptor, extra_ready);
}
