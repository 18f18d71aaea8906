// The engine-wide values that stacks, cards and controls read and write: the tool in use, the
// look, the control under the mouse, the drag handles, the stacks the engine remembers and the
// few global properties the card and control code consult. Plain globals of the main thread,
// set to their start values by RyStackGlobalsReset.
#pragma once

#include <cstdint>

#include "objects/object/handle.h"
#include "platform/interface/screen_types.h"

// Tools by their place in the tool names.
enum RyTool : uint32_t
{
    kRyToolUndefined = 0,
    kRyToolBrowse = 1,
    kRyToolBrush = 2,
    kRyToolBucket = 3,
    kRyToolButton = 4,
    kRyToolCurve = 5,
    kRyToolDropper = 6,
    kRyToolEraser = 7,
    kRyToolField = 8,
    kRyToolGraphic = 9,
    kRyToolHelp = 10,
    kRyToolImage = 11,
    kRyToolLasso = 12,
    kRyToolLine = 13,
    kRyToolOval = 14,
    kRyToolPencil = 15,
    kRyToolPointer = 16,
    kRyToolPolygon = 17,
    kRyToolRectangle = 18,
    kRyToolRegularPolygon = 19,
    kRyToolRoundRect = 20,
    kRyToolScrollbar = 21,
    kRyToolPlayer = 22,
    kRyToolBrowser = 23,
    kRyToolSelect = 24,
    kRyToolSpray = 25,
    kRyToolText = 26,
};

// The tools that paint into an image: brush, bucket, the shapes, pencil, spray and text (2, 3,
// 5, 13, 14, 15, 17 to 20, 25 and 26).
inline bool RyToolPaints(uint32_t tool)
{
    switch (tool)
    {
    case 2:
    case 3:
    case 5:
    case 13:
    case 14:
    case 15:
    case 17:
    case 18:
    case 19:
    case 20:
    case 25:
    case 26:
        return true;
    default:
        return false;
    }
}

// The "lookandfeel" numbers drawing code tests.
enum RyLook : uint32_t
{
    kRyLookAppearanceManager = 1,
    kRyLookMotif = 2,
    kRyLookMacintosh = 4,
    kRyLookWindows95 = 5,
};

extern uint32_t RyCurrentTool;
extern uint32_t RyLookAndFeel;
// "navigationarrows": the arrow keys a card leaves move through the cards.
extern bool RyNavigationArrows;
// "selectionmode": what a rubber band selects, a control it encloses or one it touches.
enum RySelectionModeValue : uint32_t
{
    kRySelectionSurround = 0,
    kRySelectionIntersect = 1,
};
extern uint32_t RySelectionMode;
// "selectgroupedcontrols": a rubber band selects the controls inside groups, never the groups.
extern bool RySelectGroupedControls;
// The look a native theme emulates; 0 while no theme is active.
extern uint32_t RyThemeEmulatedLook;
// The kind of the active native theme (6 draws menus with its own colours and frame); 0 while no
// theme is active.
uint32_t RyActiveThemeKind();
extern uint16_t RyFocusBorderWidth;
extern uint16_t RySizeUnit;
extern uint16_t RyDefaultMargin;
extern bool RyRelayerGroupedControls;
// "repeatdelay" and "repeatrate" (milliseconds before a held scroll arrow repeats and between
// repeats, the rate at least 1) and "proportionalthumbs": what scrollbars read.
extern uint32_t RyRepeatDelay;
extern uint32_t RyRepeatRate;
extern bool RyProportionalThumbs;
// The engine-wide "showinvisibles" default a stack answers when it sets nothing.
extern bool RyShowInvisiblesDefault;
// "underlinelinks": whether the text of links is underlined.
extern bool RyUnderlineLinks;
// The control the mouse is in, and the ends of a drag and drop while one is in progress.
extern RyObjectHandle *RyMouseControl;
extern RyObjectHandle *RyDragDestination;
extern RyObjectHandle *RyDragSource;
extern RyObjectHandle *RyDropChunkField;
extern bool RyDragging;
// The home stack and the stack shown as a menu.
extern RyObjectHandle *RyHomeStack;
extern RyObjectHandle *RyMenuStack;
// The stack whose window has the keyboard focus.
extern RyObjectHandle *RyFocusedStack;
// The menu-bar group the focused stack shows, and "defaultmenubar", the one shown when it
// shows none.
extern RyObjectHandle *RyMenubar;
extern RyObjectHandle *RyDefaultMenubar;

// Editing controls with the pointer: the size of a selection handle, the distances between
// the mouse and the edges being dragged (recorded when a handle is hit), the height over the
// width when a resize began (kept with Shift), and "centered", which mirrors a resize on the
// opposite side.
extern uint16_t RySelectionHandleSize;
// How far right and down new and copied objects are put from where they would be; 32.
extern uint16_t RyNewObjectOffset;
extern int16_t RyGrabOffsetX;
extern int16_t RyGrabOffsetY;
extern double RyResizeRatio;
extern bool RyCentered;
// "selectionhandlecolor", the colour the handles are filled with, and whether the handles are
// hidden, as the drag command hides them while it drags.
extern RyColor RySelectionHandleColor;
extern bool RyHideSelectionHandles;

// Back to the start values, every handle released.
void RyStackGlobalsReset();
