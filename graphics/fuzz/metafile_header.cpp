// Metafile headers come with images and clipboard data. Whatever the bytes, recognising them
// reads nothing past the data, and its answer agrees with a second reading of the same fields:
// bytes copied out whole and the picture size worked out in floating point.
#include <cmath>
#include <cstring>

#include "foundation/fuzz/fuzz_support.h"
#include "graphics/metafile.h"

namespace
{

struct PlaceableHeader
{
    uint32_t key;
    uint16_t handle;
    int16_t left, top, right, bottom;
    uint16_t inch;
} __attribute__((packed));

int32_t Extent(int16_t low, int16_t high, uint16_t inch)
{
    double points = std::trunc(((double(high) - low) * 72 + inch - 1) / inch);
    return int32_t(std::trunc(points * 2540 / 96));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyMetafileInfo info;
    bool recognised = RyMetafileRecognize(data, size, info);
    RyFuzzReport(recognised);

    PlaceableHeader header = {};
    if (size >= 22) std::memcpy(&header, data, sizeof header);
    bool placeable = size >= 22 && header.key == 0x9AC6CDD7;
    bool enhanced = !placeable && size >= 44 && std::memcmp(data + 40, " EMF", 4) == 0;
    if (placeable)
    {
        RY_FUZZ_CHECK(recognised == (header.inch != 0));
        if (!recognised) return 0;
        RY_FUZZ_CHECK(info.kind == kRyMetafileKindPlaceable);
        RY_FUZZ_CHECK(info.x_extent == Extent(header.left, header.right, header.inch));
        RY_FUZZ_CHECK(info.y_extent == Extent(header.top, header.bottom, header.inch));
        RY_FUZZ_CHECK(info.records == data + 22 && info.record_size == size - 22);
    }
    else if (enhanced)
    {
        RY_FUZZ_CHECK(recognised && info.kind == kRyMetafileKindEnhanced);
        RY_FUZZ_CHECK(info.records == data && info.record_size == size);
    }
    else
        RY_FUZZ_CHECK(!recognised);
    return 0;
}
