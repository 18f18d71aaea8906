// The least wait of the system services: no socket is open yet, so the wait sleeps on the
// notification queue's wake event, which every cross-thread post and the event queue's posts
// signal, and on the wait's channels (the relaunch socket). The wake is left signalled for the
// next pass, which dispatches what woke it.
#include "platform/windows/system_wait.h"

#include <cmath>

#include "objects/notification_queue.h"
#include "platform/host/host_sync.h"
#include "platform/windows/wait_channels.h"

bool RySystemWaitForEvents(double timeout, int extra_descriptor)
{
    int descriptors[kRyWaitLargestChannelCount + 1];
    uint32_t count = RyWaitGetChannels(descriptors);
    if (extra_descriptor >= 0) descriptors[count++] = extra_descriptor;
    HostEvent *wake = RyNotificationQueueGetWakeEvent();
    if ((wake == nullptr && count == 0) || (timeout <= 0 && count == 0)) return false;
    double milliseconds = timeout > 0 ? std::ceil(timeout * 1000) : 0;
    int32_t limit = milliseconds > 2e9 ? 2000000000 : int32_t(milliseconds);
    if (HostEventWaitWithDescriptors(wake, limit, descriptors, count) != kHostEventDescriptorReady)
        return false;
    return RyWaitServeChannels();
}
