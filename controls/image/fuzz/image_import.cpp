// Fuzzes the two import roads: decoding a stream whatever it holds, and importing it as an
// image's content with a NetPBM mask. The first byte splits the input into the file and the
// mask. Import keeps GIF, PNG, JPEG and drawing data as they are, and must otherwise give the
// first frame the decode gave, with the mask's non-white pixels made transparent.
#include <cstring>

#include "controls/image/fuzz/codec_fuzz_support.h"

int RyFuzzImageImport(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    size_t mask_size = size - 1 < data[0] * size_t{16} ? size - 1 : data[0] * size_t{16};
    const uint8_t *mask = data + 1;
    const uint8_t *file = mask + mask_size;
    size_t file_size = size - 1 - mask_size;

    RyIOHandle *stream, *mask_stream;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(file, file_size, stream));
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    bool decoded = RyImageDecodeStream(stream, frames, count);
    RyIOHandleClose(stream);

    RY_FUZZ_CHECK(RyIOHandleCreateWithData(file, file_size, stream));
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(mask, mask_size, mask_stream));
    int16_t hot_x = 1, hot_y = 1;
    RyStringRef name = nullptr;
    RyCompressedBitmap *record = nullptr;
    RyBitmap *bitmap = nullptr;
    bool imported = RyImageImportStream(stream, mask_size != 0 ? mask_stream : nullptr, hot_x,
                                        hot_y, name, record, bitmap);
    RyFuzzReport(imported);
    // Decoded content comes with the file's name, the empty one at least.
    RY_FUZZ_CHECK(!(imported && bitmap != nullptr) || name != nullptr);
    if (name != nullptr) RyValueRelease(name);
    if (imported && record != nullptr)
    {
        RY_FUZZ_CHECK(bitmap == nullptr);
        RY_FUZZ_CHECK(record->data_size == file_size);
        RY_FUZZ_CHECK(file_size == 0 || std::memcmp(record->data, file, file_size) == 0);
        RyCompressedBitmapDestroy(record);
    }
    else if (imported)
    {
        // The same decoder read the same bytes: only the mask may have cleared alpha.
        RY_FUZZ_CHECK(decoded && count > 0);
        const RyBitmap *first = frames[0].image;
        RY_FUZZ_CHECK(bitmap->width == first->width && bitmap->height == first->height);
        for (uint32_t y = 0; y < bitmap->height; y++)
            for (uint32_t x = 0; x < bitmap->width; x++)
            {
                uint32_t ours = RyBitmapGetPixel(bitmap, x, y);
                uint32_t decoded_pixel = RyBitmapGetPixel(first, x, y);
                RY_FUZZ_CHECK(ours == decoded_pixel || ours == (decoded_pixel & 0x00FFFFFF));
            }
        RyBitmapDestroy(bitmap);
    }
    if (decoded) RyBitmapFramesFree(frames, count);
    RyIOHandleClose(mask_stream);
    RyIOHandleClose(stream);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartCodecs();
    return RyFuzzImageImport(data, size);
}
