// Operations on the selection or the whole picture: select all, clear, paste, turn, flip.
#include <algorithm>

#include "controls/image/bitmap_edit.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/window/engine_view.h"

namespace
{

// Carries out the edits that act on a selection and, for flip and turn, on the whole picture when
// nothing is selected. Selected pixels are either still part of m_working or floating in
// m_floating, and each edit picks its target by that state. Writes to m_working are preceded by
// BeforeWrite, so that undo can keep the old pixels. Selecting all and pasting first switch to the
// select tool, remembering the tool that was current, and drop any earlier selection into the
// picture.
void ChooseSelectTool()
{
    if (RyCurrentTool == kRyToolSelect) return;
    RyPaintSavedTool = RyCurrentTool;
    RyCurrentTool = kRyToolSelect;
}

} // namespace

void RyEditableImageRep::SelectAll()
{
    ChooseSelectTool();
    if (HasSelection()) DropSelection();
    // Runs after the drop, so the undo record includes pixels just stamped. If it fails, nothing
    // becomes selected.
    if (!RegisterUndo()) return;
    m_flags |= kRyEditFlagSelected | kRyEditFlagModified;
    // Only the rectangle is set: the pixels stay in m_working until a drag or a turn lifts them.
    m_selection = WholePicture();
    (void)RyScreenContextGet().DelayMessage(m_owner->GetHandle(), kRyInternalName, RyRepeatRate);
    RyObjectHandle::AssignFromObject(RyPaintSelectionImage, m_owner);
    RyObjectHandle::AssignFromObject(RyPaintImage, m_owner);
    Redraw(m_image_rect);
}

void RyEditableImageRep::ClearSelection()
{
    // Without a selection there is nothing to clear, whatever rectangle an old one left.
    if (!HasSelection()) return;
    // Floating pixels are cleared in their own buffer, and the picture beneath them is untouched.
    if ((m_flags & kRyEditFlagFloating) != 0 && m_floating != nullptr)
        RyBitmapClear(m_floating);
    else
    {
        BeforeWrite(m_selection);
        RyBitmapClearRect(m_working, m_selection);
    }
    RyBitmapCheckTransparency(m_working);
    m_flags |= kRyEditFlagModified;
}

void RyEditableImageRep::PasteBitmap(const RyBitmap *bitmap)
{
    RyBitmap *copy = nullptr;
    // Copied before anything changes, so a failure leaves the tool and the selection alone.
    if (!RyBitmapCopy(bitmap, copy)) return;
    ChooseSelectTool();
    RyRectangle frame = WholePicture();
    if (HasSelection())
    {
        // The new pixels are centred on the old selection's place, or on the whole picture when
        // there was none.
        frame = m_selection;
        DropSelection();
    }
    // m_floating is held premultiplied, like the picture it is later stamped into.
    RyBitmapPremultiply(copy);
    RyBitmapDestroy(m_floating);
    m_floating = copy;
    m_flags |= kRyEditFlagSelected | kRyEditFlagFloating;
    m_selection = RyRectangleCenter(frame, uint16_t(bitmap->width), uint16_t(bitmap->height));
    RyObjectHandle::AssignFromObject(RyPaintSelectionImage, m_owner);
    Redraw(m_image_rect);
}

void RyEditableImageRep::FlipSelection(bool horizontal)
{
    bool floating = (m_flags & kRyEditFlagFloating) != 0 && m_floating != nullptr;
    RyBitmap *area = nullptr;
    if (floating
            ? !RyBitmapCopy(m_floating, area)
            : !RyBitmapCopyRect(m_working, HasSelection() ? m_selection : WholePicture(), area))
        return;
    RyBitmap *flipped = nullptr;
    // The flipped copy has the area's own size, so the blit covers exactly the pixels it came
    // from. If the copy fails, the target keeps its pixels.
    if (RyBitmapCopyFlipped(area, horizontal, flipped))
    {
        if (floating)
            RyBitmapBlit(flipped, m_floating, 0, 0, 0, 0, flipped->width, flipped->height);
        else
        {
            RyRectangle at = HasSelection() ? m_selection : WholePicture();
            BeforeWrite(at);
            RyBitmapBlit(flipped, m_working, 0, 0, at.x, at.y, flipped->width, flipped->height);
        }
        RyBitmapDestroy(flipped);
        m_flags |= kRyEditFlagModified;
    }
    RyBitmapDestroy(area);
    Redraw(m_image_rect);
}

// Turns a copy of the area, trims it to its opaque bounds and writes it back. A floating selection
// or a locked image keeps the picture's size; otherwise the picture and the owner's rectangle take
// the size of the turned bounds.
void RyEditableImageRep::RotateSelection(int32_t angle)
{
    if (angle == 0) return;
    bool whole = !HasSelection();
    if (whole)
        m_selection = WholePicture();
    else if ((m_flags & kRyEditFlagFloating) == 0)
    {
        LiftSelection(true);
        // A selection whose pixels could not be lifted is not turned.
        if ((m_flags & kRyEditFlagFloating) == 0) return;
    }
    // A selection is floating by now, so not floating means the whole picture is being turned.
    bool floating = (m_flags & kRyEditFlagFloating) != 0;
    RyBitmap *copy = nullptr;
    if (!RyBitmapCopy(floating ? m_floating : m_working, copy)) return;
    // The picture before the turn, so that an undo gives back the picture and its place.
    RyBitmap *before = nullptr;
    RyRectangle before_rect = m_owner->GetRect();
    if (whole && !RyBitmapCopy(m_working, before))
    {
        RyBitmapDestroy(copy);
        return;
    }
    if (floating)
        RyBitmapClear(m_floating);
    else
    {
        BeforeWrite(m_selection);
        RyBitmapClearRect(m_working, m_selection);
    }
    RyBitmapPremultiply(copy);
    RyBitmap *rotated = nullptr;
    bool turned = RyBitmapRotate(copy, double(angle), m_owner->GetResizeQuality() != 0, 0, rotated);
    RyBitmapDestroy(copy);
    m_flags |= kRyEditFlagModified;
    if (!turned)
    {
        RyBitmapDestroy(before);
        Redraw(m_image_rect);
        return;
    }
    RyBitmapUnpremultiply(rotated);
    RyRectangle bounds = RyBitmapGetOpaqueBounds(rotated, 0);
    if (bounds.width == 0 || bounds.height == 0)
    {
        RyBitmapDestroy(rotated);
        RyBitmapDestroy(before);
        Redraw(m_image_rect);
        return;
    }
    RyBitmapPremultiply(rotated);
    RyRectangle image = m_owner->GetRect();
    int32_t w = bounds.width, h = bounds.height;
    int32_t dx = m_selection.x, dy = m_selection.y;
    // The turned area is centred on the old one, then pushed inside the picture. In a 100 by 100
    // picture, a 20 by 40 selection at (80, 10) that becomes 40 by 20 is centred at (70, 20) and
    // moved to (60, 20).
    bool keep_size = (m_owner->GetFlags() & kRyObjectFlagLockLocation) != 0 || floating;
    if (keep_size)
    {
        int32_t limit_w = std::min<int32_t>(w, m_working->width);
        int32_t limit_h = std::min<int32_t>(h, m_working->height);
        int32_t x = m_selection.x + (int32_t(m_selection.width) - limit_w) / 2;
        int32_t y = m_selection.y + (int32_t(m_selection.height) - limit_h) / 2;
        x = std::max(0, std::min(x, int32_t(m_working->width) - limit_w));
        y = std::max(0, std::min(y, int32_t(m_working->height) - limit_h));
        // A turned area larger than the picture keeps its middle.
        bounds.x = int16_t(bounds.x + (w - limit_w) / 2);
        bounds.y = int16_t(bounds.y + (h - limit_h) / 2);
        m_selection = {int16_t(x), int16_t(y), uint16_t(limit_w), uint16_t(limit_h)};
        dx = x;
        dy = y;
    }
    else
    {
        // The owner's rectangle changes size about its centre: 100 by 50 at (10, 10) becoming 50
        // by 100 moves to (35, -15).
        image.x = int16_t(image.x + (int32_t(image.width) - w) / 2);
        image.y = int16_t(image.y + (int32_t(image.height) - h) / 2);
        image.width = uint16_t(w);
        image.height = uint16_t(h);
        if (uint32_t(w) != m_working->width || uint32_t(h) != m_working->height)
        {
            RyBitmap *fresh = nullptr;
            if (!RyBitmapCreateCleared(uint32_t(w), uint32_t(h), fresh))
            {
                RyBitmapDestroy(rotated);
                RyBitmapDestroy(before);
                return;
            }
            RyBitmapDestroy(m_working);
            m_working = fresh;
        }
        m_selection = {0, 0, uint16_t(w), uint16_t(h)};
        dx = dy = 0;
    }
    // A buffer that is large enough is reused, as it was cleared above.
    if (floating &&
        (m_selection.width > m_floating->width || m_selection.height > m_floating->height))
    {
        RyBitmap *fresh = nullptr;
        if (RyBitmapCreateCleared(m_selection.width, m_selection.height, fresh))
        {
            RyBitmapDestroy(m_floating);
            m_floating = fresh;
        }
    }
    if (floating)
        RyBitmapBlit(rotated, m_floating, bounds.x, bounds.y, 0, 0, m_selection.width,
                     m_selection.height);
    else
        RyBitmapBlit(rotated, m_working, bounds.x, bounds.y, dx, dy, m_selection.width,
                     m_selection.height);
    RyBitmapDestroy(rotated);
    RyBitmapCheckTransparency(m_working);
    if (whole)
    {
        // Undo after a turn gives back the picture and the rectangle before it.
        RyBitmapDestroy(m_undo);
        // Undo looks at the tiles first, so they must go or the whole-picture record would not be
        // reached.
        m_undo_tiles.Free();
        m_undo = before;
        m_undo_rect = before_rect;
        m_has_undo_rect = true;
        AddUndoEntry();
        m_flags &= ~kRyEditFlagSelected;
    }
    // Set before the owner redraws, because ToCard places the selection by this rectangle. When
    // the size is kept, it is the owner's present rectangle.
    m_image_rect = image;
    m_owner->SetRectAndRedraw(image);
}
