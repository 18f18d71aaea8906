// The hooks through which the screen base reaches the engine: the notification queue starts
// with a screen and stops when it goes, together with the timed messages it still holds; the
// stacks update the menu bar and the build's mode decides on pixel scaling.
#include "objects/system/screen_engine.h"

#include "objects/engine/notification_queue.h"
#include "objects/modes/variant_screen.h"
#include "objects/object/handle.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/screen_engine.h"
#include "stack/window/screen_menubar.h"

namespace
{

void Start()
{
    // The queue keeps working without its wake event only as far as posts go: waits then sleep
    // their full time. Start-up checks the queue itself.
    (void)RyNotificationQueueInitialize();
}

void Finish(RyScreenContext &screen)
{
    RyNotificationQueueFinalize();
    screen.ClearTimedMessages();
}

void RetainHandle(RyObjectHandle *handle)
{
    (void)RyObjectHandle::Retain(handle);
}

void ReleaseHandle(RyObjectHandle *handle)
{
    RyObjectHandle::Release(handle);
}

} // namespace

void RyScreenInstallEngineHooks()
{
    RyScreenEngineLayer = {
        Start,        Finish,        RyScreenEngineWait,   RyNotificationQueueWake,
        RetainHandle, ReleaseHandle, RyStackUpdateMenuBar, RyModeEnablesPixelScaling};
}
