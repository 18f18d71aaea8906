// The legacy record under a shortage of memory: every large block the encoder or the decoder
// asks for fails once in turn, and each run either completes or answers false with the
// out-of-memory error pending and nothing handed out (the leak checker sees what is lost).
#include "controls/image/compressed_bitmap.h"
#include "controls/image/tests/image_test_support.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "platform/host/tests/fault_sweep.h"

namespace
{

struct RecordDeleter
{
    void operator()(RyCompressedBitmap *record) const { RyCompressedBitmapDestroy(record); }
};
using RecordPtr = std::unique_ptr<RyCompressedBitmap, RecordDeleter>;

// A failed run leaves exactly the out-of-memory error; a completed one leaves none.
void CheckLeftError(bool completed)
{
    RyErrorRef error = nullptr;
    bool pending = RyErrorCatch(error);
    RyOwned<RyError> caught(error);
    if (completed)
    {
        EXPECT_FALSE(pending);
        return;
    }
    ASSERT_TRUE(pending);
    EXPECT_EQ(RyValueGetTypeInfo(RyValueOf(error)), kRyOutOfMemoryErrorTypeInfo);
}

// A picture large enough that its pixels and its indices are large blocks.
constexpr uint32_t kSide = 1024;

struct PictureRow
{
    const char *name;
    uint32_t colors;
    // With a transparent column, so that a mask is written too.
    bool transparent;
};

BitmapPtr Picture(const PictureRow &row)
{
    std::vector<uint32_t> pixels(size_t{kSide} * kSide);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = row.transparent && i % kSide == 0
                        ? 0
                        : 0xFF000000 | uint32_t((i / 7) % row.colors) * 0x010305;
    return MakeBitmap(kSide, kSide, pixels);
}

const PictureRow kPictures[] = {{"index bytes", 200, false},
                                {"index nibbles", 12, true},
                                {"bit planes", 5, true},
                                {"32-bit pixels", 300, true}};
} // namespace

TEST(LegacyFaults, EncodingCutShortAtAnyLargeBlockFailsWithTheOutOfMemoryError)
{
    for (const PictureRow &row : kPictures)
    {
        SCOPED_TRACE(row.name);
        BitmapPtr picture = Picture(row);
        ASSERT_NE(picture, nullptr);
        RyCompressedBitmap *record = nullptr;
        HostFaultCalls calls = SweepHostFaults(
            kHostErrorOutOfMemory, [&] { record = nullptr; },
            [&] { return RyBitmapCompressLegacy(picture.get(), record); },
            [&](const HostFaultCase &, bool completed)
            {
                RecordPtr owned(record);
                EXPECT_EQ(record != nullptr, completed);
                CheckLeftError(completed);
            });
        EXPECT_GT(calls.counts[kHostFaultAllocate], 0u);
    }
}

TEST(LegacyFaults, DecodingCutShortAtAnyLargeBlockFailsWithTheOutOfMemoryError)
{
    for (const PictureRow &row : kPictures)
    {
        SCOPED_TRACE(row.name);
        BitmapPtr picture = Picture(row);
        ASSERT_NE(picture, nullptr);
        RyCompressedBitmap *made = nullptr;
        ASSERT_TRUE(RyBitmapCompressLegacy(picture.get(), made));
        RecordPtr record(made);
        RyBitmap *decoded = nullptr;
        HostFaultCalls calls = SweepHostFaults(
            kHostErrorOutOfMemory, [&] { decoded = nullptr; },
            [&] { return RyCompressedBitmapDecodeLegacy(record.get(), decoded); },
            [&](const HostFaultCase &, bool completed)
            {
                BitmapPtr owned(decoded);
                EXPECT_EQ(decoded != nullptr, completed);
                CheckLeftError(completed);
            });
        EXPECT_GT(calls.counts[kHostFaultAllocate], 0u);
    }
}
