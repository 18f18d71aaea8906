#include "platform/linux/x11_window_hints.h"

#include "stack/core/stack.h"
#include "stack/window/window_styles.h"

namespace
{

// The Motif hints' bits.
enum : uint32_t
{
    kMotifFunctions = 1,
    kMotifDecorations = 2,
    kFunctionResize = 2,
    kFunctionMove = 4,
    kFunctionMinimize = 8,
    kFunctionMaximize = 16,
    kFunctionClose = 32,
    kDecorBorder = 2,
    kDecorResize = 4,
    kDecorTitle = 8,
    kDecorMenu = 16,
    kDecorMinimize = 32,
    kDecorMaximize = 64,
};

} // namespace

RyX11WindowHints RyX11ComputeWindowHints(uint32_t mode, uint32_t style, uint32_t ex_style,
                                         bool can_close)
{
    RyX11WindowHints hints = {};
    switch (mode)
    {
    case kRyStackModeModeless:
    case kRyStackModeModal:
    case kRyStackModeSheet:
        hints.type = "_NET_WM_WINDOW_TYPE_DIALOG";
        break;
    case kRyStackModePalette:
        hints.type = "_NET_WM_WINDOW_TYPE_UTILITY";
        break;
    case kRyStackModeToolTip:
        hints.type = "_NET_WM_WINDOW_TYPE_TOOLTIP";
        break;
    default:
        hints.type = "_NET_WM_WINDOW_TYPE_NORMAL";
        break;
    }
    hints.modal = mode == kRyStackModeModal || mode == kRyStackModeSheet;
    hints.transient = hints.modal || mode == kRyStackModePalette;
    hints.above = (ex_style & kRyWindowExTopmost) != 0;
    hints.skip_taskbar = (ex_style & kRyWindowExToolWindow) != 0;
    hints.motif_flags = kMotifFunctions | kMotifDecorations;
    uint32_t functions = kFunctionMove, decorations = 0;
    if ((style & kRyWindowStyleCaption) == kRyWindowStyleCaption)
        decorations |= kDecorTitle | kDecorBorder;
    if ((style & kRyWindowStyleDialogFrame) != 0) decorations |= kDecorBorder;
    if ((style & kRyWindowStyleThickFrame) != 0)
    {
        decorations |= kDecorResize | kDecorBorder;
        functions |= kFunctionResize;
    }
    if ((style & kRyWindowStyleSystemMenu) != 0)
    {
        decorations |= kDecorMenu;
        if (can_close) functions |= kFunctionClose;
    }
    if ((style & kRyWindowStyleMinimizeBox) != 0)
    {
        decorations |= kDecorMinimize;
        functions |= kFunctionMinimize;
    }
    if ((style & kRyWindowStyleMaximizeBox) != 0)
    {
        decorations |= kDecorMaximize;
        functions |= kFunctionMaximize;
    }
    hints.motif_functions = functions;
    hints.motif_decorations = decorations;
    return hints;
}

uint32_t RyX11OpacityOf(uint8_t alpha)
{
    return alpha == 255 ? 0 : uint32_t(alpha) * 0x01010101u;
}
