// The engine-wide settings scripts read and set without naming an object: the idle and caret
// timing, the window and keyboard behaviour flags and the locks. Each is one engine-wide value;
// the setters clamp what the value cannot hold and start what a change must trigger.
#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/run_state.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/core/visual_effects.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

#include <algorithm>

uint16_t RyExtendKey = 5;
bool RyPointerFocus = true;
bool RyRaiseMenus = true;
bool RyActivatePalettes = true;
bool RyHideBackdrop = false;
bool RyDontUseNS = false;
bool RyScreenSharedMemory = false;
bool RyRaiseWindows = false;

void RyInterfaceSettingsResetDefaults()
{
    RyBlinkRate = 600;
    RyExtendKey = 5;
    RyPointerFocus = true;
    RyEmacsKeyBindings = false;
    RyRaiseMenus = true;
    RyActivatePalettes = true;
    RyHideBackdrop = false;
    RyDontUseNS = false;
    RyScreenSharedMemory = false;
    RyRaiseWindows = false;
    RyInterfaceViewSettingsReset();
}

namespace
{

// The idle rate the row answers is 16 bits wide, so nothing larger is ever stored.
constexpr uint32_t kMaxIdleRate = 65535;

} // namespace

void RyExecInterface::GetIdleRate(RyExecContext &, uint16_t &r_value)
{
    r_value = uint16_t(std::min(RyIdleRate, kMaxIdleRate));
}

void RyExecInterface::SetIdleRate(RyExecContext &, uint16_t value)
{
    RyIdleRate = std::max<uint32_t>(value, 1);
}

// Ticks are sixtieths of a second.
void RyExecInterface::GetIdleTicks(RyExecContext &, uint16_t &r_value)
{
    r_value = uint16_t(std::min(RyIdleRate, kMaxIdleRate) * 60 / 1000);
}

void RyExecInterface::SetIdleTicks(RyExecContext &, uint16_t value)
{
    RyIdleRate = std::clamp<uint32_t>(uint32_t(value) * 1000 / 60, 1, kMaxIdleRate);
}

void RyExecInterface::GetBlinkRate(RyExecContext &, uint16_t &r_value)
{
    r_value = RyBlinkRate;
}

void RyExecInterface::SetBlinkRate(RyExecContext &, uint16_t value)
{
    RyBlinkRate = std::max<uint16_t>(value, 1);
}

void RyExecInterface::GetExtendKey(RyExecContext &, uint16_t &r_value)
{
    r_value = RyExtendKey;
}

void RyExecInterface::SetExtendKey(RyExecContext &, uint16_t value)
{
    RyExtendKey = value;
}

#define RY_STORED_FLAG(Name, variable)                                                             \
    void RyExecInterface::Get##Name(RyExecContext &, bool &r_value)                                \
    {                                                                                              \
        r_value = variable;                                                                        \
    }                                                                                              \
    void RyExecInterface::Set##Name(RyExecContext &, bool value)                                   \
    {                                                                                              \
        variable = value;                                                                          \
    }

RY_STORED_FLAG(PointerFocus, RyPointerFocus)
RY_STORED_FLAG(EmacsKeyBindings, RyEmacsKeyBindings)
RY_STORED_FLAG(RaiseMenus, RyRaiseMenus)
RY_STORED_FLAG(ActivatePalettes, RyActivatePalettes)
RY_STORED_FLAG(RaisePalettes, RyRaisePalettes)
RY_STORED_FLAG(HideBackdrop, RyHideBackdrop)
RY_STORED_FLAG(DontUseNS, RyDontUseNS)
RY_STORED_FLAG(ScreenSharedMemory, RyScreenSharedMemory)
RY_STORED_FLAG(RelayerGroupedControls, RyRelayerGroupedControls)
RY_STORED_FLAG(LockMessages, RyLockMessages)
RY_STORED_FLAG(LockRecent, RyLockRecent)

#undef RY_STORED_FLAG

void RyExecInterface::GetRaiseWindows(RyExecContext &, bool &r_value)
{
    r_value = RyRaiseWindows;
}

void RyExecInterface::SetRaiseWindows(RyExecContext &, bool value)
{
    RyRaiseWindows = value;
    RyScreenContextGet().SetRaiseWindows(value);
}

// Invisible objects show in every open stack from its next update.
void RyExecInterface::GetShowInvisibles(RyExecContext &, bool &r_value)
{
    r_value = RyShowInvisiblesDefault;
}

void RyExecInterface::SetShowInvisibles(RyExecContext &, bool value)
{
    RyShowInvisiblesDefault = value;
    RyRedrawDirtyAllStacks();
}

void RyExecInterface::GetLockErrorDialogs(RyExecContext &, bool &r_value)
{
    r_value = RyLockErrorDialogs;
}

// The object that set the lock is remembered, so that its stack can be told of the errors.
void RyExecInterface::SetLockErrorDialogs(RyExecContext &context, bool value)
{
    RyLockErrorDialogs = value;
    RyObjectHandle::AssignFromObject(RyErrorDialogObject, context.GetObject());
}

void RyExecInterface::GetLockCursor(RyExecContext &, bool &r_value)
{
    r_value = RyLockCursor;
}

// Unlocked, the stack the script runs in shows the cursor it should have by now.
void RyExecInterface::SetLockCursor(RyExecContext &context, bool value)
{
    RyLockCursor = value;
    if (value || context.GetObject() == nullptr) return;
    RyObject *stack = context.GetObject()->GetStack();
    if (stack != nullptr && stack->GetType() == kRyTypeStack)
        RyStackResetCursor(static_cast<RyStack *>(stack), false);
}

void RyExecInterface::GetLockMenus(RyExecContext &, bool &r_value)
{
    r_value = RyLockMenus;
}

void RyExecInterface::SetLockMenus(RyExecContext &, bool value)
{
    RyLockMenus = value;
    RyScreenContextGet().UpdateMenuBar();
}

void RyExecInterface::GetLockMoves(RyExecContext &, bool &r_value)
{
    r_value = RyScreenContextGet().GetLockMoves();
}

void RyExecInterface::SetLockMoves(RyExecContext &, bool value)
{
    RyScreenContextGet().SetLockMoves(value);
}

void RyExecInterface::GetLockScreen(RyExecContext &, bool &r_value)
{
    r_value = RyRedrawIsScreenLocked();
}

// Each true needs its own false; the last one plays the effects queued meanwhile. A false with
// the screen unlocked changes nothing.
void RyExecInterface::SetLockScreen(RyExecContext &, bool value)
{
    if (value)
    {
        if (RyLockScreenCount < UINT32_MAX) RyRedrawLockScreen();
        return;
    }
    if (RyRedrawIsScreenLocked()) (void)RyRedrawUnlockScreenWithEffects();
}
