// Fuzzes every image loader: the first byte names the format, the rest is the file. Beyond
// surviving, each decode must deliver frames of the announced size and count, and detection
// must answer the same format twice and leave the stream where it was.
#include "controls/image/fuzz/codec_fuzz_support.h"

int RyFuzzImageLoaders(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    auto format = RyImageFileFormat(data[0] % 10);
    data++;
    size--;
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    // Vector pictures are drawn, not decoded: for them only detection is tried.
    if (format != kRyImageFileFormatVector)
    {
        bool decoded = RyFuzzDecode(data, size, format, frames, count);
        RyFuzzReport(decoded);
        if (decoded) RyBitmapFramesFree(frames, count);
    }

    RyIOHandle *stream;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(data, size, stream));
    RyImageFileFormat first, second;
    if (RyImageDetectFormat(stream, first))
    {
        RY_FUZZ_CHECK(RyIOHandleTell(stream) == 0);
        RY_FUZZ_CHECK(RyImageDetectFormat(stream, second) && first == second);
    }
    RyIOHandleClose(stream);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartCodecs();
    return RyFuzzImageLoaders(data, size);
}
