// The least start-up: what the main loop and the message path need to run without a window and
// without stacks — the predefined names, the error lists, the engine's variables, the deletion
// pools and the event queue. Shut-down undoes it in reverse.
#include "objects/engine_startup.h"

#include <new>

#include "foundation/values/error.h"
#include "objects/deletion_pool.h"
#include "objects/engine_globals.h"
#include "objects/engine_state.h"
#include "objects/event_queue.h"
#include "objects/object.h"
#include "objects/predefined_names.h"
#include "platform/windows/screen_context.h"
#include "platform/windows/wait_state.h"
#include "script/diagnostic_list.h"

bool RyEngineStartup(const RyEngineStartupRecord &)
{
    if (!RyPredefinedNamesInitialize()) return false;
    RyParseErrors = new (std::nothrow) RyDiagnosticList;
    RyExecErrors = new (std::nothrow) RyDiagnosticList;
    if (RyParseErrors == nullptr || RyExecErrors == nullptr || !RyEngineGlobalsInitialize() ||
        !RyDeletionPoolsInitialize())
        return false;
    RyEventQueueInitialize();
    RyScreenContextGet();
    return true;
}

int32_t RyEngineShutdown()
{
    RyScreenContextGet().DoRunloopActions();
    RyScreenContextGet().ClearTimedMessages();
    RyEventQueueFinalize();
    RyDeletionPoolsFinalize();
    RyEngineGlobalsFinalize();
    delete RyParseErrors;
    delete RyExecErrors;
    RyParseErrors = RyExecErrors = nullptr;
    RyPredefinedNamesFinalize();
    return 0;
}

bool RyMainLoopIteration()
{
    RyScreenContext &screen = RyScreenContextGet();
    // No stack, socket or process can be open yet: pending messages and waits alone keep the
    // engine running.
    if (RyWaitDepth == 0 && screen.PendingMessageCount() == 0)
    {
        RyObject *card = RyEventQueueCurrentCardOfDefaultStack != nullptr
                             ? RyEventQueueCurrentCardOfDefaultStack()
                             : nullptr;
        if (card != nullptr) card->Message(kRyShutDownName, nullptr);
        RyQuitFlag = 1;
        return true;
    }
    screen.Wait(60, true, true);
    if ((RyPendingActions & 1) != 0) RyEngineDoPendingActions(1);
    screen.HandleSignals();
    return true;
}
