// The least wait of the system services: no socket is open yet, so the wait sleeps on the
// notification queue's wake event, which every cross-thread post and the event queue's posts
// signal. The wake is left signalled for the next pass, which dispatches what woke it.
#include "platform/windows/system_wait.h"

#include <cmath>

#include "objects/notification_queue.h"
#include "platform/host/host_sync.h"

bool RySystemWaitForEvents(double timeout, int)
{
    HostEvent *wake = RyNotificationQueueGetWakeEvent();
    if (wake == nullptr || timeout <= 0) return false;
    double milliseconds = std::ceil(timeout * 1000);
    if (HostEventWait(wake, milliseconds > 2e9 ? 2000000000 : int32_t(milliseconds)))
        HostEventSignal(wake);
    return false;
}
