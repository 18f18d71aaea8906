// What one draw of a button works out first and its steps share: the face, the content's
// centre, the states that steer colours, and what the theme took over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stack/drawing/context.h"

struct RyButtonDrawState
{
    RyContext &context;
    RyRectangle face;
    int32_t center_x = 0, center_y = 0;
    bool check_or_radio = false;
    bool hilited = false;
    bool armed = false;
    bool focused = false;
    bool disabled = false;
    // A theme is present, and it is of the newer kind that draws option menus.
    bool theme = false;
    bool vista_theme = false;
    // The push-button face drawn by the theme or the Macintosh emulation, and whether it is
    // the theme's background too (the button sets no background of its own).
    bool themed_face = false;
    bool theme_background = false;
    bool mac_option_entry = false;
    bool selected_entry = false;
    // The theme drew the whole entry of a generated menu, and what it was told of a pop-up
    // item (RyThemeMenuItemFlags; 0 for a menu bar's item).
    bool theme_drawn = false;
    uint32_t theme_item = 0;
    int32_t press_offset = 0;
    // The label's clip, narrowed by an option menu's decoration.
    RyRectangle label_clip = {0, 0, 0, 0};
    bool icon_drawn = false;
};

// The drawing steps' small helpers: coordinates worked out in 32 bits cut to the context's 16,
// a point of them, an open polyline through a fixed list of points, and the shadow grey.
namespace RyButtonPixels
{

constexpr RyColor kDarkGray = {0x7070, 0x7070, 0x7070};

inline int16_t I16(int32_t value)
{
    return int16_t(value);
}

inline RyPoint P(int32_t x, int32_t y)
{
    return {I16(x), I16(y)};
}

template <size_t N> void Polyline(RyContext &context, const RyPoint (&points)[N])
{
    context.DrawLines(points, uint16_t(N), false);
}

} // namespace RyButtonPixels
