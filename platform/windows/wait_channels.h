// Descriptors that every wait watches besides its message queue and wake event: a channel that
// other processes reach, such as the single-instance relaunch socket. When one becomes readable
// the wait runs its handler on the main thread, where scripts may run. A handler may be called
// when nothing is pending and must then do nothing.
#pragma once

#include <cstdint>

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
