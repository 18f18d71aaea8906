// The editable representation's frames, its selection model, undo, and the routing of the
// mouse to the operation under way.
#include "controls/image/editable_image_rep.h"

#include <cstdlib>

#include "controls/image/bitmap.h"
#include "controls/image/bitmap_edit.h"
#include "controls/image/image.h"
#include "controls/image/paint_tools.h"
#include "foundation/values/error.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"
#include "stack/drawing/image_descriptor.h"
#include "stack/window/engine_view.h"

// Keeps an image's working picture while it is being painted, with its floating selection and one
// step of undo, and routes the mouse to the tools. A press records undo and then begins an
// operation, moves continue it, and a release ends it, except that a polygon runs on over many
// presses. Selected pixels are lifted out of m_working into m_floating, and stamped back when the
// selection is dropped. Readers get the picture through lock and unlock pairs that hold a
// reference to the representation. The globals here are shared between images, so one image holds
// the selection at a time.
RyObjectHandle *RyPaintImage = nullptr;
RyObjectHandle *RyPaintSelectionImage = nullptr;
// Set by a press of button 3 outside an operation. While a polygon is under way it also tells
// which button began it.
bool RyPaintEraseMode = false;
// The tool that was current before an edit switched to the select tool; dropping the selection
// sets it to 0.
uint32_t RyPaintSavedTool = 0;
uint8_t RyPaintAntsPhase = 0;

RyEditableImageRep::RyEditableImageRep(RyImage *owner, const RyBitmap *bitmap)
    : m_owner(owner), m_image_rect(owner->GetRect())
{
    // A null m_working is the only sign of a failed copy; the methods that read the picture's size
    // need it to be non-null.
    if (!RyBitmapCopy(bitmap, m_working)) m_working = nullptr;
}

RyEditableImageRep::~RyEditableImageRep()
{
    RyBitmapDestroy(m_lent);
    RyBitmapDestroy(m_working);
    RyBitmapDestroy(m_floating);
    RyBitmapDestroy(m_undo);
    ReleaseShapeContext();
    FreeMask();
}

bool RyEditableImageRep::GetFrameDuration(uint32_t index, uint32_t &r_duration)
{
    if (index != 0) return false;
    r_duration = 0;
    return true;
}

// Lends an unpremultiplied copy, so the caller sees plain colours while m_working stays
// premultiplied. One copy is out at a time: a second lock fails until the first is returned.
bool RyEditableImageRep::LockBitmapFrame(uint32_t index, float, RyBitmap *&r_bitmap)
{
    if (index != 0 || m_lent != nullptr) return false;
    if (!RyBitmapCopy(m_working, m_lent))
    {
        m_lent = nullptr;
        return false;
    }
    RyBitmapUnpremultiply(m_lent);
    Retain();
    r_bitmap = m_lent;
    return true;
}

void RyEditableImageRep::UnlockBitmapFrame(uint32_t index, RyBitmap *bitmap)
{
    // Only the bitmap that was lent is taken back, so a stray call cannot drop a reference that no
    // lock took.
    if (index != 0 || bitmap == nullptr || bitmap != m_lent) return;
    RyBitmapDestroy(m_lent);
    m_lent = nullptr;
    // Comes last, since giving up the reference may destroy this object.
    Release();
}

bool RyEditableImageRep::LockGImageFrame(uint32_t index, float, RyGImageFrame &r_frame)
{
    if (index != 0) return false;
    RyGRaster raster = RyBitmapGetRaster(m_working, true);
    RyGImageRef image = nullptr;
    // The image refers to the pixels of m_working itself, so that bitmap must outlive the lock.
    if (!RyGImageCreateWithRasterNoCopy(raster, image)) return false;
    r_frame = {image, 1.0f, 1.0f};
    Retain();
    return true;
}

void RyEditableImageRep::UnlockGImageFrame(uint32_t index, RyGImageFrame &frame)
{
    if (index != 0) return;
    RyGImageRelease(frame.image);
    frame.image = nullptr;
    Release();
}

bool RyEditableImageRep::GetGeometry(uint32_t &r_width, uint32_t &r_height)
{
    r_width = m_working->width;
    r_height = m_working->height;
    return true;
}

bool RyEditableImageRep::GetMetadata(RyImageMetadata &r_metadata)
{
    r_metadata = m_metadata;
    return true;
}

// Hands back a new bitmap from the floating pixels, the selected part of the picture, or the whole
// picture when nothing is selected.
bool RyEditableImageRep::CopySelectedBitmap(RyBitmap *&r_bitmap)
{
    if (!HasSelection()) return RyBitmapCopy(m_working, r_bitmap);
    if ((m_flags & kRyEditFlagFloating) != 0 && m_floating != nullptr)
        return RyBitmapCopy(m_floating, r_bitmap);
    return RyBitmapCopyRect(m_working, m_selection, r_bitmap);
}

// Moves a picture rectangle by the image's corner: with the image at (100, 50), a rectangle at
// (10, 20) goes to (110, 70). PictureRect is the inverse.
RyRectangle RyEditableImageRep::ToCard(const RyRectangle &rect) const
{
    return RyRectangleOffset(rect, m_image_rect.x, m_image_rect.y);
}

RyRectangle RyEditableImageRep::PictureRect(const RyRectangle &card_rect) const
{
    return RyRectangleOffset(card_rect, int16_t(-m_image_rect.x), int16_t(-m_image_rect.y));
}

RyRectangle RyEditableImageRep::WholePicture() const
{
    return {0, 0, uint16_t(m_working->width), uint16_t(m_working->height)};
}

void RyEditableImageRep::Redraw(const RyRectangle &card_rect)
{
    if (card_rect.width != 0 && card_rect.height != 0) m_owner->RedrawRectAndMagnifier(card_rect);
}

uint32_t RyEditableImageRep::GetTool() const
{
    return m_owner->GetEffectiveTool();
}

// --- the mouse

bool RyEditableImageRep::MouseMove(int16_t x, int16_t y)
{
    // Kept on each move, even with no operation under way, because a press carries no position and
    // starts from here.
    m_x = x;
    m_y = y;
    if ((m_flags & (kRyEditFlagOperating | kRyEditFlagDragging)) != 0)
    {
        Redraw(ContinueToolOperation());
        return true;
    }
    if (!HasSelection()) return false;
    if (GetTool() == kRyToolSelect) return true;
    // A selection lasts only as long as the select tool; the first move under another tool stamps
    // it and lets it go.
    DropSelection();
    return false;
}

bool RyEditableImageRep::MouseDown(uint32_t button)
{
    if (button != 1 && button != 3) return false;
    bool operating = (m_flags & kRyEditFlagOperating) != 0;
    if (button == 3 && !operating) RyPaintEraseMode = true;
    if (operating)
    {
        // Only the polygon keeps an operation across presses.
        RyPaintPoints &points = RyPaintPointsBuffer;
        bool on_first = points.count > 0 && points.points[0].x == m_x && points.points[0].y == m_y;
        // True when the press is not by the button that began the polygon. Begun with button 3,
        // erase mode is true, so button 1 ends the polygon and button 3 adds a corner.
        bool other_button = (button == 1) == RyPaintEraseMode;
        if (on_first)
        {
            // A press exactly on the first corner closes the shape by repeating that corner as the
            // last point.
            points.points[points.count++] = points.points[0];
            NoteFixedSide();
            EndToolOperation();
            RyPaintEraseMode = false;
        }
        else if (other_button)
        {
            EndToolOperation();
            RyPaintEraseMode = false;
        }
        else if (points.count + 1 < points.capacity)
        {
            // The test above leaves one slot spare for the closing point: with a capacity of 8,
            // corners are added here only while the count is at most 6.
            points.points[points.count++] = {m_x, m_y};
            NoteFixedSide();
            KeepPreview();
            m_anchor_x = m_x;
            m_anchor_y = m_y;
        }
        return true;
    }
    if (GetTool() == kRyToolPolygon)
    {
        const RyPlatformWindow *window = nullptr;
        auto *stack = static_cast<RyStack *>(m_owner->GetStack());
        if (stack != nullptr) window = stack->GetWindow();
        // A polygon goes on between presses with no button held, so the pointer is grabbed for its
        // whole course.
        if (window != nullptr) RyScreenContextGet().GrabPointer(*window);
    }
    BeginOperation();
    return true;
}

bool RyEditableImageRep::MouseUp(uint32_t)
{
    switch (GetTool())
    {
    case kRyToolBrowse:
    case kRyToolHelp:
    case kRyToolImage:
    case kRyToolPointer:
        return false;
    case kRyToolPolygon:
        // Releasing the button only ends a click on a corner, so the polygon stays under way and
        // erase mode is kept.
        return true;
    default:
        break;
    }
    if ((m_flags & (kRyEditFlagOperating | kRyEditFlagDragging)) != 0) EndToolOperation();
    RyPaintEraseMode = false;
    return true;
}

bool RyEditableImageRep::MouseDoubleDown(uint32_t button)
{
    bool ours =
        (m_flags & kRyEditFlagOperating) != 0 && (button == 1 || (button == 3 && RyPaintEraseMode));
    return ours && GetTool() == kRyToolPolygon;
}

bool RyEditableImageRep::MouseDoubleUp(uint32_t button)
{
    // The press half of a double click only claims the event; the polygon ends here, on the
    // release.
    if (!MouseDoubleDown(button)) return false;
    EndToolOperation();
    RyPaintEraseMode = false;
    return true;
}

void RyEditableImageRep::FinishOperation()
{
    if ((m_flags & kRyEditFlagOperating) != 0) EndToolOperation();
}

// Starts a new record, either as tiles saved just before they are written or as a copy of the
// whole picture. Only one kind may exist, since Undo takes tiles first; the other kind is freed
// once the new one has succeeded.
bool RyEditableImageRep::RegisterUndo(bool by_tiles)
{
    if (by_tiles)
    {
        if (!m_undo_tiles.Begin(m_working)) return false;
        RyBitmapDestroy(m_undo);
        m_undo = nullptr;
    }
    else
    {
        if (!RyBitmapCopyReplacing(m_working, m_undo)) return false;
        m_undo_tiles.Free();
    }
    // Only a turn of the whole picture records a rectangle, and it sets this itself afterwards.
    m_has_undo_rect = false;
    // Sides kept for an earlier record are not in this one.
    m_kept_sides = 0;
    m_last_segment = {0, 0, 0, 0, -1};
    m_undo_count++;
    AddUndoEntry();
    return true;
}

void RyEditableImageRep::BeforeWrite(const RyRectangle &rect)
{
    // Must run before the write, as the tiles are saved from m_working as it is then.
    m_undo_tiles.KeepRect(m_working, rect);
}

void RyEditableImageRep::BeforeStroke(float ax, float ay, float bx, float by, float half_width)
{
    m_undo_tiles.KeepAroundSegment(m_working, ax, ay, bx, by, half_width);
}

void RyEditableImageRep::AddUndoEntry()
{
    if (RyUndo != nullptr)
    {
        // Empties the shared list, so a paint step is the only entry. The record carries just its
        // kind; the pixels stay in this object.
        RyUndo->FreeAll();
        RyUndoRecord record{};
        record.kind = kRyUndoPaint;
        m_busy = 1;
        RyUndo->Add(m_owner, record);
        m_busy = 0;
    }
}

void RyEditableImageRep::BeginOperation()
{
    RyObjectHandle::AssignFromObject(RyPaintImage, m_owner);
    uint32_t tool = GetTool();
    m_anchor_x = m_x;
    m_anchor_y = m_y;
    if (tool == kRyToolSelect)
    {
        auto *holder = static_cast<RyImage *>(RyObjectHandle::Get(RyPaintSelectionImage));
        // The selection is shared between images, so another image holding one must commit it
        // before this one starts.
        if (holder != nullptr && holder != m_owner) holder->CommitSelection();
    }
    // Without the picture as it was there would be nothing to undo to: the operation does not
    // start. The tools keep it a tile at a time; the select tool lifts and stamps the
    // selection, which its whole copy answers for.
    if (!RegisterUndo(tool != kRyToolSelect))
    {
        // The user's press is simply dropped, so the error left pending by the failed allocation
        // is cleared.
        RyErrorReset();
        RyPaintEraseMode = false;
        return;
    }
    m_flags |= kRyEditFlagModified;
    Redraw(BeginToolOperation());
}

void RyEditableImageRep::EndToolOperation()
{
    // Cleared first, so code reached from the closing steps sees no operation under way; Undo, for
    // one, refuses to run during one.
    m_flags &= ~kRyEditFlagOperating;
    EndToolSteps();
}

// Exchanges the present and the recorded state instead of discarding either, so a second call
// brings the change back.
void RyEditableImageRep::Undo()
{
    if ((m_flags & kRyEditFlagOperating) != 0) return;
    if (m_undo_tiles.IsStarted())
    {
        m_undo_tiles.Swap(m_working);
        Redraw(m_image_rect);
        return;
    }
    if (m_undo == nullptr) return;
    RyBitmap *swap = m_working;
    m_working = m_undo;
    m_undo = swap;
    if (m_has_undo_rect)
    {
        // After a turn the rectangle is exchanged along with the picture, so size and place stay
        // matched in both directions.
        RyRectangle now = m_owner->GetRect();
        m_image_rect = m_undo_rect;
        m_undo_rect = now;
        m_owner->SetRectAndRedraw(m_image_rect);
        return;
    }
    Redraw(m_image_rect);
}

// --- the selection

void RyEditableImageRep::LiftSelection(bool clear_source)
{
    RyBitmap *lifted = nullptr;
    // On failure the picture is untouched and the floating flag stays as it was, which is how
    // RotateSelection notices.
    if (!RyBitmapCopyRect(m_working, m_selection, lifted)) return;
    RyBitmapDestroy(m_floating);
    m_floating = lifted;
    if (clear_source)
    {
        BeforeWrite(m_selection);
        RyBitmapClearRect(m_working, m_selection);
    }
    m_flags |= kRyEditFlagFloating;
}

void RyEditableImageRep::StampSelection()
{
    if (m_floating == nullptr) return;
    BeforeWrite(m_selection);
    RyGContextRef context = nullptr;
    // The context draws straight into the pixels of m_working, so the old ones have to be kept
    // beforehand and the changed area noted afterwards.
    if (!RyGContextCreateWithPixels(m_working->width, m_working->height, m_working->stride,
                                    m_working->pixels, true, context))
        return;
    RyGContextDrawPixels(context, RyBitmapGetRaster(m_floating, true),
                         {float(m_selection.x), float(m_selection.y), float(m_floating->width),
                          float(m_floating->height)},
                         kRyGImageFilterNone);
    RyGContextRelease(context);
    RyBitmapNoteChangedRect(m_working, m_selection);
    m_flags |= kRyEditFlagModified;
}

void RyEditableImageRep::DropSelection()
{
    if ((m_flags & kRyEditFlagFloating) != 0)
    {
        StampSelection();
        RyBitmapDestroy(m_floating);
        m_floating = nullptr;
    }
    // m_selection keeps its last rectangle; the flags, not the rectangle, say whether there is a
    // selection.
    m_flags &= ~(kRyEditFlagSelected | kRyEditFlagFloating);
    // The handle is released only if it still names this image, as another may have taken the
    // selection since.
    if (RyObjectHandle::Get(RyPaintSelectionImage) == m_owner)
    {
        RyObjectHandle::Release(RyPaintSelectionImage);
        RyPaintSelectionImage = nullptr;
    }
    // Grown by one pixel on each side, so that the outline is wiped as well.
    Redraw(RyRectangleInset(ToCard(m_selection), -1));
    RyPaintSavedTool = 0;
}

// With Control held a copy stays behind: floating pixels are stamped where they are, and others
// are lifted without clearing their source. Without it, the first drag cuts the pixels out and
// later ones just move them.
void RyEditableImageRep::BeginSelectionDrag()
{
    m_flags |= kRyEditFlagDragging;
    bool control = (RyScreenContextGet().GetModifierState() & kRyModifierControl) != 0;
    if ((m_flags & kRyEditFlagFloating) != 0)
    {
        if (control) StampSelection();
    }
    else
        LiftSelection(!control);
}

void RyEditableImageRep::Draw(RyContext &context)
{
    if (!HasSelection()) return;
    RyRectangle card = ToCard(m_selection);
    if ((m_flags & kRyEditFlagFloating) != 0 && m_floating != nullptr)
    {
        RyGImageRef image = nullptr;
        // No pixels are copied, so the image is released again before m_floating can change.
        if (RyGImageCreateWithRasterNoCopy(RyBitmapGetRaster(m_floating, true), image))
        {
            RyImageDescriptor descriptor{};
            descriptor.filter = kRyGImageFilterNone;
            descriptor.image = image;
            context.DrawImage(descriptor, 0, 0, uint16_t(m_floating->width),
                              uint16_t(m_floating->height), card.x, card.y);
            RyGImageRelease(image);
        }
    }
    if (RyScriptedDrag) return;
    static const uint8_t kAnts[] = {4, 4};
    // Double dashes paint the gaps in the background colour, giving four black and four white
    // pixels in turn, visible on dark and light pictures alike.
    context.SetLineAttributes(0, kRyLineDoubleDash, kRyCapButt, kRyJoinBevel);
    context.SetForeground(RyContext::GetBlack());
    context.SetBackground(RyContext::GetWhite());
    context.SetDashes(RyPaintAntsPhase, kAnts, 2);
    context.DrawRect(card, true);
    // Back to solid lines, so that whatever is drawn next in this context is not dashed.
    context.SetLineAttributes(0, kRyLineSolid, kRyCapButt, kRyJoinBevel);
    context.SetBackground(RyContext::GetWhite());
}
