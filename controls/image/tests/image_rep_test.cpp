// Image representations and the decoded-frame cache, through the pixels, compressed and vector
// representations and a loadable representation defined here that counts its decodes.
#include <cstring>

#include "controls/image/image_rep_cache.h"
#include "controls/image/tests/image_test_support.h"
#include "foundation/collections/array.h"
#include "foundation/strings/strings.h"

namespace
{

// A source of frames of one colour each, of a given size and duration.
class CountingRep : public RyLoadableImageRep
{
  public:
    // Without a key m_key stays null, so the representation can sit in the cache without answering
    // to a lookup.
    CountingRep(uint32_t frames, uint32_t side, const char *key = nullptr)
        : m_frames(frames), m_side(side)
    {
        if (key != nullptr)
        {
            EXPECT_TRUE(RyStringCreateWithCString(key, m_key));
        }
    }
    ~CountingRep() override { RyValueRelease(m_key); }
    uint32_t GetType() override { return kRyImageRepTypeResident; }
    uint32_t GetCompression() override { return kRyImageCompressionNone; }
    RyStringRef GetSearchKey() override { return m_key; }

    // The tests read these two counters to tell a real decode from frames that were kept and used
    // again.
    int header_loads = 0;
    int frame_loads = 0;
    // Passed on as it is and never applied to the pixels, so the claim holds for opaque pixels,
    // which premultiplying leaves unchanged.
    bool premultiplied = false;
    // Every pixel of every frame, instead of the frame's index in black.
    uint32_t fill = 0;

  protected:
    // Gives the size and frame count without touching frame_loads, so a test can see when a
    // question was answered from the header alone.
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_count) override
    {
        header_loads++;
        r_width = r_height = m_side;
        r_count = m_frames;
        return true;
    }
    // The array and the bitmaps in it pass to the caller. Each bitmap is taken out of its holder
    // with release(), otherwise it would be destroyed at the end of the statement that stores it.
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override
    {
        frame_loads++;
        auto *frames = static_cast<RyBitmapFrame *>(std::calloc(m_frames, sizeof(RyBitmapFrame)));
        for (uint32_t i = 0; i < m_frames; i++)
        {
            // With fill 0, frame 1 is filled with 0xFF000001 and lasts 100 * (1 + 1) = 200, so
            // both the pixel and the duration tell which frame was returned.
            frames[i] = {MakeBitmap(m_side, m_side,
                                    std::vector<uint32_t>(m_side * m_side,
                                                          fill != 0 ? fill : 0xFF000000 | i))
                             .release(),
                         100 * (i + 1), 1, 1};
        }
        r_frames = frames;
        r_count = m_frames;
        r_premultiplied = premultiplied;
        return true;
    }

  private:
    uint32_t m_frames, m_side;
    RyStringRef m_key = nullptr;
};

// The reference taken here belongs to the test, and its single Release balances it. After that
// Release the representation must have left the cache, since TearDown expects an empty list.
CountingRep *MakeCounting(uint32_t frames, uint32_t side, const char *key = nullptr)
{
    auto *rep = new CountingRep(frames, side, key);
    RyImageRepCacheAdd(rep);
    rep->Retain();
    return rep;
}

// Draws frame 0 once, so that the representation holds drawable frames.
void Draw(RyImageRep *rep)
{
    RyGImageFrame frame;
    ASSERT_TRUE(rep->LockGImageFrame(0, 1, frame));
    rep->UnlockGImageFrame(0, frame);
}

// The pixel is read before the unlock, because the frame's image is only lent while the lock
// lasts.
uint32_t DrawnPixel(RyImageRep *rep)
{
    RyGImageFrame frame;
    EXPECT_TRUE(rep->LockGImageFrame(0, 1, frame));
    uint32_t pixel = 0;
    EXPECT_TRUE(RyGImageGetPixel(frame.image, 0, 0, pixel));
    rep->UnlockGImageFrame(0, frame);
    return pixel;
}

// Every test starts with an empty cache and the default budget, and ends with no usage.
class ImageRepTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // A representation leaked by an earlier test would still be at the head, so this stops the
        // test before the cache is reset over it.
        ASSERT_EQ(RyImageRepCacheGetHead(), nullptr);
        RyImageRepCacheInitialize();
    }
    void TearDown() override
    {
        // Usage falls to zero only if each test's representations gave back the bytes they had
        // counted. The reset that follows restores the budget for tests that lowered it.
        EXPECT_EQ(RyImageRepCacheGetUsage(), 0u);
        EXPECT_EQ(RyImageRepCacheGetHead(), nullptr);
        RyImageRepCacheInitialize();
    }
};

// The first duration asked for decodes the frames, and later ones, even after a draw, use what
// that decode left. An index equal to the count fails without another decode. With one frame the
// header settles the answer: 0, although LoadFrames would have said 100.
TEST_F(ImageRepTest, DurationsDecodeOnceAndOneFrameNeedsNone)
{
    CountingRep *two = MakeCounting(2, 2);
    uint32_t duration = 0;
    ASSERT_TRUE(two->GetFrameDuration(1, duration));
    EXPECT_EQ(duration, 200u);
    ASSERT_TRUE(two->GetFrameDuration(0, duration));
    EXPECT_EQ(duration, 100u);
    EXPECT_FALSE(two->GetFrameDuration(2, duration));
    EXPECT_EQ(two->frame_loads, 1);
    Draw(two);
    ASSERT_TRUE(two->GetFrameDuration(1, duration));
    EXPECT_EQ(duration, 200u);
    EXPECT_EQ(two->frame_loads, 1);
    two->Release();

    CountingRep *one = MakeCounting(1, 2);
    ASSERT_TRUE(one->GetFrameDuration(0, duration));
    EXPECT_EQ(duration, 0u);
    EXPECT_EQ(one->frame_loads, 0);
    EXPECT_EQ(one->header_loads, 1);
    one->Release();
}

TEST_F(ImageRepTest, BitmapWrittenBeforeTheFirstDrawIsWhatIsDrawn)
{
    CountingRep *rep = MakeCounting(1, 2);
    RyBitmap *bitmap;
    // Before any draw the lock lends the decoded bitmap itself, and the first conversion takes its
    // pixels from there, so the green written here reaches the screen.
    ASSERT_TRUE(rep->LockBitmapFrame(0, 1, bitmap));
    RyBitmapSetPixel(bitmap, 0, 0, 0xFF00FF00);
    rep->UnlockBitmapFrame(0, bitmap);
    EXPECT_EQ(DrawnPixel(rep), 0xFF00FF00u);
    // Once drawn, what a lock writes is dropped at the unlock.
    ASSERT_TRUE(rep->LockBitmapFrame(0, 1, bitmap));
    RyBitmapSetPixel(bitmap, 0, 0, 0xFFFF0000);
    rep->UnlockBitmapFrame(0, bitmap);
    EXPECT_EQ(DrawnPixel(rep), 0xFF00FF00u);
    rep->Release();
}

TEST_F(ImageRepTest, PremultipliedFramesComeBackUnpremultiplied)
{
    CountingRep *rep = MakeCounting(1, 1);
    rep->premultiplied = true;
    Draw(rep);
    RyBitmap *bitmap;
    ASSERT_TRUE(rep->LockBitmapFrame(0, 1, bitmap));
    // Still one decode: the bitmap is made from the drawn frame. Frame 0 is opaque black, so
    // undoing the premultiplication gives back exactly 0xFF000000.
    EXPECT_EQ(rep->frame_loads, 1);
    EXPECT_EQ(RyBitmapGetPixel(bitmap, 0, 0), 0xFF000000u);
    rep->UnlockBitmapFrame(0, bitmap);
    rep->Release();
}

TEST_F(ImageRepTest, AfterADrawOpaqueFramesAreCopiedForABitmapLockAndTranslucentOnesDecoded)
{
    struct Row
    {
        uint32_t pixel;
        // The draw costs one decode. Two locks add none for the opaque row, which stays at 1, and
        // one each for the translucent row, 1 + 2 = 3.
        int loads_after_two_locks;
    };
    // Premultiplying a translucent pixel and back would round it: those decode again.
    const Row rows[] = {{0xFF336699, 1}, {0x80336699, 3}};
    for (const Row &row : rows)
    {
        CountingRep *rep = MakeCounting(2, 3);
        rep->fill = row.pixel;
        Draw(rep);
        for (int lock = 0; lock < 2; lock++)
        {
            RyBitmap *bitmap;
            // Only frame 0 was drawn, yet an opaque frame 1 needs no new decode: one load brings
            // in and converts all the frames.
            ASSERT_TRUE(rep->LockBitmapFrame(1, 1, bitmap));
            EXPECT_EQ(RyBitmapGetPixel(bitmap, 2, 2), row.pixel);
            EXPECT_EQ(bitmap->width, 3u);
            rep->UnlockBitmapFrame(1, bitmap);
        }
        EXPECT_EQ(rep->frame_loads, row.loads_after_two_locks) << std::hex << row.pixel;
        uint32_t duration = 0;
        // The duration of frame 1 must outlive both the conversion and the repeated decodes.
        EXPECT_TRUE(rep->GetFrameDuration(1, duration) && duration == 200);
        rep->Release();
    }
}

TEST_F(ImageRepTest, ABitmapLockSurvivesATrim)
{
    CountingRep *held = MakeCounting(1, 8);
    Draw(held);
    RyBitmap *bitmap;
    ASSERT_TRUE(held->LockBitmapFrame(0, 1, bitmap));
    // With no budget, the conversion in the draw below trims everything except the frames it has
    // just made, so it comes past the representation whose bitmap is still locked.
    RyImageRepCacheSetBudget(0);
    CountingRep *other = MakeCounting(1, 8);
    Draw(other);
    // The trim passed the held representation without freeing the bitmap it lent.
    RyBitmapFill(bitmap, 0xFF123456);
    EXPECT_EQ(RyBitmapGetPixel(bitmap, 7, 7), 0xFF123456u);
    held->UnlockBitmapFrame(0, bitmap);
    held->Release();
    other->Release();
}

TEST_F(ImageRepTest, PixelsRepresentationFillsWhatTheDataLacks)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    RyDataRef data;
    ASSERT_TRUE(RyDataCreateWithBytes(bytes, sizeof bytes, data));
    // The bytes 1, 2, 3, 4 read in each order. Order 0 takes them as blue, green, red, alpha and
    // gives 0x04030201; order 1 swaps red and blue; order 2 starts with alpha, then blue, green,
    // red; order 3 is alpha, red, green, blue. Order 4 is none of these: creation still succeeds
    // and the pixel is 0.
    const uint32_t expected[] = {0x04030201, 0x04010203, 0x01040302, 0x01020304, 0};
    for (uint32_t order = 0; order < 5; order++)
    {
        RyImageRep *rep;
        ASSERT_TRUE(RyImageRepCreateWithPixels(data, 2, 1, order, false, rep));
        EXPECT_EQ(rep->GetType(), uint32_t(kRyImageRepTypePixels));
        RyBitmap *bitmap;
        ASSERT_TRUE(rep->LockBitmapFrame(0, 1, bitmap));
        // A 2 x 1 picture needs eight bytes and the data has four. The second pixel reads
        // 0x01000000 whatever the order.
        EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint32_t>{expected[order], 0x01000000})) << order;
        rep->UnlockBitmapFrame(0, bitmap);
        rep->Release();
    }
    RyValueRelease(data);
}

TEST_F(ImageRepTest, CompressedRepresentationDecodesItsRecord)
{
    // Opaque colours are mixed with fully transparent pixels, so the round trip has to keep the
    // transparency as well as the colour.
    BitmapPtr bitmap = MakeBitmap(3, 2, {0xFF0000FF, 0, 0xFF00FF00, 0xFFFF0000, 0, 0xFF0000FF});
    RyCompressedBitmap *record;
    ASSERT_TRUE(RyBitmapCompressLegacy(bitmap.get(), record));
    RyImageRep *rep;
    ASSERT_TRUE(RyImageRepCreateCompressed(record, rep));
    // The record is destroyed before anything is decoded, so the representation must not depend on
    // the caller's copy.
    RyCompressedBitmapDestroy(record);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(rep->GetGeometry(width, height));
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(rep->GetFrameCount(), 1u);
    RyBitmap *frame;
    ASSERT_TRUE(rep->LockBitmapFrame(0, 1, frame));
    EXPECT_EQ(PixelsOf(frame), PixelsOf(bitmap.get()));
    rep->UnlockBitmapFrame(0, frame);
    rep->Release();
}

// The caller owns the returned reference. The tests may release it right after creating a
// representation, which holds the data for itself.
RyDataRef DataOf(const std::vector<uint8_t> &bytes)
{
    RyDataRef data = nullptr;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data));
    return data;
}

TEST_F(ImageRepTest, VectorDataIsDrawnNotDecoded)
{
    std::vector<uint8_t> bytes = {'V', 'N', 'D', 0};
    for (float size : {10.2f, 3.0f})
    {
        uint8_t raw[4];
        std::memcpy(raw, &size, 4);
        // The two sizes follow the four leading bytes in the machine's own byte order, making
        // twelve bytes in all.
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    RyDataRef data = DataOf(bytes);
    RyImageRep *rep;
    ASSERT_TRUE(RyImageRepCreateWithData(data, rep));
    RyValueRelease(data);
    EXPECT_EQ(rep->GetType(), uint32_t(kRyImageRepTypeVector));
    EXPECT_EQ(rep->GetCompression(), uint32_t(kRyImageCompressionVector));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(rep->GetGeometry(width, height));
    // Fractions round up so that the drawing fits: 10.2 becomes 11, while 3.0 stays 3.
    EXPECT_EQ(width, 11u);
    EXPECT_EQ(height, 3u);
    RyBitmap *bitmap;
    // There are no decoded frames to lend, so a bitmap lock has to be refused.
    EXPECT_FALSE(rep->LockBitmapFrame(0, 1, bitmap));
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(4, 4, true, context));
    RyImageRepRender(rep, context, 0, {0, 0, 11, 3}, {0, 0, 4, 4}, kRyGImageFilterNone, nullptr);
    // The data ends after its size, so rendering has nothing to draw and leaves the context clear.
    EXPECT_EQ(static_cast<uint32_t *>(RyGContextGetPixels(context))[0], 0u);
    RyGContextRelease(context);
    rep->Release();

    RyDataRef three = DataOf({'V', 'N', 'D'});
    ASSERT_TRUE(RyImageRepCreateWithData(three, rep));
    RyValueRelease(three);
    EXPECT_EQ(rep->GetType(), uint32_t(kRyImageRepTypeVector));
    // Three letters are enough to choose the vector type, but no size follows them. Creation
    // therefore succeeds and the failure shows when the geometry is asked for.
    EXPECT_FALSE(rep->GetGeometry(width, height));
    rep->Release();
    RyDataRef two = DataOf({'V', 'N'});
    rep = nullptr;
    // Two bytes are not drawing data: they are kept as an encoded file, which fails to load.
    ASSERT_TRUE(RyImageRepCreateWithData(two, rep));
    EXPECT_EQ(rep->GetType(), uint32_t(kRyImageRepTypeResident));
    EXPECT_FALSE(rep->GetGeometry(width, height));
    rep->Release();
    RyValueRelease(two);
}

TEST_F(ImageRepTest, RenderDrawsTheFrameIntoTheDestination)
{
    RyDataRef data = DataOf({0x30, 0x20, 0x10, 0xFF});
    RyImageRep *rep;
    ASSERT_TRUE(RyImageRepCreateWithPixels(data, 1, 1, 0, false, rep));
    RyValueRelease(data);
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(2, 2, true, context));
    RyImageRepRender(rep, context, 0, {0, 0, 1, 1}, {0, 0, 2, 2}, kRyGImageFilterNone, nullptr);
    // Index 3 is the last pixel of the 2 x 2 context, so the single source pixel must have been
    // stretched over the whole destination. Its bytes 30 20 10 FF, blue first, read as 0xFF102030.
    EXPECT_EQ(static_cast<uint32_t *>(RyGContextGetPixels(context))[3], 0xFF102030u);
    RyGContextRelease(context);
    rep->Release();
}

// CountingRep supplies no metadata. The density call still succeeds with the default, and the
// metadata comes back as an empty array, not null, which the caller releases.
TEST_F(ImageRepTest, DensityDefaultsTo72)
{
    CountingRep *rep = MakeCounting(1, 1);
    double density = 0;
    EXPECT_TRUE(RyImageRepGetDensity(rep, density));
    EXPECT_EQ(density, 72.0);
    RyArrayRef metadata;
    ASSERT_TRUE(RyImageRepGetMetadataArray(rep, metadata));
    EXPECT_TRUE(RyArrayIsEmpty(metadata));
    RyValueRelease(metadata);
    rep->Release();
}

TEST_F(ImageRepTest, BudgetZeroKeepsOnlyTheConvertingFrames)
{
    RyImageRepCacheSetBudget(0);
    CountingRep *first = MakeCounting(1, 4);
    CountingRep *second = MakeCounting(1, 8);
    Draw(first);
    // The frames just converted are spared even though they alone exceed a budget of zero;
    // otherwise nothing could be drawn.
    EXPECT_EQ(RyImageRepCacheGetUsage(), first->GetFrameByteCount());
    Draw(second);
    EXPECT_EQ(first->GetFrameByteCount(), 0u);
    // A side of 8 gives 8 rows of 8 * 4 = 32 bytes, 256 in all, and the count adds 40 for the
    // frame, so usage is 296. Nothing of the first representation is left in it.
    EXPECT_EQ(RyImageRepCacheGetUsage(), uint64_t{8 * 32 + 40});
    // Drawn again, the flushed one decodes again and returns to the head.
    Draw(first);
    EXPECT_EQ(first->frame_loads, 2);
    EXPECT_EQ(RyImageRepCacheGetHead(), first);
    first->Release();
    second->Release();
}

TEST_F(ImageRepTest, TrimFlushesFromTheBoundary)
{
    CountingRep *a = MakeCounting(1, 4);
    CountingRep *b = MakeCounting(1, 4);
    CountingRep *c = MakeCounting(1, 4);
    Draw(a);
    Draw(b);
    // All three have the same side, so this one figure serves as the size of each.
    uint64_t each = a->GetFrameByteCount();
    // A lower budget flushes nothing until the next conversion.
    RyImageRepCacheSetBudget(2 * each);
    RyImageRepCacheSetBudget(each);
    EXPECT_EQ(RyImageRepCacheGetUsage(), 2 * each);
    RyImageRepCacheSetBudget(2 * each);
    // The third conversion brings usage to three times each against a budget of two, so exactly
    // one representation has to go.
    Draw(c);
    // a was drawn first, so it lies nearest the boundary.
    EXPECT_EQ(a->GetFrameByteCount(), 0u);
    EXPECT_EQ(b->GetFrameByteCount(), each);
    EXPECT_EQ(c->GetFrameByteCount(), each);
    a->Release();
    b->Release();
    c->Release();
}

TEST_F(ImageRepTest, FlushAllOnALoneRepresentationThenAdd)
{
    CountingRep *lone = MakeCounting(1, 2);
    Draw(lone);
    RyImageRepCacheFlushAll();
    // The tail marks the boundary: representations behind it hold no frames a trim could free.
    // Flushing the only one moves the boundary past it, so the tail is null while the head still
    // points to it.
    EXPECT_EQ(RyImageRepCacheGetTail(), nullptr);
    EXPECT_EQ(RyImageRepCacheGetHead(), lone);
    EXPECT_EQ(lone->GetFrameByteCount(), 0u);
    // Touching the representation that is already at the head must not move the boundary back, as
    // it still has no frames.
    RyImageRepCacheTouch(lone);
    EXPECT_EQ(RyImageRepCacheGetTail(), nullptr);
    CountingRep *next = MakeCounting(1, 2);
    EXPECT_EQ(RyImageRepCacheGetHead(), next);
    // The new one is both head and tail, because the flushed one now lies behind the boundary.
    EXPECT_EQ(RyImageRepCacheGetTail(), next);
    // Used again, the older one returns in front of the boundary and a trim reaches it.
    Draw(lone);
    EXPECT_EQ(RyImageRepCacheGetHead(), lone);
    RyImageRepCacheSetBudget(0);
    Draw(next);
    EXPECT_EQ(lone->GetFrameByteCount(), 0u);
    EXPECT_EQ(RyImageRepCacheGetUsage(), next->GetFrameByteCount());
    lone->Release();
    next->Release();
}

TEST_F(ImageRepTest, LookupKeysAreCaseSensitive)
{
    CountingRep *rep = MakeCounting(1, 1, "Picture.png");
    // This one has no key and was added last, so it is at the head and the lookup has to get past
    // its null key to reach the match.
    CountingRep *other = MakeCounting(1, 1);
    RyStringRef exact, upper;
    ASSERT_TRUE(RyStringCreateWithCString("Picture.png", exact));
    ASSERT_TRUE(RyStringCreateWithCString("PICTURE.PNG", upper));
    RyCachedImageRep *found = nullptr;
    EXPECT_TRUE(RyImageRepCacheFind(exact, found));
    // The lookup adds no reference for the test to drop: rep is released once below and the cache
    // must then be empty.
    EXPECT_EQ(found, rep);
    EXPECT_FALSE(RyImageRepCacheFind(upper, found));
    RyValueRelease(exact);
    RyValueRelease(upper);
    rep->Release();
    other->Release();
}

TEST_F(ImageRepTest, UsageSaturatesInsteadOfWrapping)
{
    // UINT64_MAX - 1 plus 5 would wrap to 3, and the cache would believe itself almost empty.
    // Subtraction stops at 0 in the same way, which also leaves the usage TearDown expects.
    RyImageRepCacheAddUsage(UINT64_MAX - 1);
    RyImageRepCacheAddUsage(5);
    EXPECT_EQ(RyImageRepCacheGetUsage(), UINT64_MAX);
    RyImageRepCacheSubtractUsage(UINT64_MAX);
    RyImageRepCacheSubtractUsage(1);
    EXPECT_EQ(RyImageRepCacheGetUsage(), 0u);
}

} // namespace
