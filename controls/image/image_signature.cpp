// The byte signatures by which the clipboard recognises encoded image data.
#include <cstring>

#include "controls/image/bitmap.h"

namespace
{

bool BeginsWith(RyDataRef data, const char *prefix, uint32_t length)
{
    return RyDataGetLength(data) >= length &&
           std::memcmp(RyDataGetBytePtr(data), prefix, length) == 0;
}

} // namespace

bool RyImageDataIsPNG(RyDataRef data)
{
    return BeginsWith(data, "\x89PNG\r\n\x1A\n", 8);
}

bool RyImageDataIsGIF(RyDataRef data)
{
    return BeginsWith(data, "GIF87a", 6) || BeginsWith(data, "GIF89a", 6);
}

// A start-of-image marker followed by any marker: camera photos open with EXIF (0xE1), Adobe
// files with 0xEE, others with JFIF (0xE0) or straight with a table (0xDB).
bool RyImageDataIsJPEG(RyDataRef data)
{
    if (RyDataGetLength(data) <= 8 || !BeginsWith(data, "\xFF\xD8\xFF", 3)) return false;
    uint8_t marker = RyDataGetBytePtr(data)[3];
    return marker >= 0xC0 && marker <= 0xFE;
}

bool RyImageDataIsBMP(RyDataRef data)
{
    return BeginsWith(data, "BM", 2);
}
