/*
 * Holds the start values of the engine-wide settings and puts them back on request. A value such
 * as RySizeUnit has its start value written twice, in its initialiser and in RyStackGlobalsReset,
 * so a change to one must be made to the other. The reset also covers globals defined elsewhere,
 * among them the tool-tip delay, the cursors and the menu bars.
 */
#include "stack/window/engine_view.h"

#include <initializer_list>

#include "platform/interface/native_theme.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/tool_tip.h"

uint32_t RyCurrentTool = kRyToolBrowse;
// With no native theme on this platform the stand-in reports the look it would emulate.
uint32_t RyLookAndFeel = kRyLookWindows95;
uint32_t RyThemeEmulatedLook = 0;
uint32_t RySelectionMode = kRySelectionIntersect;
bool RySelectGroupedControls = false;
uint16_t RyFocusBorderWidth = 2;
uint16_t RySizeUnit = 8;
uint16_t RyDefaultMargin = 4;
bool RyRelayerGroupedControls = false;
bool RyShowInvisiblesDefault = false;
bool RyUnderlineLinks = true;
uint32_t RyRepeatDelay = 250;
uint32_t RyRepeatRate = 50;
bool RyProportionalThumbs = true;
RyObjectHandle *RyMouseControl = nullptr;
RyObjectHandle *RyDragDestination = nullptr;
RyObjectHandle *RyDragSource = nullptr;
RyObjectHandle *RyDropChunkField = nullptr;
bool RyDragging = false;
uint16_t RySelectionHandleSize = 8;
uint16_t RyNewObjectOffset = 32;
int16_t RyGrabOffsetX = 0;
int16_t RyGrabOffsetY = 0;
double RyResizeRatio = 1;
bool RyCentered = false;
RyColor RySelectionHandleColor = {0, 0, 0};
bool RyHideSelectionHandles = false;
RyObjectHandle *RyHomeStack = nullptr;
RyObjectHandle *RyMenuStack = nullptr;
RyObjectHandle *RyFocusedStack = nullptr;

void RyStackGlobalsReset()
{
    RyCurrentTool = kRyToolBrowse;
    RyLookAndFeel = kRyLookWindows95;
    RyThemeEmulatedLook = 0;
    RyFocusBorderWidth = 2;
    RySizeUnit = 8;
    RyDefaultMargin = 4;
    RyRelayerGroupedControls = false;
    RyShowInvisiblesDefault = false;
    RyUnderlineLinks = true;
    RyRepeatDelay = 250;
    RyRepeatRate = 50;
    RyProportionalThumbs = true;
    RyDragging = false;
    // Not defined here, but reset with the rest.
    RyToolTipDelay = 500;
    RySelectionHandleSize = 8;
    RyNewObjectOffset = 32;
    RyGrabOffsetX = RyGrabOffsetY = 0;
    RyResizeRatio = 1;
    RyCentered = false;
    RySelectionHandleColor = {0, 0, 0};
    RyHideSelectionHandles = false;
    RyScriptCursor = RyDefaultCursor = 0;
    RyTextCursorCount = 0;
    RyIconifiedStackCount = 0;
    // The list holds the addresses of the globals, so each assignment changes the global itself
    // and not a copy. Assigning a null object releases what the handle held; overwriting the
    // pointer directly would skip that release.
    for (RyObjectHandle **handle :
         {&RyMouseControl, &RyDragDestination, &RyDragSource, &RyDropChunkField, &RyHomeStack,
          &RyMenuStack, &RyFocusedStack, &RyMenubar, &RyDefaultMenubar})
        RyObjectHandle::AssignFromObject(*handle, nullptr);
}

uint32_t RyActiveThemeKind()
{
    // The emulated look decides whether a theme counts as active: while it is 0 the answer is 0
    // and the native theme is not asked.
    return RyThemeEmulatedLook != 0 ? RyNativeThemeGet().GetThemeId() : 0;
}
