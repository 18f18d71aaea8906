/*
 * Holds the state the stack layer shares across the engine: the current tool, the look and its
 * measures, drag and mouse targets, and the home, menu and focused stacks. The initial values
 * serve until the first reset, which the engine hooks run at start-up and again after freeing the
 * lists and templates.
 */
#include "stack/engine_view.h"

#include <initializer_list>

uint32_t RyCurrentTool = kRyToolBrowse;
// With no native theme on this platform the stand-in reports the look it would emulate.
uint32_t RyLookAndFeel = kRyLookWindows95;
uint32_t RyThemeEmulatedLook = 0;
uint16_t RyFocusBorderWidth = 2;
uint16_t RySizeUnit = 8;
uint16_t RyDefaultMargin = 4;
bool RyRelayerGroupedControls = false;
bool RyShowInvisiblesDefault = false;
RyObjectHandle *RyMouseControl = nullptr;
RyObjectHandle *RyDragDestination = nullptr;
RyObjectHandle *RyDragSource = nullptr;
RyObjectHandle *RyDropChunkField = nullptr;
bool RyDragging = false;
RyObjectHandle *RyHomeStack = nullptr;
RyObjectHandle *RyMenuStack = nullptr;
RyObjectHandle *RyFocusedStack = nullptr;

// Repeats the initial values above, so a default changed in one place must change in both.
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
    RyDragging = false;
    for (RyObjectHandle **handle :
         {&RyMouseControl, &RyDragDestination, &RyDragSource, &RyDropChunkField, &RyHomeStack,
          &RyMenuStack, &RyFocusedStack, &RyMenubar, &RyDefaultMenubar})
        RyObjectHandle::AssignFromObject(*handle, nullptr);
}
