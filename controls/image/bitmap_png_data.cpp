// A bitmap as PNG bytes in memory, for the clipboard and for stored content.
#include <cstdlib>

#include "controls/image/bitmap_edit.h"
#include "controls/image/image_codecs.h"
#include "objects/io/handle.h"

bool RyBitmapEncodePNGData(const RyBitmap *bitmap, RyDataRef &r_data)
{
    RyIOHandle *stream = nullptr;
    uint32_t byte_count = 0;
    bool written =
        RyIOHandleCreateMemory(stream) && RyBitmapWritePNG(bitmap, nullptr, stream, byte_count);
    if (stream == nullptr) return false;
    void *bytes = nullptr;
    uint32_t size = 0;
    bool taken = RyIOHandleCloseTakingBuffer32(stream, bytes, size) == kRyIOStatusNormal;
    if (written && taken && RyDataCreateWithBytesAndRelease(bytes, size, r_data)) return true;
    std::free(bytes);
    return false;
}
