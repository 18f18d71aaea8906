// Metafile headers: a placeable header's picture size, the enhanced signature, and data that is
// neither.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/metafile.h"

namespace
{

// Stores the low byte first, whatever the byte order of the machine. The vector must already reach
// past at + 1, since nothing here grows it.
void Put16(std::vector<uint8_t> &data, size_t at, uint16_t value)
{
    data[at] = uint8_t(value);
    data[at + 1] = uint8_t(value >> 8);
}

// A placeable header with the box and units per inch, and two bytes of records.
std::vector<uint8_t> Placeable(int16_t left, int16_t top, int16_t right, int16_t bottom,
                               uint16_t inch)
{
    // 22 bytes of header are followed by the 2 bytes of records. Bytes not written below stay
    // zero, and the header is recognised all the same.
    std::vector<uint8_t> data(24, 0);
    const uint8_t key[4] = {0xD7, 0xCD, 0xC6, 0x9A};
    std::memcpy(data.data(), key, 4);
    // Going through uint16_t keeps the two's complement bits of a negative coordinate, so -32768
    // is stored as 0x8000.
    Put16(data, 6, uint16_t(left));
    Put16(data, 8, uint16_t(top));
    Put16(data, 10, uint16_t(right));
    Put16(data, 12, uint16_t(bottom));
    Put16(data, 14, inch);
    data[22] = 1;
    data[23] = 2;
    return data;
}

TEST(MetafileTest, APlaceableHeaderGivesThePictureSizeInHundredthsOfAMillimetre)
{
    const struct
    {
        const char *name;
        int16_t left, top, right, bottom;
        uint16_t inch;
        // The box is first measured in points, 72 to the inch with fractions rounded up, and a
        // point then counts for 2540 / 96, cut to an integer. 1440 units at 1440 per inch are 72
        // points and give 1905; a single unit counts as one whole point and gives 26. The widest
        // box spans 65535 units, or 4718520 points, whose product with 2540 no longer fits 32
        // bits. A box whose bottom is less than its top keeps a negative height.
        int32_t x, y;
    } rows[] = {
        {"an inch square at 1440 per inch", 0, 0, 1440, 1440, 1440, 1905, 1905},
        {"points round up", 0, 0, 1, 2880, 1440, 26, 3810},
        {"the widest box", -32768, -32768, 32767, 32767, 1, 124844175, 124844175},
        {"a box upside down", 0, 1440, 1440, 0, 1440, 1905, -1878},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> data = Placeable(row.left, row.top, row.right, row.bottom, row.inch);
        RyMetafileInfo info;
        ASSERT_TRUE(RyMetafileRecognize(data.data(), data.size(), info));
        EXPECT_EQ(info.kind, kRyMetafileKindPlaceable);
        EXPECT_EQ(info.x_extent, row.x);
        EXPECT_EQ(info.y_extent, row.y);
        // The records point into the caller's buffer, just past the header, so the data must
        // outlive the info.
        EXPECT_EQ(info.records, data.data() + 22);
        EXPECT_EQ(info.record_size, 2u);
    }
}

TEST(MetafileTest, AnEnhancedMetafileIsKnownByItsSignatureAndAnythingElseIsNot)
{
    std::vector<uint8_t> enhanced(88, 0);
    enhanced[0] = 1;
    // The signature sits at offset 40, not at the start. Here the records are the whole buffer,
    // header included, unlike those of a placeable file.
    std::memcpy(enhanced.data() + 40, " EMF", 4);
    RyMetafileInfo info;
    ASSERT_TRUE(RyMetafileRecognize(enhanced.data(), enhanced.size(), info));
    EXPECT_EQ(info.kind, kRyMetafileKindEnhanced);
    EXPECT_EQ(info.records, enhanced.data());
    EXPECT_EQ(info.record_size, 88u);

    std::vector<uint8_t> zero_inch = Placeable(0, 0, 10, 10, 0);
    std::vector<uint8_t> short_header = Placeable(0, 0, 10, 10, 1440);
    // One byte less than the 22 of the header.
    short_header.resize(21);
    // 43 bytes end just before the signature's last byte at offset 43, so a check that read all
    // four would run past the data.
    std::vector<uint8_t> short_signature(enhanced.begin(), enhanced.begin() + 43);
    const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const struct
    {
        const char *name;
        const void *data;
        size_t size;
    } refused[] = {
        {"no units per inch", zero_inch.data(), zero_inch.size()},
        {"a header cut short", short_header.data(), short_header.size()},
        {"a signature cut short", short_signature.data(), short_signature.size()},
        {"a PNG", png, sizeof png},
        {"nothing", nullptr, 0},
    };
    for (const auto &row : refused)
    {
        SCOPED_TRACE(row.name);
        // The sevens stand for a caller's earlier values; a refusal must leave the extents as they
        // were.
        RyMetafileInfo untouched = {kRyMetafileKindEnhanced, 7, 7, nullptr, 7};
        EXPECT_FALSE(RyMetafileRecognize(row.data, row.size, untouched));
        EXPECT_EQ(untouched.x_extent, 7);
    }
}

} // namespace
