// What a window manager is told of a stack's window on X: its type, its states, the Motif hints
// of its frame, and whether it belongs to another window, all read from the style words the
// stack computes (stack/window/window_styles.h) and its mode.
#pragma once

#include <cstdint>

struct RyX11WindowHints
{
    // The _NET_WM_WINDOW_TYPE atom's name.
    const char *type;
    bool modal, above, skip_taskbar;
    // Stays over its owner's window (WM_TRANSIENT_FOR).
    bool transient;
    // _MOTIF_WM_HINTS: flags, functions, decorations.
    uint32_t motif_flags, motif_functions, motif_decorations;
};

// can_close: the decorations let the user close the window.
RyX11WindowHints RyX11ComputeWindowHints(uint32_t mode, uint32_t style, uint32_t ex_style,
                                         bool can_close);

// The _NET_WM_WINDOW_OPACITY value of a window alpha, 0 for none (opaque).
uint32_t RyX11OpacityOf(uint8_t alpha);
