// The wait's extra channels: a small table of the main thread. Serving takes a copy first, since
// a handler may run a script that adds or removes a channel.
#include "objects/system/wait_channels.h"

namespace
{

struct Channel
{
    int descriptor;
    void (*ready)();
};

Channel s_channels[kRyWaitLargestChannelCount];
uint32_t s_count = 0;

} // namespace

bool RyWaitAddChannel(int descriptor, void (*ready)())
{
    for (uint32_t i = 0; i < s_count; i++)
        if (s_channels[i].descriptor == descriptor)
        {
            s_channels[i].ready = ready;
            return true;
        }
    if (s_count == kRyWaitLargestChannelCount) return false;
    s_channels[s_count++] = {descriptor, ready};
    return true;
}

void RyWaitRemoveChannel(int descriptor)
{
    for (uint32_t i = 0; i < s_count; i++)
        if (s_channels[i].descriptor == descriptor)
        {
            s_channels[i] = s_channels[--s_count];
            return;
        }
}

uint32_t RyWaitGetChannels(int *r_descriptors)
{
    for (uint32_t i = 0; i < s_count; i++)
        r_descriptors[i] = s_channels[i].descriptor;
    return s_count;
}

bool RyWaitServeChannels()
{
    Channel channels[kRyWaitLargestChannelCount];
    uint32_t count = s_count;
    for (uint32_t i = 0; i < count; i++)
        channels[i] = s_channels[i];
    for (uint32_t i = 0; i < count; i++)
        channels[i].ready();
    return count != 0;
}
