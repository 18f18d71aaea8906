// The image control: a card object showing a picture, held as one shared image representation
// (encoded bytes kept with the image, or drawing data). It holds its content set from encoded
// data, bytes or pixels, that content given back as encoded bytes for the clipboard, the fill
// pattern objects paint with when their pattern names the image, its stack-file record
// (image_file.cpp), its drawing (image_draw.cpp), its animation (image_animation.cpp), and its
// editing with the paint tools (image_editing.cpp, image_paint.cpp).
#pragma once

#include <cstdint>

#include "foundation/values/owned.h"
#include "graphics/geometry.h"
#include "objects/appearance/patterns.h"
#include "stack/control/image_control.h"

class RyImageRep;
class RyEditableImageRep;
struct RyCursor;

// Image flag bits of the object flags word.
enum : uint32_t
{
    // The representation comes from a file name.
    kRyImageFlagFileReferenced = 0x10000,
    // GIF, JPEG or PNG bytes are stored (the representation's compression code).
    kRyImageFlagCompressionMask = 0x60000,
    kRyImageFlagVector = 0x400000,
    // Every bit that says what kind of content is stored.
    kRyImageFlagContentMask = 0x4F8000,
    // Legacy pixels stored without a palette.
    kRyImageFlagNoPalette = 0x8000,
    // Set on version-1400 palettes of 16 or 256 colours without black; kept as read.
    kRyImageFlagPaletteWithoutBlack = 0x80000,
    // The animation repeat count was set and is stored.
    kRyImageFlagRepeatCount = 0x100000,
    // The legacy picture's size differs from the rectangle and is stored.
    kRyImageFlagLegacySize = 0x800000,
    kRyImageFlagAngle = 0x4000000,
    // Painted pixels are stored without dithering.
    kRyImageFlagDontDither = 0x4000,
    kRyImageFlagPalindromeFrames = 0x200000,
    // Frames are decoded ahead of drawing.
    kRyImageFlagAlwaysBuffer = 0x1000000,
    kRyImageFlagConstantMask = 0x2000000,
};

// The image's flip flags: the picture is drawn mirrored left to right, top to bottom.
enum : uint8_t
{
    kRyImageFlipHorizontal = 0x1,
    kRyImageFlipVertical = 0x2,
};

// Run-time state bits of an animation.
enum : uint32_t
{
    // A palindrome is running from the last frame towards the first.
    kRyImageStateBackwards = 0x1000000,
    // The animation starts at its next draw.
    kRyImageStateAnimationStart = 0x2000000,
    kRyImageStateMagnify = 0x4000,
    kRyImageStateDraggingMagnifier = 0x10000,
    // A resize with Control crops or extends the picture instead of scaling it.
    kRyImageStateCropResize = 0x400000,
};

class RyExecContext;
struct RyBitmap;
struct RyGImageFrame;
struct RyGRaster;
struct RyCompressedBitmap;
class RyObjectInputStream;
class RyObjectOutputStream;

// An image's own colours and patterns in the object's packed slot order, kept apart while
// the record's colour block carries a legacy palette.
struct RyImageOwnColors
{
    uint16_t mask = 0;
    uint16_t color_count = 0;
    uint16_t pattern_count = 0;
    RyColor colors[8] = {};
    RyOwned<RyString> names[8];
    uint32_t patterns[8] = {};
};

class RyImage : public RyImageControl
{
  public:
    // An empty image without border or traversal.
    RyImage();
    ~RyImage() override;

    // The representation, borrowed; null for an empty image.
    RyImageRep *GetRep() const { return m_rep; }
    // Shows the representation (null empties the image), keeping a reference of its own.
    void SetRep(RyImageRep *rep);
    // Shows what a stored record holds, by its compression code: the legacy form (a copy of
    // the record), GIF, JPEG or PNG bytes, or drawing data. The content flags follow the code
    // and the file name is dropped. False, the image unchanged, for any other code.
    [[nodiscard]] bool SetRepFromCompressedBitmap(const RyCompressedBitmap &record);
    // The same, but GIF, JPEG and PNG bytes are taken from the record (its data is null
    // afterwards) instead of copied.
    [[nodiscard]] bool TakeRepFromCompressedBitmap(RyCompressedBitmap &record);
    // Refers to a file, or empties the image for an empty name. The name is kept as given
    // and the image stays file-referenced whether or not anything was found.
    bool SetFileName(RyStringRef name);
    RyStringRef GetFileName() const
    {
        return m_file_name != nullptr ? m_file_name.get() : kRyEmptyString;
    }
    // Rotation in whole degrees, brought into 0 to 359 (-90 is 270, 725 is 5).
    uint16_t GetAngle() const { return m_angle; }
    void SetAngle(int32_t angle);
    // Mirrors a picture that has no pixels of its own to turn over (one read from a file): the
    // horizontal or vertical flip flag is toggled, the transform follows, the image is redrawn
    // and whoever shows it is told. The flags live as long as the object; a record keeps none.
    void Flip(bool horizontal);
    uint8_t GetFlipFlags() const { return m_flip_flags; }
    bool IsFlipped(bool horizontal) const
    {
        return (m_flip_flags & (horizontal ? kRyImageFlipHorizontal : kRyImageFlipVertical)) != 0;
    }
    // The animation repeat count: passes to play, -1 for ever (not stored), 0 none. On an
    // open animated image a count other than 0 steps a frame and runs on (image_animation.cpp).
    int16_t GetRepeatCount() const { return m_repeat_count; }
    void SetRepeatCount(int16_t count);
    // The remembered size of a crop-resize, else the content's, else the rectangle's.
    void GetSourceSize(uint32_t &r_width, uint32_t &r_height) const;
    // The file name property: the result says "could not open image" when a name finds
    // nothing.
    void SetFileNameProperty(RyExecContext &context, RyStringRef name);
    const RyPropertyTable *GetPropertyTable() const override;
    // The part of the picture that stretches when it is drawn larger; none by default.
    bool GetCenterRect(RyRectangle &r_rect) const
    {
        r_rect = m_center_rect;
        return m_has_center_rect;
    }
    void SetCenterRect(const RyRectangle *rect)
    {
        m_has_center_rect = rect != nullptr;
        m_center_rect = rect != nullptr ? *rect : RyRectangle{0, 0, 0, 0};
    }

    // The stored record: kind byte 14, the object record whose colour block carries a legacy
    // palette (the image's own colours go to its extension block), then the content, the hot
    // spot, the angle and the custom property sets.
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;
    RyIOStatus SaveColorEntries(RyIOHandle *handle, bool unicode) override;
    RyIOStatus LoadColorEntries(RyIOHandle *handle, bool unicode, uint16_t &r_mask) override;
    uint8_t GetStoredInk(uint32_t version) const override;

    // Shows a copy of encoded image bytes (PNG, GIF, JPEG and the other formats the loaders
    // read); the content flags follow the bytes' compression. False, the image unchanged, when
    // the copy cannot be made.
    [[nodiscard]] bool SetRepFromEncodedData(const void *bytes, uint32_t length);
    // The built-in pictures buttons draw as radio indicators: GIF bytes shown as content (or
    // none for null), marked as GIF data, with id 1. False when the bytes cannot be kept.
    [[nodiscard]] static bool SetBuiltInGIF(RyImage &image, const void *bytes, uint32_t length);
    // The representation's compression code, 0 without one.
    uint32_t GetCompression() const;
    // The representation's size in logical pixels; false without one or when it cannot tell.
    [[nodiscard]] bool GetGeometry(uint32_t &r_width, uint32_t &r_height) const;
    uint8_t GetResizeQuality() const { return m_resize_quality; }
    void SetResizeQuality(uint8_t quality) { m_resize_quality = quality; }
    // The point of the picture that is the mouse's position when the image is a cursor.
    int16_t GetXHot() const { return m_x_hot; }
    int16_t GetYHot() const { return m_y_hot; }
    void SetHotSpot(int16_t x, int16_t y)
    {
        m_x_hot = x;
        m_y_hot = y;
    }
    // Counted uses of the pixels. Only the first open fits the rectangle to the content and
    // arms an animation; only the last close cancels the pending frame timer.
    void OpenRep();
    void CloseRep();
    uint32_t GetRepOpenCount() const { return m_rep_open_count; }

    // New content: the rectangle takes its size keeping its centre (unless lockLoc), an
    // animation is armed, and the image redraws.
    void ContentChanged();
    // The current frame as a bitmap of the image's size, lent until UnlockBitmap. Unscaled
    // content lends the representation's own pixels. False without content, and while
    // another bitmap is lent.
    [[nodiscard]] bool LockBitmap(RyBitmap *&r_bitmap);
    void UnlockBitmap(RyBitmap *bitmap);
    // Objects that show the image, told of every change and of its going.
    [[nodiscard]] bool AddReferrer(RyObject *object);
    void NotifyReferrers(bool going);
    int16_t GetCurrentFrame() const { return m_current_frame; }
    // Shows the frame, held within the frames; a still image stays on frame 0.
    void SetCurrentFrame(int32_t index);
    // One step forwards, backwards, wrapping or bouncing; a pass that ends uses up a repeat.
    void AdvanceFrame();
    // "internal" steps the animation while it is seen or has referrers.
    void Timer(RyNameRef message, RyParameter *parameters) override;
    // After a draw: an armed animation queues its first frame change unless one is pending.
    void StartAnimationIfArmed();
    // Queues the next "internal" after the current frame's duration; false when unknown.
    bool QueueFrameTimer();

    // The content as scripts see it in bytes (image_data.cpp). Setters raise 895 while the
    // representation records a change; bytes that do not decode leave the image as it was.
    // The stored bytes: encoded data, drawing data or a legacy data block (or its first plane).
    [[nodiscard]] bool GetText(RyDataRef &r_data) const;
    void SetText(RyExecContext &context, RyDataRef data);
    // Alpha, red, green, blue bytes of each pixel at the rectangle's size, rows from the top.
    [[nodiscard]] bool GetImageData(RyDataRef &r_data);
    void SetImageData(RyExecContext &context, RyDataRef data);
    // One byte a pixel: its alpha, or 255 for any alpha above 0 in mask form.
    [[nodiscard]] bool GetAlphaOrMaskData(bool alpha, RyDataRef &r_data);
    void SetAlphaOrMaskData(RyExecContext &context, bool alpha, RyDataRef data);
    // The picture a stream holds, with a mask stream for a NetPBM picture, becomes the content
    // (image_import_stream.cpp); the image takes its size unless lockLoc keeps the rectangle,
    // its hot spot, and when unnamed the picture's name or else the path's last part. Error
    // when the stream gives no picture.
    RyIOStatus ImportFromStream(RyStringRef path, RyIOHandle *stream, RyIOHandle *mask_stream);
    // The bytes the representation keeps (the size property); 0 for a referenced file.
    uint32_t GetDataSize() const;
    // The metadata array, or the value under exactly the key; an empty array for nothing.
    [[nodiscard]] bool GetMetadataProperty(RyNameRef key, RyValueRef &r_value) const;
    // Shows the bitmap encoded in the global paint compression, the angle back at 0; with
    // take_size (and without lockLoc) the rectangle takes the new size at the same corner.
    [[nodiscard]] bool SetBitmap(const RyBitmap *bitmap, bool take_size);
    // The current frame at the rectangle's size, a bitmap the caller owns.
    [[nodiscard]] bool CopyBitmap(bool premultiplied, RyBitmap *&r_bitmap);

    // Stored bytes as they were set (encoded data or drawing data); a representation over
    // pixels only is encoded as PNG.
    bool CopyImageData(RyDataRef &r_data) override;
    // The fill pattern showing the image for objects whose pattern names it: over the
    // representation, or a transparent image of the control's size for an empty image.
    [[nodiscard]] bool CreatePattern(RyPatternRef &r_pattern);

    // A cursor of the screen's from the first frame at the image's hot spot; null
    // without a representation or when the screen makes none (image_cursor.cpp).
    RyCursor *CreateCursor();

    // An image has no text, so no font of its own ever changes.
    bool ResolveFontOrAdopt(RyFont *font, bool force) override;
    // Drawing (image_draw.cpp). The control's draw: ink, opacity, the layer a border or
    // effects need, the dirty part of the picture, the border.
    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    // The source rectangle (in the image rectangle's coordinates) of the current frame into
    // the destination; no content draws nothing, or the missing-file stipple for a name.
    void DrawRep(RyContext &context, const RyRectangle &source, const RyRectangle &destination);
    // The whole picture placed in the rectangle by the mode: 1 to 9 at its own size at the
    // left, top, right, bottom, corners or centre; 10 to 12 stretched to the rectangle.
    void DrawAligned(RyContext &context, const RyRectangle &rect, uint32_t mode);
    // The whole picture at its own size centred on the point.
    void DrawCentered(RyContext &context, int16_t x, int16_t y);
    // The transform from the content into the rectangle: the angle's, else a scale.
    void UpdateTransform();
    // What "best" draws for a pure scale: the cached resampled representation, borrowed.
    RyImageRep *GetResampledRep() const { return m_resampled_rep; }
    bool GetTransform(RyGAffineTransform &r_transform) const
    {
        r_transform = m_transform;
        return m_has_transform;
    }
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;

    // Editing (image_editing.cpp). While editing the image shows an editable representation
    // the paint tools and the operations below change; ending stores the picture in the paint
    // compression when it changed, else gives back what the image showed before.
    bool IsEditing() const;
    RyEditableImageRep *GetEditableRep() const;
    // False, nothing changed, for a file-referenced image or one whose picture cannot be had.
    [[nodiscard]] bool BeginEditing();
    void EndEditing();
    void RedrawRectAndMagnifier(const RyRectangle &rect);
    // Magnifying (image_magnify.cpp). Opens the "Magnify" palette stack on the point (relative
    // to the image) and starts its "internal2" refresh; without that stack nothing happens.
    void StartMagnify(int16_t x, int16_t y);
    // Stops magnifying, closing the palette when asked.
    void EndMagnify(bool close_palette);
    // The ants frame around the magnified area.
    void DrawMagnifyFrame(RyContext &context);
    // Redraws the part of the magnifier that shows the card rectangle.
    void RedrawMagnifier(const RyRectangle &card_rect);
    // "internal2": an unsuitable tool ends magnifying, else the ants move on, the frame is
    // redrawn and the next refresh queued.
    void MagnifyTimer();
    // The mouse in the magnifier (x, y in its coordinates stand for the image pixel under
    // them): the dropper, Control ending magnifying, and the paint tools painting the image.
    bool MagnifierMouseMove(int16_t x, int16_t y);
    bool MagnifierMouseDown(uint32_t button);
    bool MagnifierMouseUp(uint32_t button);
    bool MagnifierDoubleDown(uint32_t button);
    bool MagnifierDoubleUp(uint32_t button);
    // A closing image stops magnifying, closing the palette.
    uint32_t Close() override;
    // Takes the rectangle, redrawing where it was and where it is.
    void SetRectAndRedraw(const RyRectangle &rect);
    // While a paint selection exists: the ants move on a step, the selection is redrawn and
    // the next step queued after "movespeed"; false, nothing done, without one.
    bool StepSelectionAnts();
    // Drops the paint selection into the picture, and ends the operation under way.
    void CommitSelection();
    void FinishPaintOperation();
    // A paint step swaps the picture with the one before the change.
    void Undo(RyUndoRecord &x_record) override;
    // The selection's operations; each enters editing first and does nothing when it cannot.
    void CutSelection();
    void CopySelection();
    void DeleteSelection();
    void SelectAll();
    void PasteImage(RyImage &source);
    bool PasteImageData(RyDataRef data) override;
    bool TakeImageData(RyDataRef data) override;
    void RotateSelection(int32_t angle);
    void FlipSelection(bool horizontal);
    // To the card rectangle, or, without one, to the handles of the crop-resize just ended;
    // new area is transparent, and vector pictures are not cropped.
    void Crop(const RyRectangle *rect);

    // The mouse by tool (image_paint.cpp): browse messages, pointer editing (Control crops a
    // resize), and painting through the editable representation.
    bool MouseMove(int16_t x, int16_t y) override;
    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    bool MouseDoubleDown(uint32_t button) override;
    bool MouseDoubleUp(uint32_t button) override;
    // Pixel by pixel for a single point: a fully transparent pixel is not hit.
    bool Intersects(const RyRectangle &rect) override;
    bool BeginPaintAt(uint32_t button);

  private:
    // Shares the source's representation; uses of the pixels are not copied.
    RyImage(const RyImage &source);

    // The part of the image the card shows, relative to the image's top-left.
    RyRectangle GetMagnifyBounds();
    // A press in the ants frame around the magnified area starts dragging the area; false,
    // nothing done, for a press elsewhere.
    bool BeginMagnifiedAreaDrag(int16_t x, int16_t y);
    // The area follows the pointer, inside the shown part of the image.
    void DragMagnifiedArea(int16_t x, int16_t y);

    // The content's size, else the rectangle's.
    void GetContentSize(uint32_t &r_width, uint32_t &r_height) const;
    // The turn about the centre into the rotated bounds, which the rectangle takes about its
    // centre unless lockLoc keeps it (the picture is then scaled into it).
    void ComputeRotationTransform(uint16_t angle);
    float FlipScaleX() const { return (m_flip_flags & kRyImageFlipHorizontal) != 0 ? -1.0f : 1.0f; }
    float FlipScaleY() const { return (m_flip_flags & kRyImageFlipVertical) != 0 ? -1.0f : 1.0f; }
    RyGAffineTransform FlipTransform(uint32_t w, uint32_t h) const;
    void DrawMissing(RyContext &context, const RyRectangle &rect);
    void DrawVector(RyContext &context, const RyRectangle &source, const RyRectangle &destination);
    void DrawFrame(RyContext &context, const RyRectangle &source, const RyRectangle &destination);
    // What a frame is drawn from, and through which transform: at "best" a pure scale draws
    // the resampled representation as it is; false when that cannot be made.
    bool GetRepForDrawing(RyImageRep *&r_rep, bool &r_has_transform,
                          RyGAffineTransform &r_transform);
    void DropResampledRep();
    // Shows the representation made of a stored record, taking the caller's reference, with
    // the content flags of the record's code.
    void ShowRecordRep(RyImageRep *rep, const RyCompressedBitmap &record);
    // False, with error 895 raised, while the representation records a change.
    bool CheckNotBusy(RyExecContext &context) const;
    // The current frame lent at the rectangle's size, without the open fitting the
    // rectangle to the content; the unlock gives it back and closes again.
    bool LockOwnSize(RyBitmap *&r_bitmap, bool &r_was_locked);
    void UnlockOwnSize(RyBitmap *bitmap, bool was_locked);
    // The current frame's drawable pixels when they are opaque and shown as they are at the
    // rectangle's size (no turn, flip or scale), so that data reads need no bitmap of their
    // own; false otherwise, with nothing held. UnlockOpaqueFrame gives them back.
    bool LockOpaqueFrame(RyGImageFrame &r_frame, RyGRaster &r_raster, bool &r_was_locked);
    void UnlockOpaqueFrame(RyGImageFrame &frame, bool was_locked);
    // The pixels a setter changes: the rendered content, else opaque black.
    bool MakeWorkingBitmap(RyBitmap *&r_bitmap);
    // The pixels a data setter changes; null when there is nothing to set (busy, no data, an
    // image without rows or columns). Then the changed pixels become the content, which says
    // whether it is shown.
    RyBitmap *BitmapForData(RyExecContext &context, RyDataRef data);
    bool TakeDataBitmap(RyBitmap *bitmap);

    // The content items of the record after the object record, and their reader.
    RyIOStatus SaveContent(RyIOHandle *handle, const RyCompressedBitmap *legacy);
    RyIOStatus LoadContent(RyIOHandle *handle, uint32_t version);
    // Moves the object's colours and patterns into r_colors, and back.
    void TakeOwnColors(RyImageOwnColors &r_colors);
    void PutOwnColors(const RyImageOwnColors &colors);
    void DropLoadedPalette();

    struct Referrer
    {
        RyObjectHandle *object;
        Referrer *next;
    };
    // The rectangle of the content's size about the old centre, unless lockLoc keeps it.
    void FitRectToContent();

    RyImageRep *m_rep = nullptr;
    // The representation scaled to the rectangle once, which "best" draws unscaled; dropped
    // whenever it no longer fits.
    RyImageRep *m_resampled_rep = nullptr;
    uint32_t m_rep_open_count = 0;
    // While editing: what the image showed before, given back when nothing changed.
    RyImageRep *m_rep_before_editing = nullptr;
    // The size when a crop-resize drag began.
    uint16_t m_crop_width = 0, m_crop_height = 0;
    // What LockBitmap lent: a frame of the representation, or a bitmap of its own.
    RyBitmap *m_lent_bitmap = nullptr;
    RyImageRep *m_lent_rep = nullptr;
    uint32_t m_lent_frame = 0;
    Referrer *m_referrers = nullptr;
    int16_t m_current_frame = 0;
    int16_t m_repeats_left = 0;
    // An "internal" frame change is pending.
    bool m_frame_timer = false;
    uint8_t m_resize_quality = 0;
    int16_t m_x_hot = 1, m_y_hot = 1;
    uint16_t m_angle = 0;
    uint8_t m_flip_flags = 0;
    bool m_has_transform = false;
    RyGAffineTransform m_transform = {1, 0, 0, 1, 0, 0};
    int16_t m_repeat_count = -1;
    bool m_has_center_rect = false;
    RyRectangle m_center_rect = {0, 0, 0, 0};
    RyOwned<RyString> m_file_name;
    // While a record is written: the legacy record whose palette the colour block carries.
    const RyCompressedBitmap *m_saving_legacy = nullptr;
    // While a record is written: the colours moved aside for the extension block.
    const RyImageOwnColors *m_saving_own_colors = nullptr;
    // While a record is read: the palette from the colour block, and the own colours from
    // the extension block.
    RyColor *m_loaded_palette = nullptr;
    uint16_t m_loaded_palette_count = 0;
    RyImageOwnColors *m_loaded_own_colors = nullptr;
};

// Makes stack files, pickles and templates make images for kind 14.
void RyImageRegisterKind();

// Makes the pattern cache find images by id and make their patterns.
void RyImageInstallPatternCacheHooks();

// The engine's two image cursors: the one a script set and the one it chose for browsing.
enum RyCursorSlot : uint32_t
{
    kRyCursorSlotScript = 0,
    kRyCursorSlotDefault = 1,
};

// Makes the image's cursor and puts it, under the image's id, in the slot; the cursor the slot
// held before is freed once no window shows it any more. Null, with the slot kept, when no
// cursor can be made of the image (image_cursor.cpp).
RyCursor *RyCursorSetFromImage(RyImage &image, RyCursorSlot which);
