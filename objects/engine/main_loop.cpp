// The main loop's iteration and shut-down. A faceless engine quits on its own once nothing can
// happen any more: no wait in progress, no timed message, no open stack and no socket. Shut-down
// runs in a fixed order: stacks close while scripts may still answer, then messages are locked
// and everything else goes.
#include <new>

#include "foundation/text/locale.h"
#include "foundation/values/memory.h"
#include "foundation/values/value.h"
#include "objects/appearance/patterns.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_hooks.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/globals.h"
#include "objects/engine/library_hooks.h"
#include "objects/engine/open_tables.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/script_lists.h"
#include "objects/engine/startup.h"
#include "objects/engine/state.h"
#include "objects/externals/external.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/object.h"
#include "objects/system/clipboard.h"
#include "objects/system/facade.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/printer.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/diagnostic_list.h"
#include "script/run_state.h"
#include "script/variable.h"

namespace
{

constexpr double kMainLoopWaitLimit = 60.0;

template <typename T> void Release(T *&x_value)
{
    if (x_value != nullptr) RyValueRelease(x_value);
    x_value = nullptr;
}

bool HasOpenStacks()
{
    return RyEngineStackLayer.has_open_stacks != nullptr && RyEngineStackLayer.has_open_stacks();
}

void ReleaseStartupArguments()
{
    for (uint32_t i = 0; i < RyStartupArgumentCount; i++)
        RyValueRelease(RyStartupArguments[i]);
    RyMemoryDeleteArray(RyStartupArguments);
    RyStartupArguments = nullptr;
    RyStartupArgumentCount = 0;
}

void FreePrinter()
{
    if (RySystemPrinter != RyCurrentPrinter && RySystemPrinter != nullptr)
    {
        RySystemPrinter->Finalize();
        delete RySystemPrinter;
    }
    if (RyCurrentPrinter != nullptr)
    {
        RyCurrentPrinter->Finalize();
        delete RyCurrentPrinter;
    }
    RyCurrentPrinter = RySystemPrinter = nullptr;
}

void FreeTheme()
{
    RyNativeTheme *theme = RyEngineTheme;
    if (theme == nullptr) return;
    RyEngineThemeMakeCurrent(nullptr);
    theme->Finalize();
    delete theme;
}

} // namespace

bool RyMainLoopIteration()
{
    RyScreenContext &screen = RyScreenContextGet();
    if (RyWaitDepth == 0 && screen.PendingMessageCount() == 0 && !HasOpenStacks() &&
        RyOpenSocketCount == 0)
    {
        RyObject *card = RyEventQueueCurrentCardOfDefaultStack != nullptr
                             ? RyEventQueueCurrentCardOfDefaultStack()
                             : nullptr;
        // A faceless stack without cards, such as a script-only one, hears it itself.
        if (card == nullptr) card = RyObjectHandle::Get(RyDefaultStack);
        if (card != nullptr) card->Message(kRyShutDownName, nullptr);
        RyQuitFlag = 1;
        return false;
    }
    screen.Wait(kMainLoopWaitLimit, true, true);
    if (RyEngineStackLayer.reset_lock_state != nullptr) RyEngineStackLayer.reset_lock_state(true);
    if ((RyPendingActions & kRyPendingScreenUpdate) != 0)
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
    // The trace target is told once; one that died meanwhile is owed nothing.
    RyObjectHandle *trace = RyTraceTarget;
    RyTraceTarget = nullptr;
    if (RyObjectHandle::IsValid(trace))
        RyObjectHandle::Get(trace)->Message(kRyTraceDoneName, nullptr);
    RyObjectHandle::Release(trace);
    if (RyEngineStackLayer.delete_pending_stacks != nullptr)
        RyEngineStackLayer.delete_pending_stacks();
    RyScriptListsPurge();
    screen.HandleSignals();
    RySystemAlarm(0);
    return true;
}

int32_t RyEngineShutdown()
{
    // Before the screen goes: it unloads them.
    if (RyEngineRuntime.finalize_fonts != nullptr) RyEngineRuntime.finalize_fonts();
    // Scripts still answer while the stacks close.
    if (RyEngineStackLayer.close_all_stacks != nullptr) RyEngineStackLayer.close_all_stacks();
    RyScreenContextGet().DoRunloopActions();
    if (RyEngineExtensions.finalize != nullptr) RyEngineExtensions.finalize();
    if (RyEngineStackLayer.clear_selection_and_undo != nullptr)
        RyEngineStackLayer.clear_selection_and_undo();
    if (RyEngineStackLayer.stop_sound != nullptr) RyEngineStackLayer.stop_sound();
    RyLockMessages = true;
    RySystemKillAllProcesses();
    // A clipboard manager takes the contents before the boards let them go.
    RyClipboardsFlush();
    RyClipboardsClear();
    RyOpenTablesClose();
    if (RyEngineStackLayer.free != nullptr) RyEngineStackLayer.free();
    // The default context answers for the root, so it goes first.
    delete RyEngineDefaultContext;
    RyEngineDefaultContext = nullptr;
    // The root deletes the main stacks it holds, and their substacks with them.
    if (RyDispatcher != nullptr) (void)RyDispatcher->Close();
    delete RyDispatcher;
    // Every object that used a pattern has closed and given it back; what is left is dropped.
    RyPatternCacheClear();
    // Every list that used an external went with its stack or the root.
    RyExternal::UnloadAll();
    RyScreenContextGet().ClearTimedMessages();
    RyScreenContextGet().Close();
    RyDeletionPoolsFinalize();
    RyScriptListsPurge();
    RyScriptListsClear();
    RyEngineGlobalsFinalize();
    if (RyEngineRuntime.finalize_interface != nullptr) RyEngineRuntime.finalize_interface();
    delete RyParseErrors;
    delete RyExecErrors;
    RyParseErrors = RyExecErrors = nullptr;
    RyClipboardsFree();
    FreePrinter();
    if (RyEngineWidgets.destroy_router != nullptr) RyEngineWidgets.destroy_router();
    if (RyEngineSslFinalize != nullptr) RyEngineSslFinalize();
    RySystemServicesFinalize();
    FreeTheme();
    Release(RyEnvironment);
    Release(RyCommandName);
    Release(RyCommandArguments);
    if (RyEngineScreen != nullptr)
    {
        RyScreenContextSet(nullptr);
        delete RyEngineScreen;
        RyEngineScreen = nullptr;
    }
    ReleaseStartupArguments();
    RyEventQueueFinalize();
    RyEventHooksClear();
    if (RyEngineRuntime.finalize_formats != nullptr) RyEngineRuntime.finalize_formats();
    RyPredefinedNamesFinalize();
    if (RyUserLocale != nullptr) RyLocaleRelease(RyUserLocale);
    if (RyEnglishLocale != nullptr) RyLocaleRelease(RyEnglishLocale);
    RyUserLocale = RyEnglishLocale = nullptr;
    Release(RyApplicationFolder);
    Release(RyExecutablePath);
    Release(RyDisplayName);
    RyObjectHandle::AssignFromObject(RyTraceTarget, nullptr);
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    return RyExitCode;
}
