// Fuzzes decode, export and decode again: whatever a loader reads is written as PNG, BMP or
// PPM (the first byte chooses, the rest is the file) and must read back as the same pixels,
// up to what the format keeps: the colour of a fully transparent pixel is not kept (a palette
// shares one entry among them), and BMP and PPM drop alpha.
#include "controls/image/fuzz/codec_fuzz_support.h"
#include "controls/image/image_export.h"

namespace
{

bool SameAsKept(uint32_t read, uint32_t original, uint32_t format)
{
    if (original >> 24 == 0) return format != kRyImportExportFormatPNG || read >> 24 == 0;
    if (format != kRyImportExportFormatPNG) return read == (original | 0xFF000000);
    return read == original;
}

} // namespace

int RyFuzzImageRoundTrip(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    static const uint32_t formats[] = {kRyImportExportFormatPNG, kRyImportExportFormatBMP,
                                       kRyImportExportFormatNetPBM};
    uint32_t format = formats[data[0] % 3];
    RyIOHandle *stream;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(data + 1, size - 1, stream));
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    bool decoded = RyImageDecodeStream(stream, frames, count);
    RyIOHandleClose(stream);
    if (!decoded) return 0;
    // PNG cannot hold a picture without pixels.
    if (count > 0 && frames[0].image->width != 0 && frames[0].image->height != 0)
    {
        const RyBitmap *bitmap = frames[0].image;
        RyIOHandle *output;
        RY_FUZZ_CHECK(RyIOHandleCreateMemory(output));
        RY_FUZZ_CHECK(RyImageExport(bitmap, format, nullptr, false, nullptr, output, nullptr));
        void *bytes;
        size_t length;
        RY_FUZZ_CHECK(RyIOHandleCloseTakingBuffer(output, bytes, length) == kRyIOStatusNormal);
        RyIOHandle *input;
        RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes, length, input));
        RyBitmapFrame *again = nullptr;
        uint32_t again_count = 0;
        RY_FUZZ_CHECK(RyImageDecodeStream(input, again, again_count) && again_count == 1);
        const RyBitmap *read = again[0].image;
        RY_FUZZ_CHECK(read->width == bitmap->width && read->height == bitmap->height);
        for (uint32_t y = 0; y < bitmap->height; y++)
            for (uint32_t x = 0; x < bitmap->width; x++)
                RY_FUZZ_CHECK(SameAsKept(RyBitmapGetPixel(read, x, y),
                                         RyBitmapGetPixel(bitmap, x, y), format));
        RyBitmapFramesFree(again, again_count);
        RyIOHandleClose(input);
        std::free(bytes);
    }
    RyBitmapFramesFree(frames, count);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartCodecs();
    return RyFuzzImageRoundTrip(data, size);
}
