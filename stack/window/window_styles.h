// The style words of a stack's window: the vocabulary in which the window's decorations, frame
// and behaviour are decided, whatever window system then shows them.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"

enum RyWindowStyle : uint32_t
{
    kRyWindowStyleThickFrame = 0x40000,
    kRyWindowStyleMaximizeBox = 0x10000,
    kRyWindowStyleMinimizeBox = 0x20000,
    kRyWindowStyleSystemMenu = 0x80000,
    kRyWindowStyleDialogFrame = 0x400000,
    kRyWindowStyleCaption = 0xC00000,
    kRyWindowStyleOverlapped = 0xCF0000,
    kRyWindowStylePopup = 0x80000000,
};

enum RyWindowExStyle : uint32_t
{
    kRyWindowExModalFrame = 0x1,
    kRyWindowExTopmost = 0x8,
    kRyWindowExTransparent = 0x20,
    kRyWindowExToolWindow = 0x80,
    kRyWindowExAppWindow = 0x40000,
    kRyWindowExLayered = 0x80000,
};

// The decorations word of a stack.
enum RyStackDecoration : uint16_t
{
    kRyDecorationTitle = 0x1,
    kRyDecorationMenu = 0x2,
    kRyDecorationMinimize = 0x4,
    kRyDecorationMaximize = 0x8,
    kRyDecorationClose = 0x10,
    kRyDecorationShape = 0x20,
    kRyDecorationSystemWindow = 0x100,
    kRyDecorationForceTaskbar = 0x400,
};

// Where a stack's window lies, for its size limits, in screen pixels: what its frame adds to the
// content, the main display's working area, and the working area, viewport and pixel scale of
// the display nearest to it.
struct RyWindowLimitsPlace
{
    int32_t frame_width, frame_height;
    RyRectangle primary_work;
    RyRectangle work;
    RyRectangle viewport;
    float scale;
};

// The sizes a stack's window may take, frame included, in screen pixels: maximised (with where
// it then goes, from the viewport's origin; only the modes below modal have these) and while
// it is resized.
struct RyMinMaxInfo
{
    int32_t max_width, max_height;
    int32_t max_x, max_y;
    int32_t min_track_width, min_track_height;
    int32_t max_track_width, max_track_height;
};
