// The style words follow from the decorations (when set) or the mode's defaults, the mode, the
// resizable flag, the blend and whether mouse input passes through.
#include "stack/window/window_styles.h"
#include "stack/core/stack.h"

// Works out both style words in local copies and hands them to the caller once, at the end. The
// decorations, or a fixed titled default when none are set, give the first value; the mode then
// adds to it or replaces it. The steps after the switch only add bits, so no mode can drop what
// they set; moving them earlier would change the result.
void RyStack::ComputeWindowStyles(uint32_t &r_style, uint32_t &r_ex_style) const
{
    uint32_t style = 0, ex = 0;
    bool decorated = (GetFlags() & kRyStackFlagDecorationsSet) != 0;
    bool resizable = (GetFlags() & kRyStackFlagResizable) != 0;
    bool titled = !decorated || (m_decorations & kRyDecorationTitle) != 0;
    bool by_mode = true;
    if (decorated)
    {
        if ((m_decorations & kRyDecorationTitle) != 0) style |= kRyWindowStyleCaption;
        if ((m_decorations & kRyDecorationMenu) != 0) style |= kRyWindowStyleSystemMenu;
        if ((m_decorations & kRyDecorationMinimize) != 0)
            style |= kRyWindowStyleMinimizeBox | kRyWindowStyleSystemMenu;
        if ((m_decorations & kRyDecorationMaximize) != 0)
            style |= kRyWindowStyleMaximizeBox | kRyWindowStyleSystemMenu;
        if ((m_decorations & kRyDecorationSystemWindow) != 0) ex |= kRyWindowExTopmost;
        if ((m_decorations & kRyDecorationForceTaskbar) != 0) ex |= kRyWindowExAppWindow;
        // Decorations that name no title, menu or box make a bare popup, and the switch on the
        // mode is skipped: a word of 0x10 gives 0x80000000 and 0x80.
        if (style == 0)
        {
            style = kRyWindowStylePopup;
            ex |= kRyWindowExToolWindow;
            by_mode = false;
        }
    }
    else
        style = kRyWindowStyleCaption | kRyWindowStyleSystemMenu | kRyWindowStyleMinimizeBox;
    constexpr uint32_t kSizing = kRyWindowStyleThickFrame | kRyWindowStyleMaximizeBox;
    if (by_mode) switch (m_mode)
        {
        case kRyStackModeEditable:
        case kRyStackModeTopLevel:
            if (!decorated) style |= kRyWindowStyleOverlapped;
            // An undecorated window of fixed size goes from 0xCF0000 to 0xCA0000: the maximize box
            // leaves with the sizing border, even when the decorations asked for it.
            style = resizable ? style | kRyWindowStyleThickFrame : style & ~kSizing;
            break;
        case kRyStackModeModeless:
            style |= kRyWindowStylePopup | kRyWindowStyleDialogFrame | 0x800;
            style = resizable ? style | kRyWindowStyleThickFrame : style & ~kSizing;
            // Assigned, not added: extended bits taken from the decorations are dropped, and
            // topmost returns through the system-window test after the switch.
            ex = kRyWindowExToolWindow;
            break;
        case kRyStackModePalette:
        case kRyStackModeDrawer:
            if (titled) ex |= kRyWindowExToolWindow;
            if (resizable) style |= kRyWindowStyleThickFrame;
            break;
        case kRyStackModeModal:
        case kRyStackModeSheet:
            // Replaces the style built so far; a titled, resizable window ends as 0x80C40880.
            style = 0x880;
            ex = kRyWindowExModalFrame;
            if (resizable) style |= kRyWindowStyleThickFrame;
            if (titled)
            {
                style |= kRyWindowStylePopup | kRyWindowStyleCaption;
                ex |= kRyWindowExToolWindow;
            }
            break;
        default:
            style = kRyWindowStylePopup;
            ex = kRyWindowExToolWindow | kRyWindowExTopmost;
            break;
        }
    if (decorated && (m_decorations & kRyDecorationSystemWindow) != 0)
    {
        ex |= kRyWindowExTopmost;
        if (resizable) style |= kRyWindowStyleThickFrame;
    }
    if (m_applied_blend < 100) ex |= kRyWindowExLayered;
    // Windows lets the mouse through to what lies beneath when both bits are set, so the layered
    // bit is added even at a blend of 100.
    if (m_ignore_mouse_events) ex |= kRyWindowExLayered | kRyWindowExTransparent;
    r_style = style;
    r_ex_style = ex;
}
