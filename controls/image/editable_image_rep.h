// The representation an image shows while it is painted or its pixels are edited: a
// premultiplied working bitmap the tools draw into, a rectangular selection that can float
// above it while it is dragged, pasted, turned or flipped, one picture of undo, and the state
// of the tool operation under way. A paint tool's undo picture is kept a tile at a time, each
// just before the first write into it; the select tool and the operations on the picture keep
// a whole copy. The image enters it with RyImage::BeginEditing and leaves
// it with RyImage::EndEditing, which stores the picture in the paint compression.
//
// Main thread only; the paint state below is the engine's, shared by every image, one of which
// paints at a time.
#pragma once

#include "controls/image/image_rep.h"
#include "controls/image/paint_tiles.h"
#include "objects/object/handle.h"

class RyImage;
class RyContext;
struct RyPaintBrush;
struct RyGPath;

// Flag bits of an editable representation.
enum : uint32_t
{
    kRyEditFlagFloating = 0x2000,
    kRyEditFlagDragging = 0x8000,
    kRyEditFlagOperating = 0x20000,
    kRyEditFlagSelected = 0x40000,
    kRyEditFlagModified = 0x400000,
};

// The kind of undo entry a paint change registers; the pixels stay in the representation.
constexpr uint32_t kRyUndoPaint = 8;

// The image being painted, and the image that holds the paint selection.
extern RyObjectHandle *RyPaintImage;
extern RyObjectHandle *RyPaintSelectionImage;
// The current operation was started with the right button: the tools clear what they cover.
extern bool RyPaintEraseMode;
// The tool before select-all or a paste chose the select tool; 0 for none.
extern uint32_t RyPaintSavedTool;
// The dash offset of the selection's marching ants, 0 to 7.
extern uint8_t RyPaintAntsPhase;

// Coverage collected by one brush stroke or bucket fill, one byte a picture pixel, and the
// part of it any stamp has touched (picture coordinates).
struct RyPaintMask
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t *data = nullptr;
    RyRectangle covered = {0, 0, 0, 0};
    // The part whose coverage grew since the mask was last laid: elsewhere laying it again
    // changes no pixel's kind of transparency.
    RyRectangle grown = {0, 0, 0, 0};
};

class RyEditableImageRep : public RyImageRep
{
  public:
    // Over a copy of the premultiplied bitmap, which the caller keeps; IsValid says whether
    // the copy was made.
    RyEditableImageRep(RyImage *owner, const RyBitmap *bitmap);
    ~RyEditableImageRep() override;
    bool IsValid() const { return m_working != nullptr; }

    uint32_t GetType() override { return kRyImageRepTypeEditable; }
    uint32_t GetCompression() override { return kRyImageCompressionNone; }
    uint32_t GetFrameCount() override { return 1; }
    bool GetFrameDuration(uint32_t index, uint32_t &r_duration) override;
    // One frame is lent at a time: an unpremultiplied copy of the working bitmap.
    bool LockBitmapFrame(uint32_t index, float density, RyBitmap *&r_bitmap) override;
    // Only the lent frame is taken back; any other bitmap is left alone.
    void UnlockBitmapFrame(uint32_t index, RyBitmap *bitmap) override;
    // The working bitmap itself, without copying.
    bool LockGImageFrame(uint32_t index, float density, RyGImageFrame &r_frame) override;
    void UnlockGImageFrame(uint32_t index, RyGImageFrame &frame) override;
    bool GetGeometry(uint32_t &r_width, uint32_t &r_height) override;
    bool GetMetadata(RyImageMetadata &r_metadata) override;
    bool IsBusy() override { return m_busy != 0; }

    // Borrowed views for the image's operations and tests.
    RyBitmap *GetWorkingBitmap() const { return m_working; }
    RyBitmap *GetFloatingSelection() const { return m_floating; }
    // Whether there is a picture to undo to, and how many times one was registered (a press
    // that started nothing leaves the count).
    bool HasUndo() const { return m_undo != nullptr || m_undo_tiles.IsStarted(); }
    uint32_t GetUndoCount() const { return m_undo_count; }
    RyRectangle GetSelectionRect() const { return m_selection; }
    uint32_t GetFlags() const { return m_flags; }
    const RyPaintMask &GetStrokeMask() const { return m_mask; }

    void SetImageRect(const RyRectangle &rect) { m_image_rect = rect; }
    bool HasSelection() const { return (m_flags & kRyEditFlagSelected) != 0; }
    bool IsModified() const { return (m_flags & kRyEditFlagModified) != 0; }
    // The selection's pixels, or the whole picture without one, premultiplied as stored.
    [[nodiscard]] bool CopySelectedBitmap(RyBitmap *&r_bitmap);

    // The mouse in card coordinates; each answers whether the representation took it.
    bool MouseMove(int16_t x, int16_t y);
    bool MouseDown(uint32_t button);
    bool MouseUp(uint32_t button);
    bool MouseDoubleDown(uint32_t button);
    bool MouseDoubleUp(uint32_t button);
    // Ends the operation in progress as a release would.
    void FinishOperation();
    // The floating selection and the marching ants over the picture.
    void Draw(RyContext &context);
    // Swaps the picture with the one before the latest change; nothing during an operation
    // or without an undo picture.
    void Undo();

    // The selection model. A lift that cannot copy clears nothing.
    void BeginSelectionDrag();
    void LiftSelection(bool clear_source);
    void StampSelection();
    void DropSelection();

    // Operations on the selection or the whole picture (editable_image_ops.cpp).
    void SelectAll();
    void ClearSelection();
    void PasteBitmap(const RyBitmap *bitmap);
    void RotateSelection(int32_t angle);
    void FlipSelection(bool horizontal);

  private:
    // The start and end every tool shares, and each tool's own steps (paint_tools.cpp).
    void BeginOperation();
    void EndToolOperation();
    RyRectangle BeginToolOperation();
    RyRectangle ContinueToolOperation();
    void EndToolSteps();
    // Empties the undo list and registers one paint step whose picture is the working
    // bitmap as it is now, copied whole or (by_tiles) kept a tile at a time by BeforeWrite;
    // false, nothing registered, when the copy or the tiles' block cannot be made.
    bool RegisterUndo(bool by_tiles = false);
    void AddUndoEntry();
    // Every write into the working bitmap after a tile-kept registration comes after one of
    // these for the pixels it may change.
    void BeforeWrite(const RyRectangle &rect);
    void BeforeStroke(float ax, float ay, float bx, float by, float half_width);

    // Shapes (paint_shapes.cpp).
    // A shape's start. Its previews are put back from the undo tiles, which hold the picture as
    // it was at the press wherever a preview wrote; the polygon keeps the pixels under its band
    // instead (below), so that neither its press nor its points cost the picture.
    void BeginShape(bool keeps_under = false);
    // With fills, the shape's fill is drawn next, so that the pixels it covers wholly need not
    // be put back first.
    RyRectangle ConstrainShape(bool line_mode, bool fills = false);
    // The part of the picture a shape's stroke may reach, clipped to the picture.
    RyRectangle ShapeArea(const RyRectangle &shape, int32_t extra) const;
    // Puts back the picture under the last preview, except within refilled.
    RyRectangle RestorePreview(const RyRectangle &previous, const RyRectangle &next, int32_t extra,
                               const RyRectangle &refilled);
    void DiscardSnapshot();
    // A polygon's new point: the segment the band drew stays in the picture.
    void KeepPreview();
    // The polygon's band: before each new band the pixels under the last one go back within
    // its rectangle, and the part of the picture the new one may cover is kept first.
    void RestoreUnderBand(const RyRectangle &band);
    // The context the shapes draw with, made at the first draw of an operation and kept to its
    // end.
    RyGContextRef ShapeContext();
    void ReleaseShapeContext();
    template <typename Painter> void DrawShape(const RyRectangle &changed, Painter paint);
    RyRectangle DrawLineShape(bool centred);
    RyRectangle DrawRectangleShape(bool rounded);
    RyRectangle DrawOval();
    RyRectangle DrawRegularPolygon();
    void BeginPoints();
    RyRectangle AppendCurvePoint();
    // A press fixed the polygon's last point: when the band it fixed was that side, the side's
    // tiles are in the undo record already.
    void NoteFixedSide();
    void EndPoints();
    // Each draws within the rectangle (picture coordinates), whose transparency it notes.
    void FillPath(RyGPath *path, const RyRectangle &changed);
    void StrokePath(RyGPath *path, const RyRectangle &changed);
    void FillAndStrokeShape(RyGPath *path, const RyRectangle &changed);

    // Brushes and fills (paint_tools.cpp).
    RyRectangle BrushStroke(uint32_t tool);
    // Lays the brush with its hot spot at (x, y) into the mask, widening the bounds (left, top,
    // right, bottom) to what it reached.
    void StampBrush(int32_t x, int32_t y, const RyPaintBrush &brush, int32_t x_bounds[4]);
    RyRectangle PencilStroke();
    void BucketFill();
    bool CreateMask();
    void ReleaseMask();
    void FreeMask();
    void ApplyMask(bool erase);
    void PaintMask();
    void EraseMask();

    // The select tool (paint_select.cpp).
    RyRectangle BeginSelect();
    RyRectangle ContinueSelect();
    void EndSelect();

    // Card and picture coordinates.
    int16_t PictureX(int32_t x) const { return int16_t(x - m_image_rect.x); }
    int16_t PictureY(int32_t y) const { return int16_t(y - m_image_rect.y); }
    RyRectangle ToCard(const RyRectangle &rect) const;
    RyRectangle PictureRect(const RyRectangle &card_rect) const;
    RyRectangle WholePicture() const;
    void Redraw(const RyRectangle &card_rect);
    uint32_t GetTool() const;

    RyImage *m_owner;
    RyBitmap *m_lent = nullptr;
    RyBitmap *m_working = nullptr;
    RyBitmap *m_floating = nullptr;
    // The undo picture: a whole copy, or the tiles kept since the registration.
    RyBitmap *m_undo = nullptr;
    RyPaintTiles m_undo_tiles;
    uint32_t m_undo_count = 0;
    // The pixels under the polygon's band, the tiles the undo kept for it shared.
    RyPaintTiles m_under;
    // The shape under way keeps the pixels under its band.
    bool m_keeps_under = false;
    // The last segment a line or band drew, its tiles kept in the undo record.
    struct KeptSegment
    {
        float ax, ay, bx, by, half_width;
        bool operator==(const KeptSegment &) const = default;
    };
    KeptSegment m_last_segment = {0, 0, 0, 0, -1};
    // The polygon's first points whose sides (the first point's own square included) the
    // undo record holds, for the picture's origin and the half width the bands were drawn
    // with: the end keeps only the sides after them.
    uint16_t m_kept_sides = 0;
    int16_t m_sides_x = 0, m_sides_y = 0;
    float m_sides_half_width = 0;
    RyGContextRef m_shape_context = nullptr;
    RyPaintMask m_mask;
    RyRectangle m_image_rect;
    RyRectangle m_selection = {0, 0, 0, 0};
    uint32_t m_flags = 0;
    int16_t m_x = 0, m_y = 0;
    int16_t m_anchor_x = 0, m_anchor_y = 0;
    // The far corner of the shape as constrained from the current point.
    int16_t m_end_x = 0, m_end_y = 0;
    uint8_t m_busy = 0;
    // A turn of the whole picture moved the image: undo puts the rectangle back too.
    RyRectangle m_undo_rect = {0, 0, 0, 0};
    bool m_has_undo_rect = false;
};
