// The display's connection among the base screen's wait channels.
#include "platform/linux/display_watch.h"

#include "objects/system/wait_channels.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_x11.h"

namespace
{

void ReadDisplay()
{
    // Each peek with an empty queue reads the connection first, which is where a lost server
    // is noticed.
    HostMessage message;
    while (HostMessagesPeek(message, 0, 0, true))
    {
    }
}

} // namespace

bool RyDesktopWatchDisplayInBaseWaits()
{
    int descriptor = HostX11ConnectionDescriptor();
    return descriptor < 0 || RyWaitAddChannel(descriptor, ReadDisplay);
}
