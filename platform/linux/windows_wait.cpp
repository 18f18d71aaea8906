// The wait of the window system's screen. Each pass moves in what other threads posted, runs the
// run-loop actions and the notification queue, then either fires the next due timed message or
// lets one window message through, whichever is due first, so that a timed message never waits
// behind a burst of input that came after its time. The pump sleeps in poll() on the message
// queue, the notification queue's wake event and the wait's channels until its time-out, and on
// GLib's default context while web views can be made.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/notification_queue.h"
#include "objects/modes/variant_screen.h"
#include "objects/object/deletion_pool.h"
#include "objects/system/wait_channels.h"
#include "platform/host/host_interrupt.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_time.h"
#include "platform/host/host_webkit.h"
#include "platform/interface/wait_state.h"
#include "platform/linux/key_codes.h"
#include "platform/linux/window_proc.h"
#include "platform/linux/windows_screen.h"
#include "script/run_state.h"

namespace
{

RyPumpState s_idle_pump = {0, 0, 0, 0, 1, 2, 0};
// Seconds between the sockets' polls while the pump sleeps on window input.
constexpr double kSocketStep = 0.02;

bool IsKeyMessage(uint32_t message)
{
    return message == kHostMessageKeyDown || message == kHostMessageKeyUp ||
           message == kHostMessageSysKeyDown || message == kHostMessageSysKeyUp;
}

// Sleeps on the message queue, the notification queue's wake event and the channels. While web
// views can be made GLib's default context sleeps with them, since their signals and answers
// come through it: its descriptors are watched too, its next timeout ends the sleep, and what
// became ready is dispatched after it (r_web_handled), as a message would be.
HostWaitResult Sleep(int32_t milliseconds, bool &r_web_handled)
{
    // Main thread only, and nothing runs between filling it and the sleep's end.
    static std::vector<int> s_descriptors;
    int channels[kRyWaitLargestChannelCount];
    uint32_t channel_count = RyWaitGetChannels(channels);
    const int *descriptors = channels;
    uint32_t count = channel_count;
    bool web = false;
    int32_t web_timeout = -1;
    try
    {
        s_descriptors.assign(channels, channels + channel_count);
        web = HostWebKitWaitBegin(s_descriptors, web_timeout);
        descriptors = s_descriptors.data();
        count = uint32_t(s_descriptors.size());
    }
    catch (const std::bad_alloc &)
    {
        // Without room for GLib's descriptors the sleep watches the engine's alone.
    }
    if (web && web_timeout >= 0 && web_timeout < milliseconds) milliseconds = web_timeout;
    HostWaitResult woken =
        HostMessagesWait(milliseconds, RyNotificationQueueGetWakeEvent(), descriptors, count);
    r_web_handled = web && HostWebKitWaitEnd();
    return woken;
}

} // namespace

RyPumpState *RyCurrentPumpState = &s_idle_pump;
uint32_t RyMessageTime = 0;

double RyMessageEngineTime(uint32_t message_time, double now)
{
    // The message's age on the tick clock, which an unsigned difference keeps right across the
    // clock's wrap; a stamp from the future (a clock stepped back) counts as now.
    uint32_t age = HostTimeGetTickCount() - message_time;
    return age > 0x7FFFFFFFu ? now : now - age / 1000.0;
}

bool RyPumpMessages(RyWindowsScreen &screen, double timeout, bool dispatch, bool, bool &r_abort,
                    bool &r_input_handled)
{
    RyPumpState state = {uint8_t(dispatch), 0, 0, 0, 1, 2, 0};
    RyPumpState *saved = RyCurrentPumpState;
    RyCurrentPumpState = &state;
    HostMessage message;
    bool have = false;
    std::list<RyQueuedInput> &pending = screen.GetPendingInput();
    if (dispatch && !pending.empty())
    {
        const RyQueuedInput &record = pending.front();
        state.fresh = 0;
        RyModifierSnapshot = record.modifiers;
        message = {record.window, record.message, record.wparam, record.lparam, record.time};
        pending.pop_front();
        have = true;
    }
    else
    {
        have = HostMessagesPeek(message, 0, 0, true);
        // Sockets are not watched by the message wait: once the engine uses them they get a
        // poll of their own on every pass, and the wait sleeps in short steps meanwhile.
        bool sockets = RyWaitHasSockets();
        bool extra_ready = false;
        if (!have && sockets && RyWaitPoll(0, -1, extra_ready)) state.handled = 1;
        if (!have && timeout > 0 && state.handled == 0 && !RyNotificationQueueAwaitPost())
        {
            double milliseconds =
                std::floor(std::min(timeout, sockets ? kSocketStep : timeout) * 1000);
            int32_t wait = milliseconds > 2e9 ? 2000000000 : int32_t(milliseconds);
            bool web_handled = false;
            HostWaitResult woken = Sleep(wait, web_handled);
            if (web_handled) state.handled = 1;
            // A request from another process counts as a handled event, as a message to the
            // hidden window would.
            if (woken == kHostWaitDescriptor && RyWaitServeChannels()) state.handled = 1;
            // The interrupt signal is an abort key too: it ends the wait as the key would,
            // rather than when the wait's time is up.
            if (HostInterruptIsPending() && RyScreenContext::AbortKeyPressed()) state.abort = 1;
            if (woken != kHostWaitTimedOut) have = HostMessagesPeek(message, 0, 0, true);
        }
    }
    if (have)
    {
        RyMessageTime = message.time;
        if (IsKeyMessage(message.message))
        {
            state.key_code = RyKeyCode(screen, uint32_t(message.wparam), message.lparam);
            state.key_transition =
                message.message == kHostMessageKeyUp || message.message == kHostMessageSysKeyUp ? 1
                                                                                                : 0;
            RyPlatformWindow window = {0, message.window};
            bool engine_window =
                RyDispatcher != nullptr && RyDispatcher->FindStackByWindowId(window) != nullptr;
            bool system = message.message == kHostMessageSysKeyDown ||
                          message.message == kHostMessageSysKeyUp;
            HostMessage character;
            // Only the character right behind the key is the key's: a later one is another
            // key's, which its own message brings.
            if (engine_window && state.fresh != 0 &&
                HostMessagesTakeFirst(character, system ? kHostMessageSysChar : kHostMessageChar,
                                      system ? kHostMessageSysDeadChar : kHostMessageDeadChar))
            {
                character.window = message.window;
                message = character;
            }
        }
        RyWindowProc(screen, message.window, message.message, message.wparam, message.lparam);
    }
    r_abort = state.abort != 0;
    r_input_handled = state.input_handled != 0;
    bool handled = state.handled != 0;
    RyCurrentPumpState = saved;
    return handled;
}

bool RyWindowsScreen::Wait(double duration, bool dispatch, bool any_event)
{
    RyDeletionPoolPush(dispatch);
    RyWaitDepth++;
    double now = RyScreenGetCurrentTime();
    double deadline = std::max(0.0, duration) + now;
    bool abort = false;
    for (;;)
    {
        DrainInbox();
        DoRunloopActions();
        if (RyNotificationQueueDispatch(dispatch) && any_event) break;
        double next = PendingMessageCount() != 0 ? GetTimedMessages().front().fire_time : deadline;
        HostMessage first;
        double message_time =
            HostMessagesPeek(first, 0, 0, false) ? RyMessageEngineTime(first.time, now) : DBL_MAX;
        bool fired = false;
        double remaining;
        if (message_time > next)
        {
            double limit = deadline;
            fired = HandlePendingMessages(now, limit, dispatch);
            remaining = fired ? 0 : limit - now;
        }
        else
            remaining = next - now;
        remaining = std::max(0.0, std::min(remaining, deadline - now));
        RyModeOnWaitPass();
        if (RyQuitFlag != 0)
        {
            abort = true;
            break;
        }
        if (dispatch && RyEventQueueDispatch())
        {
            if (any_event) break;
        }
        else
        {
            bool input_handled = false;
            bool handled =
                RyPumpMessages(*this, remaining, dispatch, any_event, abort, input_handled);
            if ((handled || fired) && any_event) break;
        }
        if (abort) break;
        if (RyQuitFlag != 0)
        {
            abort = true;
            break;
        }
        if ((RyPendingActions & kRyPendingScreenUpdate) != 0)
            RyEngineDoPendingActions(kRyPendingScreenUpdate);
        now = RyScreenGetCurrentTime();
        if (now >= deadline) break;
    }
    RyWaitDepth--;
    if ((RyPendingActions & kRyPendingScreenUpdate) != 0)
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
    RyDeletionPoolPop(dispatch);
    return abort;
}
