// What the clipboards borrow of the image codecs: whether bytes decode, so that an image that
// would show nothing is refused when it is added, and the first frame written again as PNG for
// the programs that read PNG alone.
#include "controls/image/image_clipboard.h"

#include <cstdlib>

#include "controls/image/bitmap.h"
#include "controls/image/image_codecs.h"
#include "controls/image/image_loader.h"
#include "controls/image/image_rep.h"
#include "foundation/collections/data.h"
#include "objects/io/handle.h"
#include "objects/system/clipboard.h"

namespace
{

// The first frame of the image; null when the bytes do not decode.
RyBitmap *FirstFrame(RyDataRef image)
{
    RyIOHandle *stream = nullptr;
    if (!RyIOHandleCreateWithData(RyDataGetBytePtr(image), RyDataGetLength(image), stream))
        return nullptr;
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    RyBitmap *bitmap = nullptr;
    if (RyImageDecodeStream(stream, frames, count) && count != 0)
    {
        bitmap = frames[0].image;
        frames[0].image = nullptr;
    }
    RyBitmapFramesFree(frames, count);
    RyIOHandleClose(stream);
    return bitmap;
}

bool Decodes(RyDataRef image)
{
    RyBitmap *bitmap = FirstFrame(image);
    if (bitmap == nullptr) return false;
    RyBitmapDestroy(bitmap);
    return true;
}

bool ToPNG(RyDataRef image, RyDataRef &r_png)
{
    RyBitmap *bitmap = FirstFrame(image);
    if (bitmap == nullptr) return false;
    RyIOHandle *stream = nullptr;
    uint32_t byte_count = 0;
    bool written =
        RyIOHandleCreateMemory(stream) && RyBitmapWritePNG(bitmap, nullptr, stream, byte_count);
    RyBitmapDestroy(bitmap);
    if (stream == nullptr) return false;
    void *bytes = nullptr;
    uint32_t size = 0;
    bool taken = RyIOHandleCloseTakingBuffer32(stream, bytes, size) == kRyIOStatusNormal;
    if (written && taken && RyDataCreateWithBytesAndRelease(bytes, size, r_png)) return true;
    std::free(bytes);
    return false;
}

} // namespace

void RyImageInstallClipboardCodecs()
{
    RyClipboardImages.decodes = Decodes;
    RyClipboardImages.to_png = ToPNG;
}
