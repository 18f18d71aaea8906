// The select tool: a press outside the selection starts a new one, a press inside drags it
// (lifting its pixels first), and the marching ants start on the image's "internal" timer.
#include <cstdlib>

#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/window/engine_view.h"

// Runs a selection gesture from press through moves to release, with m_selection, the anchor and
// the edit flags carrying its state between the three calls. The pointer and anchor are in card
// coordinates while m_selection is relative to the picture, so positions are converted on the way
// in and the returned areas on the way out. The dragging flag decides whether a move shifts the
// selection or reshapes it, and what the release has to clear.
RyRectangle RyEditableImageRep::BeginSelect()
{
    if (HasSelection())
    {
        // Tested with the pointer as pressed; snapping first could carry a press near the edge
        // across it.
        if (RyRectangleContainsPoint(m_selection, PictureX(m_x), PictureY(m_y)))
        {
            RySnapToGrid(m_x);
            RySnapToGrid(m_y);
            m_anchor_x = m_x;
            m_anchor_y = m_y;
            BeginSelectionDrag();
            return {0, 0, 0, 0};
        }
        // With a saved tool, a press outside only ends the selection and brings that tool back; no
        // new one is started.
        if (RyPaintSavedTool != 0)
        {
            RyCurrentTool = RyPaintSavedTool;
            DropSelection();
            return {0, 0, 0, 0};
        }
        DropSelection();
    }
    RySnapToGrid(m_x);
    RySnapToGrid(m_y);
    m_anchor_x = m_x;
    m_anchor_y = m_y;
    m_selection = {PictureX(m_x), PictureY(m_y), 1, 1};
    m_flags |= kRyEditFlagSelected | kRyEditFlagOperating;
    RyObjectHandle::AssignFromObject(RyPaintSelectionImage, m_owner);
    (void)RyScreenContextGet().DelayMessage(m_owner->GetHandle(), kRyInternalName, RyMoveSpeed);
    return ToCard(m_selection);
}

RyRectangle RyEditableImageRep::ContinueSelect()
{
    RySnapToGrid(m_x);
    RySnapToGrid(m_y);
    RyRectangle old = m_selection;
    if ((m_flags & kRyEditFlagDragging) != 0)
    {
        // Take a selection 100 wide at x 90 in a picture 200 wide, with the anchor at 50 and the
        // pointer at 70. The move gives 110, the edge holds it at 100, and the anchor becomes 70 -
        // 10 = 60, so only the 10 really moved are counted.
        RyRectangle moved =
            RyRectangleOffset(m_selection, int16_t(m_x - m_anchor_x), int16_t(m_y - m_anchor_y));
        RyRectangle inside = RyRectangleMoveInside(moved, 0, 0, uint16_t(m_working->width),
                                                   uint16_t(m_working->height));
        m_selection = inside;
        // Held back at an edge, the pointer keeps its place on the selection.
        m_anchor_x = int16_t(m_x - (moved.x - inside.x));
        m_anchor_y = int16_t(m_y - (moved.y - inside.y));
    }
    else
    {
        bool shift = (RyScreenContextGet().GetModifierState() & kRyModifierShift) != 0;
        int16_t x = m_x, y = m_y;
        if (shift)
        {
            // Shift makes a square from the shorter distance, keeping the direction of the other:
            // dx 10, dy -30 puts y at the anchor minus 10.
            int32_t dx = x - m_anchor_x, dy = y - m_anchor_y;
            if (std::abs(dy) >= std::abs(dx))
                y = int16_t(m_anchor_y + (dy < 0 ? -std::abs(dx) : std::abs(dx)));
            else
                x = int16_t(m_anchor_x + (dx < 0 ? -std::abs(dy) : std::abs(dy)));
        }
        int32_t cx = m_anchor_x, cy = m_anchor_y;
        if (RyPaint.centered)
        {
            // The anchor becomes the centre by mirroring the pointer: anchor 50 and x 60 give 40
            // to 60. This follows the Shift step, so a square stays square.
            cx = 2 * m_anchor_x - x;
            cy = 2 * m_anchor_y - y;
        }
        RyRectangle next = RyRectangleFromPoints(int16_t(cx), int16_t(cy), x, y);
        // Clipped while still in card coordinates, then shifted to the picture's own.
        next = RyRectangleIntersect(next, m_image_rect);
        m_selection = RyRectangleOffset(next, int16_t(-m_image_rect.x), int16_t(-m_image_rect.y));
    }
    // Covers the old and new outlines with one pixel around them, so the former outline is
    // included in the area.
    return RyRectangleInset(ToCard(RyRectangleUnion(old, m_selection)), -1);
}

void RyEditableImageRep::EndSelect()
{
    // The end of a drag keeps the floating pixels; they are destroyed only when the gesture drew a
    // new selection.
    if ((m_flags & kRyEditFlagDragging) != 0)
        m_flags &= ~kRyEditFlagDragging;
    else if ((m_flags & kRyEditFlagFloating) != 0)
    {
        RyBitmapDestroy(m_floating);
        m_floating = nullptr;
        m_flags &= ~kRyEditFlagFloating;
    }
    // A plain click leaves the 1 by 1 selection of the press, which is dropped here, as is one of
    // 2 by 40.
    if (m_selection.width < 3 || m_selection.height < 3) DropSelection();
}
