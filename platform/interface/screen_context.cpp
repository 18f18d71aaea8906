// The screen base's own data and fixed answers: the beep setting, the lists it answers empty,
// the abort flag, the windows it hands out, and the screen the engine uses; and the base's
// calls into its engine half, which the object model gives.
#include "platform/interface/screen_context.h"

#include <new>

#include "foundation/strings/strings.h"
#include "foundation/values/value.h"
#include "platform/host/host_files.h"
#include "platform/host/host_interrupt.h"
#include "platform/host/host_time.h"
#include "platform/interface/printer.h"
#include "platform/interface/screen_engine.h"
#include "platform/interface/wait_state.h"

namespace
{

RyScreenContext *s_screen = nullptr;

} // namespace

RyScreenEngineHooks RyScreenEngineLayer = {};
RyScreenContext *(*RyPlatformScreenCreate)() = nullptr;
uint16_t RyUserSignalCounts[2] = {0, 0};
bool RyUsePixelScaling = false;
double RyPixelScale = 1.0;

double RyScreenGetCurrentTime()
{
    return HostTimeGetMonotonicSeconds();
}

RyScreenContext::RyScreenContext()
{
    if (RyScreenEngineLayer.start != nullptr) RyScreenEngineLayer.start();
}

RyScreenContext::~RyScreenContext()
{
    if (RyScreenEngineLayer.finish != nullptr) RyScreenEngineLayer.finish(*this);
    // The motions form a ring: opened, it is let go of from its first motion on.
    if (m_motions != nullptr) m_motions->previous->next = nullptr;
    while (RyObjectMotion *motion = m_motions)
    {
        m_motions = motion->next;
        if (RyScreenEngineLayer.release_handle != nullptr)
            RyScreenEngineLayer.release_handle(motion->target);
        delete motion;
    }
    while (RyRunloopAction *action = m_actions)
    {
        m_actions = action->next;
        delete action;
    }
}

bool RyScreenContext::Wait(double duration, bool dispatch, bool any_event)
{
    if (RyScreenEngineLayer.wait == nullptr) return RyQuitFlag != 0;
    return RyScreenEngineLayer.wait(*this, duration, dispatch, any_event);
}

void RyScreenContext::Wake()
{
    if (RyScreenEngineLayer.wake != nullptr) RyScreenEngineLayer.wake();
}

void RyScreenContext::UpdateMenuBar()
{
    if (RyScreenEngineLayer.update_menu_bar != nullptr) RyScreenEngineLayer.update_menu_bar();
}

bool RyScreenContext::SetBeepSound(RyStringRef name)
{
    if (RyStringIsEqualToCString(name, "internal", kRyStringOptionCaseless))
        m_beep_sound = kRyBeepSoundInternal;
    else if (RyStringIsEqualToCString(name, "system", kRyStringOptionCaseless))
        m_beep_sound = kRyBeepSoundSystem;
    else
        return false;
    return true;
}

bool RyScreenContext::GetBeepSound(RyStringRef &r_sound)
{
    const char *sound = m_beep_sound == kRyBeepSoundInternal ? "internal" : "system";
    return RyStringCreateWithCString(sound, r_sound);
}

bool RyScreenContext::GetKeysDown(RyStringRef &r_list)
{
    r_list = RyValueRetain(kRyEmptyString);
    return true;
}

RyPrinter *RyScreenContext::CreatePrinter()
{
    return new (std::nothrow) RyPrinter;
}

RyPrinter *RyScreenContext::CreatePrinterForDestination(const char *, const char *,
                                                        const RyPrinterOptions &, const RyPrinter &)
{
    return nullptr;
}

void RyScreenContext::SetupPixelScaling()
{
    // Every display here maps one logical pixel to one device pixel, so scaling is allowed but
    // changes nothing.
    RyUsePixelScaling = RyScreenEngineLayer.mode_scales_pixels != nullptr &&
                        RyScreenEngineLayer.mode_scales_pixels();
    RyPixelScale = 1.0;
}

bool RyScreenContext::ListPrinters(RyStringRef &r_list)
{
    r_list = RyValueRetain(kRyEmptyString);
    return true;
}

// Without windows the abort key is the interrupt signal, honoured while interrupts are
// allowed; one that arrives while they are not is left for later.
void TakeInterruptSignal()
{
    if (RyAllowInterrupts && HostInterruptTake()) RyScreenContext::SetAbortKeyPressed();
}

bool RyScreenContext::AbortKeyPressed()
{
    TakeInterruptSignal();
    bool pressed = s_abort_key;
    s_abort_key = false;
    return pressed;
}

bool RyScreenContext::AbortKeyIsPending()
{
    TakeInterruptSignal();
    return s_abort_key;
}

void RyScreenContext::Beep()
{
    // A terminal rings on the bell character; anywhere else it is one byte nobody reads.
    const char bell = '\a';
    (void)HostFileWrite(HostFileGetStandard(kHostStandardError), &bell, 1);
}

bool RyScreenContext::NewWindow(RyPlatformWindow &r_window)
{
    uintptr_t handle = m_last_window + 1;
    // A window starts with no size, until its stack places it.
    try
    {
        m_windows.push_back({handle, {0, 0, 0, 0}});
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    m_last_window = handle;
    r_window = {0, reinterpret_cast<void *>(handle)};
    return true;
}

void RyScreenContext::DestroyWindow(RyPlatformWindow &window)
{
    auto handle = reinterpret_cast<uintptr_t>(window.handle);
    std::erase_if(m_windows,
                  [handle](const WindowGeometry &entry) { return entry.handle == handle; });
}

bool RyScreenContext::GetWindowGeometry(const RyPlatformWindow &window, RyRectangle &r_rect)
{
    auto handle = reinterpret_cast<uintptr_t>(window.handle);
    for (const WindowGeometry &entry : m_windows)
        if (entry.handle == handle && handle != 0)
        {
            r_rect = entry.rect;
            return true;
        }
    return false;
}

void RyScreenContext::SetWindowGeometry(const RyPlatformWindow &window, const RyRectangle &rect)
{
    auto handle = reinterpret_cast<uintptr_t>(window.handle);
    for (WindowGeometry &entry : m_windows)
        if (entry.handle == handle && handle != 0) entry.rect = rect;
}

void RyScreenContext::SetAbortKeyPressed()
{
    s_abort_key = true;
}

RyScreenContext &RyScreenContextGet()
{
    // Never destroyed: what it still holds at exit (a timed message nobody cleared) would be let
    // go after the foundation, whose names and values it refers to, has shut down.
    static RyScreenContext &s_base = *new RyScreenContext;
    return s_screen != nullptr ? *s_screen : s_base;
}

void RyScreenContextSet(RyScreenContext *screen)
{
    s_screen = screen;
}
