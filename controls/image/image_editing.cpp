// The image in and out of editing, and the operations scripts and menus apply to its pixels.
#include <algorithm>

#include "controls/image/bitmap.h"
#include "controls/image/bitmap_edit.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "foundation/values/error.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "objects/system/clipboard.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/core/engine_lists.h"

// The type of the representation is the editing state itself; there is no separate flag to keep in
// step.
bool RyImage::IsEditing() const
{
    return m_rep != nullptr && m_rep->GetType() == kRyImageRepTypeEditable;
}

// Null outside editing. The pointer is borrowed and stops being the image's representation once
// SetRep installs another.
RyEditableImageRep *RyImage::GetEditableRep() const
{
    return IsEditing() ? static_cast<RyEditableImageRep *>(m_rep) : nullptr;
}

// Swaps the representation for an editable one holding the picture as pixels, or a cleared bitmap
// if there was no picture. Calling it again while editing changes nothing and succeeds. Images
// that refer to a file, and empty rectangles, are refused.
bool RyImage::BeginEditing()
{
    if (IsEditing()) return true;
    if ((GetFlags() & kRyImageFlagFileReferenced) != 0) return false;
    const RyRectangle &rect = GetRect();
    if (rect.width == 0 || rect.height == 0) return false;
    RyBitmap *bitmap = nullptr;
    bool made;
    if (m_rep != nullptr)
    {
        bool was_locked = (GetFlags() & kRyObjectFlagLockLocation) != 0;
        // While the location is locked, ComputeRotationTransform fits the picture to the rectangle
        // instead of resizing the rectangle. The earlier setting comes back whether or not the
        // copy succeeds.
        SetFlag(true, kRyObjectFlagLockLocation);
        OpenRep();
        made = CopyBitmap(true, bitmap);
        SetFlag(was_locked, kRyObjectFlagLockLocation);
        CloseRep();
    }
    else
        made = RyBitmapCreateCleared(rect.width, rect.height, bitmap);
    if (!made)
    {
        RyErrorReset();
        return false;
    }
    RyBitmapCheckTransparency(bitmap);
    auto *rep = new (std::nothrow) RyEditableImageRep(this, bitmap);
    // Freed before the checks below, so none of their returns has to do it.
    RyBitmapDestroy(bitmap);
    if (rep == nullptr) return false;
    if (!rep->IsValid())
    {
        delete rep;
        return false;
    }
    // This reference keeps the earlier picture for EndEditing, which puts it back if no edited
    // pixels get stored.
    if (m_rep != nullptr) m_rep_before_editing = m_rep->Retain();
    SetRep(rep);
    return true;
}

// Stores the edited pixels as the image's new picture, or goes back to the representation from
// before editing when nothing was modified or storing failed.
void RyImage::EndEditing()
{
    RyEditableImageRep *rep = GetEditableRep();
    if (rep == nullptr) return;
    // The running operation and the selection are settled first, so that IsModified and the locked
    // frame take them into account.
    rep->FinishOperation();
    if (rep->HasSelection()) rep->DropSelection();
    if (RyUndo != nullptr) RyUndo->RemoveForObject(this);
    RyBitmap *frame = nullptr;
    bool stored = false;
    if (rep->IsModified() && rep->LockBitmapFrame(0, 1.0f, frame))
    {
        // SetBitmap can replace the image's representation while its frame is still locked; the
        // extra reference keeps it alive for the unlock.
        rep->Retain();
        stored = SetBitmap(frame, false);
        rep->UnlockBitmapFrame(0, frame);
        rep->Release();
        RyErrorReset();
    }
    // This may be null, for an image that had no picture when editing began.
    if (!stored) SetRep(m_rep_before_editing);
    if (m_rep_before_editing != nullptr) m_rep_before_editing->Release();
    m_rep_before_editing = nullptr;
    // The global handle is given up only if it names this image; another image being painted keeps
    // it.
    if (RyObjectHandle::Get(RyPaintImage) == this)
    {
        RyObjectHandle::Release(RyPaintImage);
        RyPaintImage = nullptr;
    }
    if (GetOwner() != nullptr) RedrawAll();
}

void RyImage::RedrawRectAndMagnifier(const RyRectangle &rect)
{
    if (GetOwner() != nullptr) RedrawRect(rect);
    if (HasState(kRyImageStateMagnify)) RedrawMagnifier(rect);
}

void RyImage::SetRectAndRedraw(const RyRectangle &rect)
{
    // Copied by value, because SetRect changes the rectangle that the redraw has to compare with.
    RyRectangle old = GetRect();
    SetRect(rect);
    if (GetOwner() != nullptr) RedrawFromOldRect(old);
}

// Moves the selection's outline on by one of eight phases and posts the next message. Without a
// selection it returns false before posting, so the chain ends by itself.
bool RyImage::StepSelectionAnts()
{
    RyEditableImageRep *rep = GetEditableRep();
    if (rep == nullptr || !rep->HasSelection()) return false;
    RyPaintAntsPhase = uint8_t((RyPaintAntsPhase + 1) % 8);
    RyRectangle selection = RyRectangleOffset(rep->GetSelectionRect(), GetRect().x, GetRect().y);
    // The selection was shifted from image to owner coordinates above; the inset of -1 then adds a
    // pixel on each side.
    RedrawRectAndMagnifier(RyRectangleInset(selection, -1));
    (void)RyScreenContextGet().DelayMessage(GetHandle(), kRyInternalName, RyMoveSpeed);
    return true;
}

void RyImage::CommitSelection()
{
    RyEditableImageRep *rep = GetEditableRep();
    if (rep != nullptr) rep->DropSelection();
}

void RyImage::FinishPaintOperation()
{
    RyEditableImageRep *rep = GetEditableRep();
    if (rep != nullptr) rep->FinishOperation();
}

void RyImage::Undo(RyUndoRecord &x_record)
{
    // Paint records are undone by the editable representation, others by the base class. A paint
    // record that arrives outside editing does nothing.
    if (x_record.kind != kRyUndoPaint)
    {
        RyImageControl::Undo(x_record);
        return;
    }
    RyEditableImageRep *rep = GetEditableRep();
    if (rep != nullptr) rep->Undo();
}

// While editing, the selected pixels are encoded as PNG; otherwise the whole image's data are
// taken.
void RyImage::CopySelection()
{
    RyOwned<RyData> data;
    bool made;
    if (RyEditableImageRep *rep = GetEditableRep())
    {
        RyBitmap *selected = nullptr;
        made = rep->CopySelectedBitmap(selected);
        if (made)
        {
            // The working pixels are premultiplied; the clipboard gets their true colours.
            RyBitmapUnpremultiply(selected);
            made = RyBitmapEncodePNGData(selected, data.out());
            RyBitmapDestroy(selected);
        }
    }
    else
        made = CopyImageData(data.out());
    if (!made || RyMainClipboard == nullptr)
    {
        RyErrorReset();
        return;
    }
    // Cleared only once the new data exist, so a failed copy leaves the clipboard's contents
    // alone.
    RyMainClipboard->Clear();
    (void)RyMainClipboard->AddImage(data);
}

void RyImage::CutSelection()
{
    // The copy has to come first, because the deletion clears the pixels it takes.
    CopySelection();
    DeleteSelection();
}

void RyImage::DeleteSelection()
{
    // A successful BeginEditing guarantees that GetEditableRep is not null, which is why the calls
    // after it need no check.
    if (!BeginEditing()) return;
    GetEditableRep()->ClearSelection();
    if (GetOwner() != nullptr) RedrawAll();
}

void RyImage::SelectAll()
{
    if (BeginEditing()) GetEditableRep()->SelectAll();
}

void RyImage::PasteImage(RyImage &source)
{
    if (!BeginEditing()) return;
    RyBitmap *bitmap = nullptr;
    if (!source.CopyBitmap(false, bitmap))
    {
        RyErrorReset();
        return;
    }
    GetEditableRep()->PasteBitmap(bitmap);
    // The copy belongs to this method, which frees it after the paste.
    RyBitmapDestroy(bitmap);
}

void RyImage::RotateSelection(int32_t angle)
{
    // Any angle comes to 0 to 359; a whole turn changes nothing.
    angle %= 360;
    // The remainder keeps the sign in C++: -90 stays -90 and becomes 270 here, while 450 has
    // already come to 90. A result of 0 does not even start editing.
    if (angle < 0) angle += 360;
    if (angle != 0 && BeginEditing()) GetEditableRep()->RotateSelection(angle);
}

void RyImage::FlipSelection(bool horizontal)
{
    if (BeginEditing()) GetEditableRep()->FlipSelection(horizontal);
}

// Cuts or extends the picture without scaling it. With a rectangle, the image takes that area;
// with null, the object already has its new size, and m_crop_width and m_crop_height give the size
// to render the picture at.
void RyImage::Crop(const RyRectangle *rect)
{
    RyRectangle old = GetRect();
    uint32_t width = old.width, height = old.height;
    if (rect != nullptr)
    {
        width = std::max<uint32_t>(rect->width, 1);
        height = std::max<uint32_t>(rect->height, 1);
    }
    if (m_rep == nullptr || m_rep->GetType() == kRyImageRepTypeVector) return;
    // Edited pixels must be stored first, as the size and the rendering below are taken from the
    // image's representation.
    if (IsEditing()) EndEditing();
    uint32_t source_width = 0, source_height = 0;
    GetSourceSize(source_width, source_height);
    int32_t sx = 0, sy = 0, dx = 0, dy = 0;
    uint32_t copy_width = width, copy_height = height;
    if (rect != nullptr)
    {
        // sx skips picture columns, dx leaves blank ones. An image at x = 10 cropped from 30 gives
        // sx = 20; cropped from 4 it gives dx = 6.
        if (old.x < rect->x)
            sx = rect->x - old.x;
        else
            dx = old.x - rect->x;
        if (old.y < rect->y)
            sy = rect->y - old.y;
        else
            dy = old.y - rect->y;
    }
    else
    {
        uint32_t rw = m_crop_width, rh = m_crop_height;
        if (rw != width)
        {
            copy_width = std::min(width, rw);
            // Dragging the left edge must keep the right side of the picture in place: from 100 to
            // 120 wide gives dx = 20, from 100 to 70 gives sx = 30. With the right edge dragged,
            // both stay 0.
            if (HasState(kRyControlStateResizeLeft))
            {
                if (width > rw)
                    dx = int32_t(width - rw);
                else
                    sx = int32_t(rw - width);
            }
        }
        if (rh != height)
        {
            copy_height = std::min(height, rh);
            if (HasState(kRyControlStateResizeTop))
            {
                if (height > rh)
                    dy = int32_t(height - rh);
                else
                    sy = int32_t(rh - height);
            }
        }
    }
    // The picture as it shows at its own size, before the rectangle changes.
    RyRectangle render_rect = old;
    if (rect == nullptr)
    {
        render_rect.width = m_crop_width != 0 ? m_crop_width : old.width;
        render_rect.height = m_crop_height != 0 ? m_crop_height : old.height;
    }
    SetRect(render_rect);
    RyBitmap *render = nullptr;
    bool was_locked = (GetFlags() & kRyObjectFlagLockLocation) != 0;
    // Locked so that the rendering fits the rectangle just set rather than changing it.
    SetFlag(true, kRyObjectFlagLockLocation);
    bool rendered = CopyBitmap(false, render);
    SetFlag(was_locked, kRyObjectFlagLockLocation);
    RyRectangle sized = {old.x, old.y, uint16_t(width), uint16_t(height)};
    SetRect(sized);
    RyBitmap *cropped = nullptr;
    if (!rendered || !RyBitmapCreateCleared(width, height, cropped))
    {
        RyBitmapDestroy(render);
        RyErrorReset();
        return;
    }
    RyBitmapBlit(render, cropped, sx, sy, dx, dy, copy_width, copy_height);
    RyBitmapDestroy(render);
    RyBitmapCheckTransparency(cropped);
    SetFlag(true, kRyObjectFlagLockLocation);
    (void)SetBitmap(cropped, false);
    SetFlag(was_locked, kRyObjectFlagLockLocation);
    RyBitmapDestroy(cropped);
    RyErrorReset();
    // A hot spot in the middle of the old picture moves to the middle of the new one, each axis on
    // its own: 16 of 32 becomes 10 of 20. Any other coordinate is kept.
    if (GetXHot() == int16_t(source_width / 2) || GetYHot() == int16_t(source_height / 2))
        SetHotSpot(GetXHot() == int16_t(source_width / 2) ? int16_t(width / 2) : GetXHot(),
                   GetYHot() == int16_t(source_height / 2) ? int16_t(height / 2) : GetYHot());
    // The move comes last, since the rendering and storing above worked at the old position; the
    // redraw gets the old rectangle to cover both places.
    if (rect != nullptr)
    {
        sized.x = rect->x;
        sized.y = rect->y;
        SetRect(sized);
        if (GetOwner() != nullptr) RedrawForRectChange(old, false);
    }
}
