// The pixels of the screen, of objects and of images: the screen read back, an object drawn off
// screen, or an image's picture, encoded in the export's format into data or into a file with an
// optional mask file; screen and object snapshots imported as new images.
#include <cstdlib>
#include <new>

#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_export.h"
#include "exec/interface/interface.h"
#include "exec/interface/new_images.h"
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "graphics/image.h"
#include "objects/io/handle.h"
#include "objects/system/facade.h"
#include "objects/utilities/numbers.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"

namespace
{

// Owns a bitmap for the length of an export.
class OwnedBitmap
{
  public:
    OwnedBitmap() = default;
    // A copy would destroy the same bitmap a second time.
    OwnedBitmap(const OwnedBitmap &) = delete;
    OwnedBitmap &operator=(const OwnedBitmap &) = delete;
    ~OwnedBitmap() { RyBitmapDestroy(m_bitmap); }
    // Meant to be filled once by a function that makes a bitmap; a second fill would lose the
    // first one without destroying it.
    RyBitmap *&out() { return m_bitmap; }
    RyBitmap *get() const { return m_bitmap; }

  private:
    RyBitmap *m_bitmap = nullptr;
};

// The object drawn at scale 1 as plain pixels; false when nothing of it could be drawn.
bool TakeObjectSnapshot(RyObject &object, const RySnapshotArea &area, bool with_effects,
                        RyBitmap *&r_bitmap)
{
    RyGImageRef image = object.Snapshot(area.rectangle, area.size, 1.0f, with_effects);
    if (image == nullptr)
    {
        RyErrorReset();
        return false;
    }
    RyGRaster raster;
    // Two steps under one result: the raster is read from the image, then a bitmap is made from
    // its pixels.
    bool made = RyGImageGetRaster(image, raster) &&
                RyBitmapCreateWithPixels(raster.pixels, raster.stride, raster.width, raster.height,
                                         r_bitmap);
    // Released on success and failure alike. After this only the raster's format may be read, not
    // its pixels.
    RyGImageRelease(image);
    if (!made)
    {
        RyErrorReset();
        return false;
    }
    // In XRGB the top byte carries no alpha and may hold anything, so it is set to full:
    // 0x00336699 becomes 0xFF336699. ARGB pixels arrive multiplied by their alpha and are divided
    // back.
    if (raster.format == kRyGRasterFormatXRGB)
        for (uint32_t y = 0; y < r_bitmap->height; y++)
            for (uint32_t x = 0; x < r_bitmap->width; x++)
                RyBitmapSetPixel(r_bitmap, x, y, RyBitmapGetPixel(r_bitmap, x, y) | 0xFF000000u);
    else if (raster.format == kRyGRasterFormatARGB)
        RyBitmapUnpremultiply(r_bitmap);
    // Comes after the alpha bytes have been put right, because it judges the bitmap by them.
    RyBitmapCheckTransparency(r_bitmap);
    return true;
}

// A given palette is passed on by pointer, so its colors must outlive the export. Any kind other
// than 2 and 3 gets the web palette, whose count is not used and stays 0.
RyExportPalette PaletteOf(const RyExecPalette &palette)
{
    switch (palette.kind)
    {
    case 2:
        return {kRyExportPaletteOptimal, nullptr, palette.count};
    case 3:
        return {kRyExportPaletteGiven, palette.colors, palette.count};
    default:
        return {kRyExportPaletteWeb, nullptr, 0};
    }
}

bool Encode(RyExecContext &context, const RyBitmap *bitmap, const RyExportEncoding &encoding,
            bool dither, RyIOHandle *stream, RyIOHandle *mask_stream)
{
    // Metadata that cannot be read does not stop the export: the result is ignored and the picture
    // is written with what was filled in.
    RyImageMetadata metadata = {};
    if (encoding.metadata != nullptr)
        (void)RyImageMetadataFromArray(context, encoding.metadata, metadata);
    // No palette in the encoding is different from a palette of an unknown kind: the first exports
    // with none, the second with the web palette.
    RyExportPalette palette = {kRyExportPaletteNone, nullptr, 0};
    if (encoding.palette != nullptr) palette = PaletteOf(*encoding.palette);
    bool written =
        RyImageExport(bitmap, encoding.format, &palette, dither, &metadata, stream, mask_stream);
    // The detail of the error is cleared here, and the callers throw an export error of their own
    // instead.
    if (!written) RyErrorReset();
    return written;
}

// Encodes into a memory stream and then passes its buffer on to the data value without another
// copy here. On failure r_data is null, and either an error is thrown or the status is set.
void ExportBitmapToData(RyExecContext &context, const RyBitmap *bitmap,
                        const RyExportEncoding &encoding, bool dither, RyDataRef &r_data)
{
    r_data = nullptr;
    RyIOHandle *stream = nullptr;
    if (!RyIOHandleCreateMemory(stream))
    {
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    if (!Encode(context, bitmap, encoding, dither, stream, nullptr))
    {
        // The buffer has not been taken yet, so a plain close is enough.
        RyIOHandleClose(stream);
        return context.Throw(kRyExecErrorExportPut);
    }
    void *bytes = nullptr;
    uint32_t size = 0;
    // The close comes first and yields the buffer; the data value takes it over only if it can be
    // made. Until then the bytes belong to this function.
    if (RyIOHandleCloseTakingBuffer32(stream, bytes, size) != kRyIOStatusNormal ||
        !RyDataCreateWithBytesAndRelease(bytes, size, r_data))
    {
        // One cleanup for both failures: a buffer that no data value took is freed, and freeing
        // null does nothing if the close gave none.
        std::free(bytes);
        RyErrorReset();
        r_data = nullptr;
        context.SetStatus(kRyExecStatusError);
    }
}

// The encoding goes into files of its own beside the targets, which replace the file and the
// mask file only once both are whole: a failed export leaves what was there before as it was.
void ExportBitmapToFile(RyExecContext &context, const RyBitmap *bitmap,
                        const RyExportEncoding &encoding, bool dither, RyStringRef path,
                        RyStringRef mask)
{
    // Asked before anything is created, so a refusal leaves no trace on the disk.
    if (!context.EnsureDiskAccessIsAllowed()) return;
    // An empty mask path means the same as no mask.
    bool has_mask = mask != nullptr && !RyStringIsEmpty(mask);
    RyOwned<RyString> part, mask_part;
    // The mask's file is created before the picture's, so a failure here has nothing to undo.
    RyIOHandle *mask_stream = has_mask ? RySystemCreateFileBeside(mask, mask_part.out()) : nullptr;
    if (has_mask && mask_stream == nullptr)
    {
        RyErrorReset();
        return context.Throw(kRyExecErrorExportFileOpen);
    }
    RyIOHandle *stream = RySystemCreateFileBeside(path, part.out());
    if (stream == nullptr)
    {
        RyErrorReset();
        // By now the mask's file may exist; it is closed before it is deleted.
        if (mask_stream != nullptr) RyIOHandleClose(mask_stream);
        if (has_mask) (void)RySystemDeleteFile(mask_part);
        return context.Throw(kRyExecErrorExportFileOpen);
    }
    // Bytes still buffered must reach the disk too, or a full disk would pass for success.
    bool written = Encode(context, bitmap, encoding, dither, stream, mask_stream) &&
                   RyIOHandleFlush(stream) == kRyIOStatusNormal &&
                   (mask_stream == nullptr || RyIOHandleFlush(mask_stream) == kRyIOStatusNormal);
    // Both streams are closed before the files are moved into place, whether the writing went well
    // or not.
    RyIOHandleClose(stream);
    if (mask_stream != nullptr) RyIOHandleClose(mask_stream);
    // Each replacement runs only while everything before it has succeeded.
    if (written && has_mask) written = RySystemReplaceFile(mask_part, mask);
    if (written) written = RySystemReplaceFile(part, path);
    if (written) return;
    // Shared by failed writing and failed replacing. The results of the deletions are ignored, as
    // the export is reported as failed in any case.
    RyErrorReset();
    (void)RySystemDeleteFile(part);
    if (has_mask) (void)RySystemDeleteFile(mask_part);
    context.Throw(kRyExecErrorExportPut);
}

// Snapshots dither as the image template says.
bool SnapshotDithers()
{
    RyObject *model = RyTemplateGet(kRyTemplateImage);
    // Without a template the answer is yes. The flag says "don't dither", hence the reversed test.
    return model == nullptr || (model->GetFlags() & kRyImageFlagDontDither) == 0;
}

bool ObjectPixels(RyExecContext &context, RyObject *object, const RySnapshotArea &area,
                  bool with_effects, RyBitmap *&r_bitmap)
{
    // A missing object and one that cannot be drawn end in the same error.
    if (object != nullptr && TakeObjectSnapshot(*object, area, with_effects, r_bitmap)) return true;
    context.Throw(kRyExecErrorExportObjectSnapshot);
    return false;
}

// The image named, else the first selected object, else the first image of the default stack's
// current card; it must be open (191) and an image (192).
RyImage *ExportImage(RyExecContext &context, RyObject *object)
{
    // The selection is asked only when no object was named, so a named object that does not
    // qualify is refused and not replaced by another.
    if (object == nullptr && RySelection != nullptr) object = RySelection->First();
    if (object == nullptr)
    {
        RyObject *found = RyObjectHandle::Get(RyDefaultStack);
        // The handle yields a plain object, so its type is checked before the static cast.
        RyCard *card = found != nullptr && found->GetType() == kRyTypeStack
                           ? static_cast<RyStack *>(found)->GetCurrentCard()
                           : nullptr;
        if (card != nullptr) object = card->FindControlByNumber(1, kRyTypeImage, 0);
    }
    // Openness is tested before the type: a closed button gives 191 and an open one 192.
    if (object == nullptr || object->GetOpenCount() == 0)
    {
        context.Throw(kRyExecErrorExportOperand);
        return nullptr;
    }
    auto *image = dynamic_cast<RyImage *>(object);
    if (image == nullptr) context.Throw(kRyExecErrorExportNoImage);
    return image;
}

bool ImagePixels(RyImage &image, RyBitmap *&r_bitmap)
{
    // The picture's representation has to be open while it is copied, and each open is matched by
    // a close whether or not the copy succeeds.
    image.OpenRep();
    bool made = image.CopyBitmap(false, r_bitmap);
    image.CloseRep();
    if (!made) RyErrorReset();
    return made;
}

} // namespace

// The caller owns the image until it has been attached to a card, and must delete it if that does
// not happen.
RyImage *RyExecNewImage()
{
    RyObject *model = RyTemplateGet(kRyTemplateImage);
    auto *image = dynamic_cast<RyImage *>(model);
    // With no image template a plain image is made. The nothrow form returns null when memory runs
    // out, so both ways fail alike.
    RyControl *copy = image != nullptr ? image->Clone(false, 0, false) : new (std::nothrow) RyImage;
    if (copy == nullptr) RyErrorReset();
    return dynamic_cast<RyImage *>(copy);
}

namespace
{

// An image export follows the image's own flag, while snapshots follow the template's through
// SnapshotDithers.
bool Dithers(const RyImage &image)
{
    return (image.GetFlags() & kRyImageFlagDontDither) == 0;
}

} // namespace

void RyExecInterface::ExecExportObjectSnapshot(RyExecContext &context, RyObject *object,
                                               const RySnapshotArea &area, bool with_effects,
                                               const RyExportEncoding &encoding, RyDataRef &r_data)
{
    // Cleared first, because the helper that fills it is not reached when the snapshot fails.
    r_data = nullptr;
    OwnedBitmap bitmap;
    if (ObjectPixels(context, object, area, with_effects, bitmap.out()))
        ExportBitmapToData(context, bitmap.get(), encoding, SnapshotDithers(), r_data);
}

void RyExecInterface::ExecExportObjectSnapshotToFile(RyExecContext &context, RyObject *object,
                                                     const RySnapshotArea &area, bool with_effects,
                                                     const RyExportEncoding &encoding,
                                                     RyStringRef path, RyStringRef mask)
{
    // The bitmap lives until the end of the function, so it outlasts the encoding and is destroyed
    // even when an error was thrown.
    OwnedBitmap bitmap;
    if (ObjectPixels(context, object, area, with_effects, bitmap.out()))
        ExportBitmapToFile(context, bitmap.get(), encoding, SnapshotDithers(), path, mask);
}

void RyExecInterface::ExecExportImage(RyExecContext &context, RyObject *object,
                                      const RyExportEncoding &encoding, RyDataRef &r_data)
{
    r_data = nullptr;
    RyImage *image = ExportImage(context, object);
    if (image == nullptr) return;
    // An image without area exports no bytes at all.
    if (image->GetRect().width == 0 || image->GetRect().height == 0)
    {
        // Empty data and not null, so the caller can tell an image without area from a failed
        // export.
        if (!RyDataCreateWithBytes(nullptr, 0, r_data))
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
        }
        return;
    }
    OwnedBitmap bitmap;
    // The image was found and open but gave no picture, which is reported as a failed export and
    // not as a bad operand.
    if (!ImagePixels(*image, bitmap.out())) return context.Throw(kRyExecErrorExportPut);
    ExportBitmapToData(context, bitmap.get(), encoding, Dithers(*image), r_data);
}

void RyExecInterface::ExecExportImageToFile(RyExecContext &context, RyObject *object,
                                            const RyExportEncoding &encoding, RyStringRef path,
                                            RyStringRef mask)
{
    RyImage *image = ExportImage(context, object);
    if (image == nullptr) return;
    OwnedBitmap bitmap;
    if (!ImagePixels(*image, bitmap.out())) return context.Throw(kRyExecErrorExportPut);
    ExportBitmapToFile(context, bitmap.get(), encoding, Dithers(*image), path, mask);
}

// No default stack and one that may not be modified give the same error. It has been thrown when
// null comes back, so callers simply return.
RyStack *RyExecModifiableDefaultStack(RyExecContext &context)
{
    RyObject *found = RyObjectHandle::Get(RyDefaultStack);
    RyStack *stack = found != nullptr && found->GetType() == kRyTypeStack
                         ? static_cast<RyStack *>(found)
                         : nullptr;
    if (stack != nullptr && !stack->CantModify()) return stack;
    context.Throw(kRyExecErrorImportNotModifiable);
    return nullptr;
}

void RyExecPutLongIdIntoIt(RyExecContext &context, RyImage &image)
{
    RyOwned<RyString> id;
    // On failure only the status is set, and `it` keeps its earlier value.
    if (!image.FormatNameProperty(kRyPropertyLongId, 0, id.out()))
    {
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    context.SetItToValue(RyValueOf(id.get()));
}

namespace
{

// A copy of the image template showing the bitmap joins the stack's current card; `it` gets its
// long id.
void PlaceNewImage(RyExecContext &context, RyStack &stack, const RyBitmap *bitmap)
{
    RyCard *card = stack.GetCurrentCard();
    // A stack without a current card makes no image, which then falls into the failure branch
    // below.
    RyImage *image = card != nullptr ? RyExecNewImage() : nullptr;
    if (image == nullptr || !image->SetBitmap(bitmap, true))
    {
        // The image is not on a card yet, so it still belongs to this function. Deleting null is
        // harmless when none was made.
        delete image;
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    // The turning point of ownership: once attached, the image must not be deleted here.
    if (!image->AttachAsNew(*card, stack, false))
    {
        delete image;
        return context.Throw(kRyExecErrorImportNotModifiable);
    }
    RyExecPutLongIdIntoIt(context, *image);
}

// The screen's pixels of the area, of a window's client area (the whole of it without a
// rectangle), or of an area the user drags out when neither is given; opaque.
bool TakeScreenSnapshot(uint32_t window, const RySnapshotArea &area, RyBitmap *&r_bitmap)
{
    // With no rectangle given, one of zero size stands in for it in the call.
    RyRectangle rect =
        area.rectangle != nullptr ? *area.rectangle : RyRectangle{-32768, -32768, 0, 0};
    r_bitmap = RyScreenContextGet().Snapshot(rect, window, area.size);
    if (r_bitmap == nullptr)
    {
        RyErrorReset();
        return false;
    }
    // The top byte of a screen pixel is not relied on as alpha: 0x00102030 becomes 0xFF102030. The
    // transparency check has to come after this.
    for (uint32_t y = 0; y < r_bitmap->height; y++)
        for (uint32_t x = 0; x < r_bitmap->width; x++)
            RyBitmapSetPixel(r_bitmap, x, y, RyBitmapGetPixel(r_bitmap, x, y) | 0xFF000000u);
    RyBitmapCheckTransparency(r_bitmap);
    return true;
}

// A window is named by its number; false for any other text.
bool WindowOf(RyStringRef text, uint32_t &r_window)
{
    // No text at all is accepted and gives window 0, the value ExecImportSnapshot passes when no
    // window is meant.
    r_window = 0;
    return text == nullptr || RyParseUInt32(text, r_window);
}

void ImportScreenSnapshot(RyExecContext &context, uint32_t window, const RySnapshotArea &area)
{
    // Permission comes before everything else, so nothing is read from the screen without it.
    if (!context.EnsurePrivacyIsAllowed()) return;
    // Checked before the snapshot, so the user is not asked to drag out an area for an image that
    // could not be placed.
    RyStack *stack = RyExecModifiableDefaultStack(context);
    if (stack == nullptr) return;
    OwnedBitmap bitmap;
    if (!TakeScreenSnapshot(window, area, bitmap.out()))
        return context.Throw(kRyExecErrorScreenSnapshot);
    // The bitmap is destroyed when this function returns, so the new image must not go on relying
    // on it.
    PlaceNewImage(context, *stack, bitmap.get());
}

// The pixels of an export of the screen; 191 when none could be had.
bool ScreenPixels(RyExecContext &context, RyStringRef window_text, const RySnapshotArea &area,
                  RyBitmap *&r_bitmap)
{
    uint32_t window = 0;
    // The window text is checked first, so a bad one takes no snapshot. Both failures give the
    // same error.
    if (WindowOf(window_text, window) && TakeScreenSnapshot(window, area, r_bitmap)) return true;
    context.Throw(kRyExecErrorExportOperand);
    return false;
}

} // namespace

void RyExecInterface::ExecImportSnapshot(RyExecContext &context, const RySnapshotArea &area)
{
    ImportScreenSnapshot(context, 0, area);
}

// One display is all this desktop shows: the display name picks nothing.
void RyExecInterface::ExecImportSnapshotOfWindow(RyExecContext &context, RyStringRef window,
                                                 RyStringRef, const RySnapshotArea &area)
{
    uint32_t id = 0;
    // "12" selects window 12, while a text that is no number is an operand error, apart from the
    // error for a snapshot that fails.
    if (!WindowOf(window, id)) return context.Throw(kRyExecErrorImportOperand);
    ImportScreenSnapshot(context, id, area);
}

void RyExecInterface::ExecExportSnapshot(RyExecContext &context, const RySnapshotArea &area,
                                         const RyExportEncoding &encoding, RyDataRef &r_data)
{
    // Without a window the text is null, which WindowOf reads as 0, so both kinds of screen export
    // share one path.
    ExecExportWindowSnapshot(context, nullptr, nullptr, area, encoding, r_data);
}

void RyExecInterface::ExecExportSnapshotToFile(RyExecContext &context, const RySnapshotArea &area,
                                               const RyExportEncoding &encoding, RyStringRef path,
                                               RyStringRef mask)
{
    ExecExportWindowSnapshotToFile(context, nullptr, nullptr, area, encoding, path, mask);
}

void RyExecInterface::ExecExportWindowSnapshot(RyExecContext &context, RyStringRef window,
                                               RyStringRef, const RySnapshotArea &area,
                                               const RyExportEncoding &encoding, RyDataRef &r_data)
{
    // Null unless the pixels were taken and encoded.
    r_data = nullptr;
    OwnedBitmap bitmap;
    if (ScreenPixels(context, window, area, bitmap.out()))
        ExportBitmapToData(context, bitmap.get(), encoding, SnapshotDithers(), r_data);
}

void RyExecInterface::ExecExportWindowSnapshotToFile(RyExecContext &context, RyStringRef window,
                                                     RyStringRef, const RySnapshotArea &area,
                                                     const RyExportEncoding &encoding,
                                                     RyStringRef path, RyStringRef mask)
{
    OwnedBitmap bitmap;
    if (ScreenPixels(context, window, area, bitmap.out()))
        ExportBitmapToFile(context, bitmap.get(), encoding, SnapshotDithers(), path, mask);
}

void RyExecInterface::ExecImportObjectSnapshot(RyExecContext &context, RyObject *object,
                                               const RySnapshotArea &area, bool with_effects)
{
    // The stack is checked before the object is drawn, so a stack that cannot take the image costs
    // no drawing.
    RyStack *stack = RyExecModifiableDefaultStack(context);
    if (stack == nullptr) return;
    OwnedBitmap bitmap;
    // The cheap tests stand first: a missing object or a stack without a card is refused before
    // any pixels are made. PlaceNewImage can therefore count on a card.
    if (object == nullptr || stack->GetCurrentCard() == nullptr ||
        !TakeObjectSnapshot(*object, area, with_effects, bitmap.out()))
        return context.Throw(kRyExecErrorImportObjectSnapshot);
    PlaceNewImage(context, *stack, bitmap.get());
}
