// Image files imported as new images: the file, and a mask file beside it, read through the
// system services as any file a script opens, so that the disk-access setting and the path
// rules apply; the picture goes into a copy of the image template placed in the container.
#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_loader.h"
#include "exec/interface/interface.h"
#include "exec/interface/new_images.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/system/facade.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"

namespace
{

// The file opened for the import, after the disk and stack checks (679, 264); 262 when it
// cannot be read.
RyIOHandle *OpenImportFile(RyExecContext &context, RyStringRef path)
{
    RyIOHandle *stream = RySystemOpenFile(path, kRySystemOpenRead, false, false, 0);
    if (stream == nullptr)
    {
        RyErrorReset();
        context.Throw(kRyExecErrorImportOpen);
    }
    return stream;
}

// The picture of the file, and of the mask file applied to it, shown by the new image; false
// when the file holds no picture the image code reads.
bool ReadImageFile(RyImage &image, RyIOHandle *stream, RyIOHandle *mask_stream)
{
    int16_t hot_x = image.GetXHot(), hot_y = image.GetYHot();
    RyStringRef name = nullptr;
    RyCompressedBitmap *record = nullptr;
    RyBitmap *bitmap = nullptr;
    bool shown = RyImageImportStream(stream, mask_stream, hot_x, hot_y, name, record, bitmap) &&
                 (record != nullptr ? image.SetRepFromCompressedBitmap(*record)
                                    : image.SetBitmap(bitmap, true));
    if (name != nullptr) RyValueRelease(name);
    if (record != nullptr) RyCompressedBitmapDestroy(record);
    if (bitmap != nullptr) RyBitmapDestroy(bitmap);
    uint32_t width = 0, height = 0;
    if (shown && image.GetGeometry(width, height))
    {
        RyRectangle rect = image.GetRect();
        rect.width = uint16_t(width);
        rect.height = uint16_t(height);
        image.SetRect(rect);
    }
    if (shown) image.SetHotSpot(hot_x, hot_y);
    RyErrorReset();
    return shown;
}

} // namespace

void RyExecInterface::ExecImportImageFile(RyExecContext &context, RyStringRef path,
                                          RyStringRef mask, RyObject *container)
{
    if (!context.EnsureDiskAccessIsAllowed()) return;
    RyStack *stack = RyExecModifiableDefaultStack(context);
    if (stack == nullptr) return;
    RyObject *owner = container != nullptr ? container : stack->GetCurrentCard();
    RyStack *owner_stack = owner != nullptr ? dynamic_cast<RyStack *>(owner->GetStack()) : nullptr;
    if (owner == nullptr || owner_stack == nullptr)
        return context.Throw(kRyExecErrorImportNotModifiable);
    RyObject *running = context.GetObject();
    RyStack *busy = running != nullptr ? dynamic_cast<RyStack *>(running->GetStack()) : nullptr;
    RyWatchCursorOn(busy, false);
    RyIOHandle *stream = OpenImportFile(context, path);
    bool has_mask = mask != nullptr && !RyStringIsEmpty(mask);
    RyIOHandle *mask_stream =
        stream != nullptr && has_mask ? OpenImportFile(context, mask) : nullptr;
    RyImage *image =
        stream != nullptr && (!has_mask || mask_stream != nullptr) ? RyExecNewImage() : nullptr;
    bool placed = false;
    if (image != nullptr)
    {
        // Read once the image has its owner, so that what it resolves is seen from there.
        image->SetOwner(owner);
        image->SetFlag(true, kRyImageFlagAlwaysBuffer);
        RyOwned<RyName> name;
        if (RyObjectNameOfFile(path, name.out())) image->SetName(name);
        RyErrorReset();
        if (!ReadImageFile(*image, stream, mask_stream))
            context.Throw(kRyExecErrorImportRead);
        else if (!image->AttachAsNew(*owner, *owner_stack, false))
            context.Throw(kRyExecErrorImportNotModifiable);
        else
            placed = true;
        if (!placed) delete image;
    }
    else if (stream != nullptr && (!has_mask || mask_stream != nullptr))
        context.SetStatus(kRyExecStatusError);
    if (stream != nullptr) RyIOHandleClose(stream);
    if (mask_stream != nullptr) RyIOHandleClose(mask_stream);
    RyWatchCursorOff(busy, false);
    if (placed) RyExecPutLongIdIntoIt(context, *image);
}
