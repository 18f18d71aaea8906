// The image under the mouse, by the tool in effect: browse messages, pointer editing (with
// Control a resize crops or extends the picture), and painting through the editable
// representation; and the hit test, pixel by pixel for a single point.
#include <cmath>

#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/paint_tools.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/window/engine_view.h"

namespace
{

// A tool missing here, such as the dropper, gets no mouseMove message from the image, though the
// editable representation is still offered the move first.
bool TakesPaintMoves(uint32_t tool)
{
    switch (tool)
    {
    case kRyToolBrush:
    case kRyToolBucket:
    case kRyToolCurve:
    case kRyToolEraser:
    case kRyToolLasso:
    case kRyToolLine:
    case kRyToolOval:
    case kRyToolPencil:
    case kRyToolPolygon:
    case kRyToolRectangle:
    case kRyToolRegularPolygon:
    case kRyToolRoundRect:
    case kRyToolSelect:
    case kRyToolSpray:
    case kRyToolText:
        return true;
    default:
        return false;
    }
}

// The image tool counts as a pointer, so it selects and resizes instead of painting.
bool IsPointerTool(uint32_t tool)
{
    return tool == kRyToolImage || tool == kRyToolPointer;
}

bool ControlDown()
{
    return (RyScreenContextGet().GetModifierState() & kRyModifierControl) != 0;
}

} // namespace

bool RyImage::MouseMove(int16_t x, int16_t y)
{
    uint32_t tool = GetEffectiveTool();
    bool shown = (GetFlags() & kRyObjectFlagVisible) != 0 || GetShowInvisibles();
    // Being disabled stops only the browse tool; the editing tools still work on a disabled image.
    if (!shown || ((GetFlags() & kRyObjectFlagDisabled) != 0 && tool == kRyToolBrowse))
        return false;
    // Recorded before anything is dispatched, because MouseDown, MouseUp and BeginPaintAt take
    // their point from here and not from their arguments.
    SetLastMouse(x, y);
    if (HasState(kRyImageStateDraggingMagnifier))
    {
        DragMagnifiedArea(x, y);
        return true;
    }
    if (RyEditableImageRep *rep = GetEditableRep())
    {
        rep->SetImageRect(GetRect());
        if (rep->MouseMove(x, y)) return true;
    }
    if (tool == kRyToolBrowse || tool == kRyToolHelp || IsPointerTool(tool))
        return RyImageControl::MouseMove(x, y);
    if (!TakesPaintMoves(tool)) return false;
    MessageWithTwoIntegers(kRyMouseMoveName, x, y);
    // The message goes out wherever the point is, but the move counts as handled only inside an
    // image that is not a referenced file.
    return (GetFlags() & kRyImageFlagFileReferenced) == 0 &&
           RyRectangleContainsPoint(GetRect(), x, y);
}

bool RyImage::MouseDown(uint32_t button)
{
    // One press at a time: a second button is refused until MouseUp clears the state.
    if (HasState(kRyControlStatePressed)) return false;
    if ((GetState() & kRyObjectStateMenuMode) != 0) return RyImageControl::MouseDown(button);
    // Set before any branch returns, since MouseUp ignores a release without it. Even a button
    // outside 1 to 3 is taken and then released normally.
    ChangeState(true, kRyControlStatePressed);
    if (button == 2)
    {
        MessageWithInteger(kRyMouseDownName, 2);
        return true;
    }
    if (button != 1 && button != 3) return true;
    uint32_t tool = GetEffectiveTool();
    // Help acts on the release, where MouseUp sends its message.
    if (tool == kRyToolHelp) return true;
    if (IsPointerTool(tool) && button == 1)
    {
        if (HasState(kRyImageStateMagnify)) EndMagnify(true);
        // Magnifying and editing end before the pointer takes hold, as it may move or resize the
        // rectangle they work with.
        EndEditing();
        PointerMouseDown(true);
        // PointerMouseDown decides whether this press resizes, so the test must follow it. The
        // size kept here lets MouseUp see whether there is anything to crop.
        if (HasState(kRyControlStateResizing) && ControlDown())
        {
            SetState(true, kRyImageStateCropResize);
            m_crop_width = GetRect().width;
            m_crop_height = GetRect().height;
        }
        return true;
    }
    // A pointer tool gets here only with button 3; button 1 was handled above.
    if (tool == kRyToolBrowse || IsPointerTool(tool))
    {
        MessageWithInteger(kRyMouseDownName, int32_t(button));
        return true;
    }
    // The band around the area comes before Control and before painting, so a press on it moves
    // the area under any paint tool.
    if (HasState(kRyImageStateMagnify) && BeginMagnifiedAreaDrag(GetLastMouseX(), GetLastMouseY()))
        return true;
    bool magnifying_tool = tool == kRyToolBrush || tool == kRyToolEraser || tool == kRyToolPencil ||
                           tool == kRyToolSpray;
    if (magnifying_tool && ControlDown())
    {
        // Control toggles magnifying; the magnifier opens only when there is a "Magnify" stack,
        // but the image magnifies either way.
        if (HasState(kRyImageStateMagnify))
            EndMagnify(true);
        else
        {
            // Set here because StartMagnify returns without touching the state when it finds no
            // palette.
            SetState(true, kRyImageStateMagnify);
            StartMagnify(int16_t(GetLastMouseX() - GetRect().x),
                         int16_t(GetLastMouseY() - GetRect().y));
        }
        return true;
    }
    RyEditableImageRep *rep = GetEditableRep();
    // A representation already being edited gets the press first; editing is begun, or the press
    // repeated, only when there is none or it declines.
    if (rep == nullptr || !rep->MouseDown(button)) (void)BeginPaintAt(button);
    return true;
}

// Shared by presses on the image and in the magnifier. The representation is fetched only after
// BeginEditing has succeeded, and it needs the rectangle and the last mouse position before the
// press so that painting starts at the right pixel.
bool RyImage::BeginPaintAt(uint32_t button)
{
    if (!BeginEditing()) return false;
    RyEditableImageRep *rep = GetEditableRep();
    rep->SetImageRect(GetRect());
    (void)rep->MouseMove(GetLastMouseX(), GetLastMouseY());
    return rep->MouseDown(button);
}

bool RyImage::MouseUp(uint32_t button, bool released_outside)
{
    if (!HasState(kRyControlStatePressed)) return false;
    if ((GetState() & kRyObjectStateMenuMode) != 0)
        return RyImageControl::MouseUp(button, released_outside);
    ChangeState(false, kRyControlStatePressed);
    if (HasState(kRyControlStateGrabbed))
    {
        MouseUpAfterDrag(button);
        return true;
    }
    // Ends the drag only; the area stays where it was left and magnifying goes on.
    if (HasState(kRyImageStateDraggingMagnifier))
    {
        SetState(false, kRyImageStateDraggingMagnifier);
        return true;
    }
    if (RyEditableImageRep *rep = GetEditableRep())
        if (rep->MouseUp(button)) return true;
    uint32_t tool = GetEffectiveTool();
    auto release = [this, released_outside](uint32_t which)
    {
        // The 1 by 1 rectangle makes Intersects test the pixel itself, so letting go over a
        // transparent one sends mouseRelease and not mouseUp.
        bool hit = !released_outside && Intersects({GetLastMouseX(), GetLastMouseY(), 1, 1});
        MessageWithInteger(hit ? kRyMouseUpName : kRyMouseReleaseName, int32_t(which));
    };
    if (tool == kRyToolBrowse)
        release(button);
    else if (tool == kRyToolHelp)
        Message(kRyHelpName, nullptr);
    else if (IsPointerTool(tool) && button == 1)
    {
        const RyRectangle &rect = GetRect();
        // A Control press on a handle that left the size as it was crops nothing.
        if (HasState(kRyImageStateCropResize) &&
            (m_crop_width != rect.width || m_crop_height != rect.height))
            Crop(nullptr);
        SetState(false, kRyImageStateCropResize);
        m_crop_width = m_crop_height = 0;
        PointerMouseUp(false, released_outside);
        if (HasState(kRyImageStateMagnify)) RedrawMagnifier(GetRect());
        release(1);
    }
    else if (IsPointerTool(tool))
        MessageWithInteger(released_outside ? kRyMouseReleaseName : kRyMouseUpName,
                           int32_t(button));
    return true;
}

bool RyImage::MouseDoubleDown(uint32_t button)
{
    RyEditableImageRep *rep = GetEditableRep();
    // The representation comes first; the control's own handling runs only when it declines or
    // there is none.
    if (rep != nullptr && rep->MouseDoubleDown(button)) return true;
    return RyImageControl::MouseDoubleDown(button);
}

bool RyImage::MouseDoubleUp(uint32_t button)
{
    RyEditableImageRep *rep = GetEditableRep();
    if (rep != nullptr && rep->MouseDoubleUp(button)) return true;
    return RyImageControl::MouseDoubleUp(button);
}

// A larger rectangle hits on any overlap; a single point must also find a pixel that is not fully
// transparent.
bool RyImage::Intersects(const RyRectangle &rect)
{
    if ((GetFlags() & kRyObjectFlagVisible) == 0 && !GetShowInvisibles()) return false;
    const RyRectangle &own = GetRect();
    RyRectangle both = RyRectangleIntersect(own, rect);
    if (both.width == 0 || both.height == 0) return false;
    if (rect.width != 1 || rect.height != 1) return true;
    // A selected image is hit anywhere in its rectangle, and so is one with no picture to test.
    if (HasState(kRyControlStateSelected) || m_rep == nullptr) return true;
    RyGImageFrame frame{};
    // A frame that cannot be locked counts as a hit, so the image can still be clicked.
    if (!RyImageRepLockGImageFrame(m_rep, uint32_t(m_current_frame), 1.0f, frame)) return true;
    RyGPoint point = {float(rect.x - own.x), float(rect.y - own.y)};
    // The transform goes from picture to display, so its inverse takes the mouse point back to the
    // picture.
    if (m_has_transform)
        point = RyGPointApplyAffineTransform(point, RyGAffineTransformInvert(m_transform));
    float xs = frame.x_scale != 0 ? frame.x_scale : 1, ys = frame.y_scale != 0 ? frame.y_scale : 1;
    // With a scale of 2, point 10 falls on pixel 20. Floor is needed left of the picture: -0.25
    // becomes -1 and is rejected, where a plain cast would give 0 and hit the first column.
    int32_t px = int32_t(std::floor(point.x * xs)), py = int32_t(std::floor(point.y * ys));
    uint32_t pixel = 0;
    // The bounds are tested first, so a pixel is read only inside the frame.
    bool inside = px >= 0 && py >= 0 && px < RyGImageGetWidth(frame.image) &&
                  py < RyGImageGetHeight(frame.image) &&
                  RyGImageGetPixel(frame.image, px, py, pixel);
    RyImageRepUnlockGImageFrame(m_rep, uint32_t(m_current_frame), frame);
    // The lock is released before this answer, inside or not. An alpha of 1 is enough for a hit.
    return inside && (pixel >> 24) != 0;
}
