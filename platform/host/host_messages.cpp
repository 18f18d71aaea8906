// One process-wide queue under a mutex, with an event that is signalled while messages are
// queued, so a poll() can wait for messages, the notification queue's wake event and sockets at
// once. The key state is updated when a key or button message is posted, as the window system
// saw the key go down, not when the engine gets round to it.
#include "platform/host/host_messages.h"

#include <atomic>
#include <cerrno>
#include <deque>
#include <mutex>
#include <new>
#include <poll.h>
#include <vector>

#include "platform/host/host_interrupt.h"
#include "platform/host/host_sync.h"
#include "platform/host/host_time.h"

namespace
{

std::mutex s_lock;
std::deque<HostMessage> s_queue;
HostEvent *s_ready = nullptr;
std::atomic<uint8_t> s_keys[256];
int s_source = -1;
bool (*s_source_read)(void) = nullptr;

void ReadSource()
{
    if (s_source_read != nullptr) (void)s_source_read();
}

HostEvent *ReadyEvent()
{
    if (s_ready == nullptr && !HostEventCreate(s_ready)) s_ready = nullptr;
    return s_ready;
}

void SetKey(uint32_t key, bool down)
{
    if (key >= 256) return;
    uint8_t state = s_keys[key].load(std::memory_order_relaxed);
    // Bit 0: down; bit 1: toggled, flipped on each press.
    uint8_t next = down ? uint8_t(state | 1) : uint8_t(state & ~1);
    if (down && (state & 1) == 0) next ^= 2;
    s_keys[key].store(next, std::memory_order_relaxed);
}

// A key's state follows its messages as they are taken, so that the modifiers read while a key
// message is handled are those it was typed with, whatever came in behind it.
void TrackKey(const HostMessage &message)
{
    if (message.message == kHostMessageKeyDown || message.message == kHostMessageSysKeyDown)
        SetKey(uint32_t(message.wparam), true);
    else if (message.message == kHostMessageKeyUp || message.message == kHostMessageSysKeyUp)
        SetKey(uint32_t(message.wparam), false);
}

// The buttons are down from the moment they are posted.
void TrackButtons(const HostMessage &message)
{
    switch (message.message)
    {
    case kHostMessageLeftButtonDown:
    case kHostMessageLeftButtonDoubleClick:
        SetKey(kHostKeyLeftButton, true);
        break;
    case kHostMessageLeftButtonUp:
        SetKey(kHostKeyLeftButton, false);
        break;
    case kHostMessageRightButtonDown:
    case kHostMessageRightButtonDoubleClick:
        SetKey(kHostKeyRightButton, true);
        break;
    case kHostMessageRightButtonUp:
        SetKey(kHostKeyRightButton, false);
        break;
    case kHostMessageMiddleButtonDown:
    case kHostMessageMiddleButtonDoubleClick:
        SetKey(kHostKeyMiddleButton, true);
        break;
    case kHostMessageMiddleButtonUp:
        SetKey(kHostKeyMiddleButton, false);
        break;
    default:
        break;
    }
}

} // namespace

bool HostMessagesPostMessage(const HostMessage &message)
{
    std::lock_guard<std::mutex> hold(s_lock);
    HostEvent *ready = ReadyEvent();
    if (ready == nullptr) return false;
    // The event stays signalled while anything is queued: only the first message signals it.
    bool was_empty = s_queue.empty();
    try
    {
        s_queue.push_back(message);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    TrackButtons(message);
    if (was_empty) HostEventSignal(ready);
    return true;
}

bool HostMessagesPost(void *window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    return HostMessagesPostMessage({window, message, wparam, lparam, HostTimeGetTickCount()});
}

void HostMessagesSetSource(int descriptor, bool (*read)(void))
{
    s_source = descriptor;
    s_source_read = descriptor >= 0 ? read : nullptr;
}

namespace
{

// What the source has not yet posted comes after everything queued, so the source is read only
// when the queue has no message for the question: a queued one answers it without a system call.
bool PeekQueued(HostMessage &r_message, uint32_t first, uint32_t last, bool remove)
{
    std::lock_guard<std::mutex> hold(s_lock);
    bool any = first == 0 && last == 0;
    for (auto entry = s_queue.begin(); entry != s_queue.end(); ++entry)
    {
        if (!any && (entry->message < first || entry->message > last)) continue;
        r_message = *entry;
        if (remove)
        {
            TrackKey(*entry);
            s_queue.erase(entry);
            if (s_queue.empty()) HostEventReset(s_ready);
        }
        return true;
    }
    return false;
}

// Whether the first message lies in the range (false for none), taken when it does.
bool TakeQueued(HostMessage &r_message, uint32_t first, uint32_t last, bool &r_empty)
{
    std::lock_guard<std::mutex> hold(s_lock);
    r_empty = s_queue.empty();
    if (r_empty || s_queue.front().message < first || s_queue.front().message > last) return false;
    r_message = s_queue.front();
    TrackKey(r_message);
    s_queue.pop_front();
    if (s_queue.empty()) HostEventReset(s_ready);
    return true;
}

} // namespace

bool HostMessagesPeek(HostMessage &r_message, uint32_t first, uint32_t last, bool remove)
{
    if (PeekQueued(r_message, first, last, remove)) return true;
    ReadSource();
    return PeekQueued(r_message, first, last, remove);
}

bool HostMessagesTakeFirst(HostMessage &r_message, uint32_t first, uint32_t last)
{
    bool empty = false;
    if (TakeQueued(r_message, first, last, empty)) return true;
    // A first message outside the range stays first whatever the source has.
    if (!empty) return false;
    ReadSource();
    return TakeQueued(r_message, first, last, empty);
}

void HostMessagesClear(void)
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_queue.clear();
    if (s_ready != nullptr) HostEventReset(s_ready);
}

HostWaitResult HostMessagesWait(int32_t timeout_ms, HostEvent *event, const int *descriptors,
                                uint32_t count)
{
    HostEvent *ready;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        ready = ReadyEvent();
        if (!s_queue.empty()) return kHostWaitMessage;
    }
    ReadSource();
    {
        std::lock_guard<std::mutex> hold(s_lock);
        if (!s_queue.empty()) return kHostWaitMessage;
    }
    std::vector<pollfd> entries;
    int interrupt = HostInterruptGetWakeDescriptor();
    try
    {
        if (interrupt >= 0) entries.push_back({interrupt, POLLIN, 0});
        if (ready != nullptr) entries.push_back({HostEventGetDescriptor(ready), POLLIN, 0});
        if (event != nullptr) entries.push_back({HostEventGetDescriptor(event), POLLIN, 0});
        for (uint32_t i = 0; i < count; i++)
            entries.push_back({descriptors[i], POLLIN, 0});
        if (s_source >= 0) entries.push_back({s_source, POLLIN, 0});
    }
    catch (const std::bad_alloc &)
    {
        return kHostWaitTimedOut;
    }
    int result;
    do
        result = poll(entries.data(), nfds_t(entries.size()), timeout_ms < 0 ? -1 : timeout_ms);
    while (result < 0 && errno == EINTR);
    if (result <= 0) return kHostWaitTimedOut;
    size_t index = 0;
    if (interrupt >= 0 && (entries[index++].revents & POLLIN) != 0)
    {
        HostInterruptDrainWake();
        return kHostWaitInterrupt;
    }
    if (ready != nullptr && (entries[index++].revents & POLLIN) != 0) return kHostWaitMessage;
    if (event != nullptr && (entries[index++].revents & POLLIN) != 0) return kHostWaitEvent;
    if (s_source >= 0 && (entries.back().revents & (POLLIN | POLLHUP | POLLERR)) != 0)
    {
        // What the source had may have been only replies, or events of no window: without a
        // message and without a readable channel the wait has simply been woken.
        bool posted = s_source_read != nullptr && s_source_read();
        bool other = false;
        for (size_t i = index; i + 1 < entries.size(); i++)
            other = other || (entries[i].revents & POLLIN) != 0;
        if (posted) return kHostWaitMessage;
        if (!other) return kHostWaitTimedOut;
    }
    return kHostWaitDescriptor;
}

bool HostMessagesIsKeyDown(uint32_t key)
{
    return key < 256 && (s_keys[key].load(std::memory_order_relaxed) & 1) != 0;
}

bool HostMessagesIsKeyToggled(uint32_t key)
{
    return key < 256 && (s_keys[key].load(std::memory_order_relaxed) & 2) != 0;
}

void HostMessagesSetKeyDown(uint32_t key, bool down)
{
    SetKey(key, down);
}
