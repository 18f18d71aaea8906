// The style words of a stack's window: the vocabulary in which the window's decorations, frame
// and behaviour are decided, whatever window system then shows them.
#pragma once

#include <cstdint>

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
