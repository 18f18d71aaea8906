// What the codec fuzz targets share: a small image limit so that one input stays quick, the
// decoding of bytes through a memory stream, and the check that every frame has the size the
// header announced.
#pragma once

#include <cstdlib>

#include "controls/image/image_codecs.h"
#include "foundation/fuzz/fuzz_support.h"

inline void RyFuzzStartCodecs()
{
    RyFuzzStartFoundation();
    // Pictures beyond this are refused by every decoder before they allocate.
    RyImageLimitsSet(2048, uint64_t{64} << 20);
}

// The frames of the bytes through a loader of the format; the frames are checked against the
// loader's own geometry and frame count. False when the bytes do not decode.
inline bool RyFuzzDecode(const uint8_t *data, size_t size, RyImageFileFormat format,
                         RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    RyIOHandle *stream;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(data, size, stream));
    RyImageLoader *loader;
    bool decoded = false;
    if (RyImageLoaderCreateForFormat(stream, format, loader))
    {
        uint32_t width = 0, height = 0, count = 0;
        decoded = loader->GetGeometry(width, height) && loader->GetFrameCount(count) &&
                  loader->TakeFrames(r_frames, r_count);
        if (decoded)
        {
            RY_FUZZ_CHECK(r_count == count);
            for (uint32_t i = 0; i < r_count; i++)
            {
                RY_FUZZ_CHECK(r_frames[i].image->width == width);
                RY_FUZZ_CHECK(r_frames[i].image->height == height);
            }
        }
        RyImageLoaderDestroy(loader);
    }
    RyIOHandleClose(stream);
    return decoded;
}
