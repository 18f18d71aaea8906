// The one poll of a wait without window input to pump: the wake event, the channels, an extra
// descriptor, the interrupt signal's wake and every socket. The wake event is only watched,
// never consumed, so the next pass dispatches what woke it; the interrupt's wake is emptied, its
// flag left for the abort check of the wait.
#include <cmath>
#include <vector>

#include "objects/engine/notification_queue.h"
#include "objects/engine/open_tables.h"
#include "objects/system/wait_channels.h"
#include "platform/host/host_interrupt.h"
#include "platform/host/host_sockets.h"
#include "platform/host/host_sync.h"

namespace
{

RyWaitSocketFill s_fill = nullptr;
RyWaitSocketHandle s_handle = nullptr;

} // namespace

void RyWaitSetSocketHooks(RyWaitSocketFill fill, RyWaitSocketHandle handle)
{
    s_fill = fill;
    s_handle = handle;
}

bool RyWaitHasSockets()
{
    return s_fill != nullptr && RyOpenSocketCount != 0;
}

bool RyWaitPoll(double timeout, int extra_descriptor, bool &r_extra_ready)
{
    r_extra_ready = false;
    if (timeout > 0 && RyNotificationQueueAwaitPost()) return true;
    std::vector<HostPollEntry> entries;
    HostEvent *wake = RyNotificationQueueGetWakeEvent();
    int channels[kRyWaitLargestChannelCount];
    uint32_t channel_count = RyWaitGetChannels(channels);
    size_t first_socket = 0;
    bool activity = false;
    int interrupt = HostInterruptGetWakeDescriptor();
    try
    {
        auto watch = [&](int descriptor)
        {
            HostPollEntry entry;
            entry.descriptor = descriptor;
            entry.want_read = true;
            entries.push_back(entry);
        };
        if (wake != nullptr) watch(HostEventGetDescriptor(wake));
        for (uint32_t i = 0; i < channel_count; i++)
            watch(channels[i]);
        if (extra_descriptor >= 0) watch(extra_descriptor);
        if (interrupt >= 0) watch(interrupt);
        first_socket = entries.size();
        if (s_fill != nullptr) activity = s_fill(entries);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    if (entries.empty()) return activity;
    double milliseconds = activity || timeout <= 0 ? 0 : std::ceil(timeout * 1000);
    int32_t limit = milliseconds > 2e9 ? 2000000000 : int32_t(milliseconds);
    if (HostSocketPoll(entries.data(), uint32_t(entries.size()), limit) == 0) return activity;
    size_t index = wake != nullptr ? 1 : 0;
    bool served = false;
    for (uint32_t i = 0; i < channel_count; i++, index++)
        if (entries[index].readable) served = true;
    if (served) (void)RyWaitServeChannels();
    if (extra_descriptor >= 0) r_extra_ready = entries[index++].readable;
    bool interrupted = interrupt >= 0 && entries[index++].readable;
    if (interrupted) HostInterruptDrainWake();
    bool sockets = false;
    for (size_t i = first_socket; i < entries.size(); i++)
        if (entries[i].readable || entries[i].writable || entries[i].failed) sockets = true;
    if (sockets && s_handle != nullptr)
        s_handle(entries.data() + first_socket, uint32_t(entries.size() - first_socket));
    return served || sockets || activity;
}
