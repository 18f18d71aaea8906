// The wait of the screen without a window system. Each pass runs the run-loop actions and the
// notification queue, fires at most one due timed message or one queued event, and then sleeps
// until the next message is due, the deadline comes, another thread wakes it or the interrupt
// signal arrives. The base screen's Wait runs it through the engine hooks
// (objects/system/screen_engine.cpp).
#include <algorithm>

#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/notification_queue.h"
#include "objects/modes/variant_screen.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/object.h"
#include "objects/system/screen_engine.h"
#include "objects/system/wait.h"
#include "platform/host/host_interrupt.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/parameter.h"

bool RyScreenEngineWait(RyScreenContext &screen, double duration, bool dispatch, bool any_event)
{
    RyWaitDepth++;
    RyDeletionPoolPush(dispatch);
    double now = RyScreenGetCurrentTime();
    double deadline = std::max(0.0, duration) + now;
    bool quit = false;
    for (;;)
    {
        screen.DoRunloopActions();
        bool notified = RyNotificationQueueDispatch(dispatch);
        double limit = deadline;
        bool fired = screen.HandlePendingMessages(now, limit, dispatch);
        if (!fired && dispatch) fired = RyEventQueueDispatch();
        screen.HandleSignals();
        RyModeOnWaitPass();
        if ((notified || fired) && any_event) break;
        if (RyQuitFlag != 0)
        {
            quit = true;
            break;
        }
        bool handled = false;
        // A wait of no time with messages still looks once at the sockets and the other
        // channels without sleeping: a script looping on it while it waits for a peer must hear
        // the peer. One without messages is the engine checking for the abort key, which must
        // not serve sockets under a read in progress.
        if (limit > now || (dispatch && limit == now))
            handled = RySystemWaitForEvents(fired ? 0 : limit - now, -1);
        // Without windows the interrupt signal is the abort key: it ends the wait as it
        // arrives, rather than when the wait's time is up.
        if (HostInterruptIsPending() && RyScreenContext::AbortKeyPressed())
        {
            quit = true;
            break;
        }
        now = RyScreenGetCurrentTime();
        if (now >= deadline || (any_event && (handled || fired || notified))) break;
    }
    RyDeletionPoolPop(dispatch);
    RyWaitDepth--;
    return quit || RyQuitFlag != 0;
}

void RyScreenContext::HandleSignals()
{
    for (uint16_t which = 0; which < 2; which++)
        while (RyUserSignalCounts[which] > 0)
        {
            RyUserSignalCounts[which]--;
            RyObject *card = RyEventQueueCurrentCardOfDefaultStack != nullptr
                                 ? RyEventQueueCurrentCardOfDefaultStack()
                                 : nullptr;
            if (card == nullptr) continue;
            RyOwned<RyString> number;
            RyOwned<RyName> signal;
            RyParameter parameter;
            if (!RyNameCreateWithNativeChars("signal", 6, signal.out()) ||
                !RyStringFormat(number.out(), "%u", unsigned(which + 1)) ||
                !parameter.SetValue(RyValueOf(number.get())))
            {
                RyErrorReset();
                continue;
            }
            card->Message(signal, &parameter);
        }
}
