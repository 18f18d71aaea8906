// Reading a metafile's header: little-endian fields at fixed offsets, every one inside the data
// or the data is not a metafile. The picture size is worked out in 64 bits: the widest box
// times 72 times 2540 passes the 32-bit range on the way, though the result fits.
#include "graphics/metafile.h"

namespace
{

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr uint32_t kEnhancedSignature = 0x464D4520;
constexpr size_t kEnhancedSignatureOffset = 40;

uint32_t U32(const uint8_t *at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint16_t U16(const uint8_t *at)
{
    return uint16_t(at[0] | at[1] << 8);
}

int16_t I16(const uint8_t *at)
{
    return int16_t(U16(at));
}

// ((extent × 72 + inch − 1) / inch) points, then 2540 / 96 hundredths of a millimetre each.
int32_t Extent(int16_t low, int16_t high, uint16_t inch)
{
    int64_t points = ((int64_t{high} - low) * 72 + inch - 1) / inch;
    return int32_t(points * 2540 / 96);
}

} // namespace

bool RyMetafileRecognize(const void *data, size_t size, RyMetafileInfo &r_info)
{
    const auto *bytes = static_cast<const uint8_t *>(data);
    if (bytes == nullptr) return false;
    if (size >= kPlaceableHeaderSize && U32(bytes) == kPlaceableKey)
    {
        uint16_t inch = U16(bytes + 14);
        if (inch == 0) return false;
        r_info = {kRyMetafileKindPlaceable, Extent(I16(bytes + 6), I16(bytes + 10), inch),
                  Extent(I16(bytes + 8), I16(bytes + 12), inch), bytes + kPlaceableHeaderSize,
                  size - kPlaceableHeaderSize};
        return true;
    }
    if (size >= kEnhancedSignatureOffset + 4 &&
        U32(bytes + kEnhancedSignatureOffset) == kEnhancedSignature)
    {
        r_info = {kRyMetafileKindEnhanced, 0, 0, bytes, size};
        return true;
    }
    return false;
}
