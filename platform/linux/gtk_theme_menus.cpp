// Menus in the look: a pop-up menu's background, its items with their check marks and cascade
// arrows, and a menu bar's items, each drawn by GTK as its own menus draw them. The labels and
// accelerator texts stay the caller's.
#include <algorithm>

#include "graphics/context.h"
#include "platform/host/host_gtk.h"
#include "platform/linux/gtk_theme.h"

namespace
{

// The columns of an item's check mark at its left and of its cascade arrow at its right.
constexpr int32_t kCheckColumn = 22;
constexpr int32_t kArrowColumn = 17;

// The widget state of an item: under the mouse, disabled.
uint32_t ItemState(uint32_t item)
{
    uint32_t state = 0;
    if ((item & kRyThemeMenuItemDisabled) != 0) state |= kRyWidgetStateDisabled;
    if ((item & kRyThemeMenuItemHot) != 0) state |= kRyWidgetStateMouseOver;
    return state;
}

// A square of the side centred in the column from left, as wide as the column, of rect.
RyRectangle Centred(const RyRectangle &rect, int32_t left, int32_t width, int32_t side)
{
    side = std::clamp(side, 0, std::min(width, int32_t(rect.height)));
    return {int16_t(left + (width - side) / 2), int16_t(rect.y + (int32_t(rect.height) - side) / 2),
            uint16_t(side), uint16_t(side)};
}

} // namespace

bool RyGtkTheme::DrawMenuBackground(RyGContext *context, const RyRectangle &rect, bool)
{
    // GTK's menus have no gutter of their own: their check marks sit on the item's background.
    if (!Started() || context == nullptr || !RyGContextIsValid(context)) return false;
    return DrawElement(context, kMenuStyle, 0, rect, rect, nullptr);
}

bool RyGtkTheme::DrawMenuBarItem(RyGContext *context, const RyRectangle &rect, uint32_t item)
{
    if (!Started() || context == nullptr || !RyGContextIsValid(context)) return false;
    return DrawElement(context, kMenuBarItemStyle, ItemState(item), rect, rect, nullptr);
}

bool RyGtkTheme::DrawMenuItem(RyGContext *context, const RyRectangle &rect, uint32_t item)
{
    if (!Started() || context == nullptr || !RyGContextIsValid(context)) return false;
    if ((item & kRyThemeMenuItemSeparator) != 0)
    {
        // A line as thick as the look's separator, across the middle of the item.
        int32_t width, height;
        HostGtkStyleMinimumSize(Style(kMenuSeparatorStyle), 0, width, height);
        int32_t thickness = std::clamp(height, 1, int32_t(rect.height));
        RyRectangle line = {rect.x, int16_t(rect.y + (int32_t(rect.height) - thickness) / 2),
                            rect.width, uint16_t(thickness)};
        return DrawElement(context, kMenuSeparatorStyle, 0, line, line, nullptr);
    }
    uint32_t state = ItemState(item);
    if (!DrawElement(context, kRyWidgetMenu, state, rect, rect, nullptr)) return false;
    uint32_t mark = (item & kRyThemeMenuItemRadio) != 0      ? kMenuRadioStyle
                    : (item & kRyThemeMenuItemCheckBox) != 0 ? kMenuCheckStyle
                                                             : 0;
    if (mark != 0 && (item & kRyThemeMenuItemHilited) != 0)
    {
        int32_t width, height;
        HostGtkStyleMinimumSize(Style(mark), 0, width, height);
        RyRectangle box =
            Centred(rect, rect.x, kCheckColumn, std::max(std::max(width, height), 12));
        if (!DrawElement(context, mark, state | kRyWidgetStateChecked, box, box, nullptr))
            return false;
    }
    if ((item & kRyThemeMenuItemCascade) != 0)
    {
        RyRectangle arrow =
            Centred(rect, rect.x + int32_t(rect.width) - kArrowColumn, kArrowColumn, 16);
        if (!DrawElement(context, kMenuArrowStyle, state, arrow, arrow, nullptr)) return false;
    }
    return true;
}

bool RyGtkTheme::GetMenuItemTextColor(uint32_t item, RyColor &r_color)
{
    if (!Started() || (item & kRyThemeMenuItemSeparator) != 0) return false;
    uint32_t state = (item & kRyThemeMenuItemDisabled) != 0 ? kHostGtkStateInsensitive
                     : (item & kRyThemeMenuItemHot) != 0    ? kHostGtkStatePrelight
                                                            : kHostGtkStateNormal;
    uint8_t rgb[3];
    if (!HostGtkStyleColor(Style(kRyWidgetMenu), state, false, rgb)) return false;
    r_color = {uint16_t(rgb[0] * 257), uint16_t(rgb[1] * 257), uint16_t(rgb[2] * 257)};
    return true;
}
