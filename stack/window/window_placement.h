// Where a window opened as a menu or a drawer goes, worked out from the rectangle it belongs
// to (a button, a menu item, the owner stack) and the work area of its display. Kept apart from
// the stack so that the rules read as plain geometry.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"

struct RyWindowPlacement
{
    // The rectangle the window belongs to, in screen coordinates.
    RyRectangle reference;
    // The work area of the display holding the reference's centre.
    RyRectangle work_area;
    // Where a popup opens when it is not given its rectangle exactly.
    RyPoint mouse;
    int16_t menu_item_offset;
    // The option menu drops like a pulldown under this look and feel.
    bool option_drops_down;
    // The owner's size, for a drawer; a drawer without an owner is not placed.
    bool has_owner;
};

// The drawer edges and their alignments along the edge.
enum : uint32_t
{
    kRyDrawerEdgeRight = 5,
    kRyDrawerEdgeLeft = 6,
    kRyDrawerEdgeTop = 7,
    kRyDrawerEdgeBottom = 8,
    kRyDrawerAlignLeft = 1,
    kRyDrawerAlignCenter = 3,
    kRyDrawerAlignRight = 5,
    kRyDrawerAlignTop = 6,
    kRyDrawerAlignBottom = 10,
};

// The rectangle of a window of that size opened in the mode (pulldown, popup, option or
// drawer); other modes keep the rectangle. A popup with position 1 takes the reference exactly.
RyRectangle RyPlaceStackWindow(const RyRectangle &rect, uint32_t mode, uint32_t position,
                               const RyWindowPlacement &place);
// Whether a window opened in the mode is kept inside its work area as a menu.
bool RyStackModeFitsAsMenu(uint32_t mode, bool option_drops_down);
// A menu window kept 8 pixels inside the work area; one that does not fit the height moves to
// the side of the reference with more room, shortened to stop at it (a popup only shrinks).
RyRectangle RyFitMenuWindow(const RyRectangle &rect, uint32_t mode, const RyRectangle &reference,
                            const RyRectangle &work_area);
