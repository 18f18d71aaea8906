// Descriptors that every wait watches besides its message queue and wake event: a channel that
// other processes reach, such as the single-instance relaunch socket. When one becomes readable
// the wait runs its handler on the main thread, where scripts may run. A handler may be called
// when nothing is pending and must then do nothing.
#pragma once

#include <cstdint>
#include <vector>

// The most channels watched at once.
constexpr uint32_t kRyWaitLargestChannelCount = 4;

// Watches the descriptor; false when as many channels are watched already. Adding one that is
// watched replaces its handler.
[[nodiscard]] bool RyWaitAddChannel(int descriptor, void (*ready)());
void RyWaitRemoveChannel(int descriptor);
// The descriptors watched, at most kRyWaitLargestChannelCount of them; answers how many.
uint32_t RyWaitGetChannels(int *r_descriptors);
// Runs the handler of every channel watched; true when there is any.
bool RyWaitServeChannels();

// The sockets' part of every wait, given by the socket layer when it opens its first socket:
// the fill hook appends what each socket wants watched and answers whether a socket posted a
// message since it last looked (the wait then does not sleep); the handle hook serves what
// became ready.
struct HostPollEntry;
using RyWaitSocketFill = bool (*)(std::vector<HostPollEntry> &x_entries);
using RyWaitSocketHandle = void (*)(const HostPollEntry *entries, uint32_t count);
void RyWaitSetSocketHooks(RyWaitSocketFill fill, RyWaitSocketHandle handle);
// Whether the socket layer has joined the waits and has sockets open.
bool RyWaitHasSockets();
// Sleeps at most the time-out in seconds on the notification queue's wake event, the channels,
// the extra descriptor (when not negative) and the sockets, then serves the channels and the
// sockets that are ready. True when anything was served or a socket had posted a message;
// r_extra_ready tells whether the extra descriptor became readable.
bool RyWaitPoll(double timeout, int extra_descriptor, bool &r_extra_ready);
