// Objects drawn off screen: snapshots of cards and controls, and whether two objects overlap by
// their rectangles or by the pixels they draw.
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "graphics/image.h"
#include "graphics/image_limits.h"
#include "objects/object/shape.h"
#include "stack/drawing/graphics_context.h"
#include "stack/group/group.h"
#include "stack/tests/stack_test_support.h"

namespace
{

// Opaque red as a 32-bit pixel with alpha in the top byte, which is what the 16-bit colour
// {0xFFFF, 0, 0} becomes when drawn at full opacity.
constexpr uint32_t kRed = 0xFFFF0000;

// Draws red over a part of its rectangle, answers the shape a test gives it, and notes what it
// saw while drawing.
class ShapeControl : public TestControl
{
  public:
    // Chooses the answer of GetContentDescription: the shape below when true, RyObject's own
    // description when false, in which case what Draw paints is what counts.
    bool custom_shape = false;
    RyObjectShape shape;
    // Relative to the rectangle; the whole of it when empty.
    RyRectangle fill = {0, 0, 0, 0};
    // context_type starts at a value that is no context type, so a Draw that did not run can be
    // told from one that did. released counts the calls of UpdateContent.
    uint32_t context_type = ~0u, open_count = 0, released = 0;
    RyObject *owner = nullptr;

    void GetContentDescription(RyObjectShape &r_shape) override
    {
        if (custom_shape)
            r_shape = shape;
        else
            RyObject::GetContentDescription(r_shape);
    }
    // Only counts. The pixels of a custom shape belong to the ImageShape that described it, so
    // there is nothing to free here.
    void UpdateContent(RyObjectShape &) override { released++; }
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        // These are noted during the draw because a snapshot puts them back afterwards: the tests
        // find the object closed, and the loose one without an owner, once it returns.
        context_type = context.GetType();
        open_count = GetOpenCount();
        owner = GetOwner();
        RyRectangle area = GetRect();
        // A width of 0 means the whole rectangle. With the rectangle {30, 20, 25, 15} and the fill
        // {5, 5, 10, 5}, the red area is {35, 25, 10, 5}.
        if (fill.width != 0)
            area = {int16_t(area.x + fill.x), int16_t(area.y + fill.y), fill.width, fill.height};
        context.SetForeground({0xFFFF, 0, 0});
        context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
        context.FillRect(area, false);
    }
};

// A copy of an image without row padding, so it outlives the image and compares directly with
// another vector. At does no range check: x and y must lie inside width and height.
struct Pixels
{
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> values;
    uint32_t At(uint32_t x, uint32_t y) const { return values[size_t(y) * width + x]; }
};

// A null image, or one whose raster cannot be had, gives 0 by 0 and no values. The caller keeps
// its reference to the image.
Pixels PixelsOf(RyGImageRef image)
{
    Pixels pixels;
    RyGRaster raster;
    if (image == nullptr || !RyGImageGetRaster(image, raster)) return pixels;
    pixels.width = raster.width;
    pixels.height = raster.height;
    // The stride is in bytes and may be more than the width needs; dividing by 4 turns it into
    // pixels, and the loop over the width leaves any padding out.
    for (uint32_t y = 0; y < raster.height; y++)
        for (uint32_t x = 0; x < raster.width; x++)
            pixels.values.push_back(
                static_cast<const uint32_t *>(raster.pixels)[y * (raster.stride / 4) + x]);
    return pixels;
}

class ObjectSnapshotTest : public StackFixture
{
  protected:
    // Gives the control an id from the stack, attaches it and then sets its rectangle. The object
    // passed as "on" must be a RyGroup, since the cast does not check it; null puts the control on
    // the card. The tests do not delete what they get from here.
    ShapeControl *AddShape(const RyRectangle &rect, RyObject *on = nullptr)
    {
        ShapeControl *control = new ShapeControl;
        control->SetId(stack->NextObjectId());
        if (on == nullptr)
            card->AttachControl(control, nullptr);
        else
            static_cast<RyGroup *>(on)->AppendControl(control);
        control->SetRect(rect);
        return control;
    }
    // Copies the pixels before releasing the image, so tests have no reference to look after.
    // Tests that expect null call Snapshot themselves.
    Pixels Snap(RyObject &object, const RyRectangle *region = nullptr,
                const RyPoint *size = nullptr, float scale = 1)
    {
        RyGImageRef image = object.Snapshot(region, size, scale, false);
        Pixels pixels = PixelsOf(image);
        RyGImageRelease(image);
        return pixels;
    }
};

TEST_F(ObjectSnapshotTest, ACardsSnapshotIsTheCardDrawnDirectly)
{
    // With the card at (0, 0), card coordinates are also buffer coordinates in the direct drawing
    // below.
    card->SetRect({0, 0, 60, 40});
    AddShape({5, 5, 20, 10});
    AddShape({30, 20, 25, 15})->fill = {5, 5, 10, 5};
    Pixels snapshot = Snap(*card);
    ASSERT_EQ(snapshot.width, 60u);
    ASSERT_EQ(snapshot.height, 40u);

    // Starts fully transparent, so the comparison also covers the places where nothing is drawn.
    std::vector<uint32_t> direct(60 * 40, 0);
    {
        // The inner block ends the context before its buffer is compared. Unlike Snapshot, a
        // direct Draw does not open the card, so that is done here.
        RyGraphicsContext context(60, 40, true, direct.data(), 60 * 4);
        card->Open();
        card->Draw(context, card->GetRect());
        card->Close();
    }
    EXPECT_EQ(snapshot.values, direct);
    // Two blank images would be equal as well; this pixel lies in the first control, which covers
    // 5 to 25 across and 5 to 15 down.
    EXPECT_EQ(snapshot.At(10, 10), kRed);
    EXPECT_EQ(card->GetOpenCount(), 0u);
}

// Traces the size of the result: 33 by 17 at 1.5 is 49.5 by 25.5, rounded up to 50 by 26. The
// region starts at x = 20 and the control ends at 43, which leaves 23. A requested size is
// multiplied by the scale too, so 10 by 5 at 2 gives 20 by 10.
TEST_F(ObjectSnapshotTest, AControlsSnapshotCoversItsRectangleAtTheScale)
{
    ShapeControl *control = AddShape({10, 10, 33, 17});
    const struct
    {
        const char *name;
        // Say whether region_rect and size_point are passed or null goes in their place.
        bool region, size;
        RyRectangle region_rect;
        RyPoint size_point;
        float scale;
        uint32_t width, height;
    } rows[] = {
        {"its rectangle", false, false, {}, {}, 1, 33, 17},
        {"rounded up at 1.5", false, false, {}, {}, 1.5f, 50, 26},
        {"clipped by the region", true, false, {20, 0, 100, 100}, {}, 1, 23, 17},
        {"scaled to the size", false, true, {}, {66, 34}, 1, 66, 34},
        {"scaled to the size at 2", false, true, {}, {10, 5}, 2, 20, 10},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Pixels pixels = Snap(*control, row.region ? &row.region_rect : nullptr,
                             row.size ? &row.size_point : nullptr, row.scale);
        ASSERT_EQ(pixels.width, row.width);
        ASSERT_EQ(pixels.height, row.height);
        // The control fills all of itself: every pixel it covers whole is red.
        EXPECT_EQ(pixels.At(0, 0), kRed);
        EXPECT_EQ(pixels.At(row.width / 2, row.height / 2), kRed);
        // At 1.5 the last column and row are only partly covered (49.5 of 50), so their red is not
        // full; the far corner is checked at scale 1 alone.
        if (row.scale == 1)
        {
            EXPECT_EQ(pixels.At(row.width - 1, row.height - 1), kRed);
        }
    }
}

// Five ways to get null: a stack, a region that misses the control, a scale of 0, a size of 120000
// a side after scaling, and an ordinary size once the limits are lowered.
TEST_F(ObjectSnapshotTest, NothingToTakeAnswersNull)
{
    ShapeControl *control = AddShape({10, 10, 20, 20});
    RyRectangle elsewhere = {100, 100, 10, 10};
    RyPoint huge = {30000, 30000};
    EXPECT_EQ(stack->Snapshot(nullptr, nullptr, 1, false), nullptr);
    EXPECT_EQ(control->Snapshot(&elsewhere, nullptr, 1, false), nullptr);
    EXPECT_EQ(control->Snapshot(nullptr, nullptr, 0, false), nullptr);
    // Past the image limit nothing is allocated, whatever the script asked for.
    EXPECT_EQ(control->Snapshot(nullptr, &huge, 4, false), nullptr);
    // 20 at scale 4 is 80 a side, over the lowered limit of 64. The limits are global, so they are
    // put back below; the check between is an EXPECT, which lets the test reach that line even
    // when it fails.
    RyImageLimitsSet(64, uint64_t(64) * 64 * 4);
    EXPECT_EQ(control->Snapshot(nullptr, nullptr, 4, false), nullptr);
    RyImageLimitsSet(kRyImageMaxSide, kRyImageMaxBytes);
}

// Opacity is a percentage here: half of 255 is 127.5, and the range leaves room for rounding in
// either direction.
TEST_F(ObjectSnapshotTest, OpacityHalvesAlpha)
{
    ShapeControl *control = AddShape({0, 0, 4, 4});
    control->SetOpacity(50);
    Pixels pixels = Snap(*control);
    ASSERT_EQ(pixels.width, 4u);
    uint32_t alpha = pixels.At(1, 1) >> 24;
    EXPECT_GE(alpha, 126u);
    EXPECT_LE(alpha, 128u);
}

// A control can be drawn only with its owners open too, so the snapshot opens the chain for the
// draw. The counts at the end show that control, group and card are each closed again.
TEST_F(ObjectSnapshotTest, AClosedControlIsOpenedForTheSnapshotWithItsGroup)
{
    RyGroup *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    card->AttachControl(group, nullptr);
    group->SetRect({0, 0, 50, 50});
    ShapeControl *control = AddShape({5, 5, 10, 10}, group);
    ASSERT_EQ(control->GetOpenCount(), 0u);

    Pixels pixels = Snap(*control);
    EXPECT_EQ(pixels.At(2, 2), kRed);
    // The count noted inside Draw, as opposed to GetOpenCount below, which is read after the
    // snapshot.
    EXPECT_GT(control->open_count, 0u);
    EXPECT_EQ(control->context_type, uint32_t(kRyContextTypeSnapshot));
    EXPECT_EQ(control->GetOpenCount(), 0u);
    EXPECT_EQ(group->GetOpenCount(), 0u);
    EXPECT_EQ(card->GetOpenCount(), 0u);
}

TEST_F(ObjectSnapshotTest, AnOwnerlessControlSitsOnTheDefaultStacksCardMeanwhile)
{
    // The card that is lent is the current card of the stack in this global handle, so both have
    // to be set before the snapshot.
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    stack->SetCurrentCard(card);
    ShapeControl *loose = new ShapeControl;
    loose->SetRect({0, 0, 8, 8});
    Pixels pixels = Snap(*loose);
    EXPECT_EQ(pixels.At(4, 4), kRed);
    // The owner seen while drawing is the card; the line below shows that it was taken away again.
    EXPECT_EQ(loose->owner, card);
    EXPECT_EQ(loose->GetOwner(), nullptr);
    EXPECT_EQ(loose->GetOpenCount(), 0u);
    // It was not attached to anything, so the test still owns it.
    delete loose;
}

// Shapes for the intersection table: a logical alpha per card pixel, held as a raster at a
// scale (each logical pixel a block of scale × scale raster pixels), so that a plain loop over
// the logical pixels says what the answer must be.
using AlphaAt = std::function<uint32_t(int32_t x, int32_t y)>;

// Holds both versions of one mask: the function that Expected reads and the raster that the
// control is given. The control keeps a bare pointer into the raster, so this object must stay
// alive, and the vector unchanged, while Intersects is used.
struct ImageShape
{
    RyRectangle rect;
    uint32_t scale;
    AlphaAt alpha;
    std::vector<uint32_t> raster;

    // Fills the raster from alpha and points the control's shape at it. At scale 2 the raster
    // pixel (3, 5) takes its alpha from the logical pixel (1, 2). Only the alpha byte is set; the
    // colour stays 0.
    void Describe(ShapeControl &control)
    {
        uint32_t width = rect.width * scale, height = rect.height * scale;
        raster.assign(size_t(width) * height, 0);
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width; x++)
                raster[y * width + x] = alpha(int32_t(x / scale), int32_t(y / scale)) << 24;
        control.SetRect(rect);
        control.custom_shape = true;
        control.shape.kind = kRyObjectShapeImage;
        // The stride is given in bytes, four for each pixel.
        control.shape.raster = {kRyGRasterFormatARGB, width, height, width * 4, raster.data()};
        control.shape.scale = float(scale);
        // The origin is in card coordinates, so the raster's first pixel falls on the top left
        // corner of the rectangle.
        control.shape.origin_x = rect.x;
        control.shape.origin_y = rect.y;
    }
    // Makes card coordinates relative to the rectangle, as alpha expects. Callers stay inside the
    // overlap, so neither can become negative.
    uint32_t AlphaAtCard(int32_t x, int32_t y) const { return alpha(x - rect.x, y - rect.y); }
};

// Works in 32 bits, so that a 16-bit position plus a width cannot overflow. {0, 0, 20, 20} and
// {10, 10, 20, 20} give {10, 10, 10, 10}; rectangles that only touch have no overlap and give all
// zeros.
RyRectangle Overlap(const RyRectangle &a, const RyRectangle &b)
{
    int32_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    int32_t right = std::min(a.x + a.width, b.x + b.width);
    int32_t bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}

// Alpha reaching the threshold on both sides counts mask against mask; against a solid
// rectangle only alpha above it counts.
bool Expected(const ImageShape &first, const ImageShape *second, const RyRectangle &solid,
              uint32_t threshold)
{
    // The order of these early answers matters: no 8-bit alpha reaches 256, so that is false even
    // for overlapping rectangles, while at 0 an overlap is enough and no pixel is looked at.
    if (threshold >= 256) return false;
    RyRectangle overlap = Overlap(first.rect, second != nullptr ? second->rect : solid);
    if (overlap.width == 0) return false;
    if (threshold == 0) return true;
    for (int32_t y = overlap.y; y < overlap.y + overlap.height; y++)
        for (int32_t x = overlap.x; x < overlap.x + overlap.width; x++)
        {
            // At threshold 100, an alpha of 100 counts when the other side is a mask that also has
            // 100, but not against a solid rectangle.
            uint32_t a = first.AlphaAtCard(x, y);
            if (second == nullptr ? a > threshold
                                  : a >= threshold && second->AlphaAtCard(x, y) >= threshold)
                return true;
        }
    return false;
}

// Rectangles that describe themselves as solid behave as if their alpha were 255 all over: they
// meet at each threshold from 0 to 255 and not at 256.
TEST_F(ObjectSnapshotTest, TwoOpaqueRectanglesIntersectBelow256)
{
    ShapeControl *first = AddShape({0, 0, 20, 20});
    ShapeControl *second = AddShape({10, 10, 20, 20});
    first->custom_shape = second->custom_shape = true;
    first->shape.kind = second->shape.kind = kRyObjectShapeRectangle;
    first->shape.rect = first->GetRect();
    second->shape.rect = second->GetRect();
    for (uint32_t threshold = 0; threshold < 256; threshold++)
        ASSERT_TRUE(first->Intersects(*second, threshold)) << threshold;
    EXPECT_FALSE(first->Intersects(*second, 256));
    // Only the object moves; shape.rect still names the old place, which overlaps. The false
    // answer therefore comes from the objects' own rectangles.
    second->SetRect({40, 40, 5, 5});
    EXPECT_FALSE(first->Intersects(*second, 0));
    // Each description handed out is given back equally often on both sides.
    EXPECT_EQ(first->released, second->released);
}

// The rectangles share x from 10 to 20. At first the left one draws 0 to 10 and the right one 20
// to 30, so threshold 0, which looks at rectangles alone, says yes and threshold 1 says no.
TEST_F(ObjectSnapshotTest, DrawnShapesMeetOnlyWherePixelsAre)
{
    // Each draws only its outer half; the rectangles overlap where neither draws.
    ShapeControl *left = AddShape({0, 0, 20, 10});
    ShapeControl *right = AddShape({10, 0, 20, 10});
    left->fill = {0, 0, 10, 10};
    right->fill = {10, 0, 10, 10};
    EXPECT_TRUE(left->Intersects(*right, 0));
    EXPECT_FALSE(left->Intersects(*right, 1));
    // Now both draw the column x = 10.
    left->fill = {0, 0, 11, 10};
    right->fill = {0, 0, 1, 10};
    // The left one now draws 0 to 11 and the right one 10 to 11. The shared column is opaque, so
    // even 255 is reached.
    EXPECT_TRUE(left->Intersects(*right, 1));
    EXPECT_TRUE(left->Intersects(*right, 255));
    EXPECT_EQ(left->GetOpenCount(), 0u);
}

// Compares Intersects with Expected for 24 random pairs, six for each combination of scales, at
// seven thresholds, first mask against mask and then mask against rectangle.
TEST_F(ObjectSnapshotTest, MasksAgreeWithAPlainLoopOverTheOverlap)
{
    // A fixed seed makes the same pairs on each run, so the trial number in a failure message is
    // enough to find the case again.
    std::mt19937 random(7);
    // Returns a function of position and seed alone. It has to give the same alpha each time,
    // because the raster and the expected answer ask it separately.
    auto sparse = [&random](uint32_t seed)
    {
        return [seed](int32_t x, int32_t y) -> uint32_t
        {
            // The products are signed and must fit in an int. Rectangles are at most 24 a side, so
            // the largest is 23 * 73856093, about 1.7 billion; from x = 30 on it would overflow.
            uint32_t h = uint32_t(x * 73856093) ^ uint32_t(y * 19349663) ^ (seed * 83492791u);
            h = (h ^ (h >> 13)) * 0x5bd1e995u;
            // Six of nine entries are transparent, so that masks often overlap without meeting.
            // The other levels sit on or beside the thresholds below, where an off-by-one in a
            // comparison shows.
            static const uint32_t levels[] = {0, 0, 0, 0, 0, 0, 100, 200, 255};
            return levels[(h >> 7) % 9];
        };
    };
    const uint32_t thresholds[] = {1, 99, 100, 101, 200, 255, 256};
    for (uint32_t first_scale : {1u, 2u})
        for (uint32_t second_scale : {1u, 2u})
            for (int trial = 0; trial < 6; trial++)
            {
                ShapeControl *a = AddShape({0, 0, 1, 1});
                ShapeControl *b = AddShape({0, 0, 1, 1});
                // Arguments in braces are evaluated from left to right, which keeps the order of
                // the random draws fixed. Positions run from 0 to 9 and sides from 5 to 24, so
                // some pairs miss each other.
                ImageShape first{{int16_t(random() % 10), int16_t(random() % 10),
                                  uint16_t(5 + random() % 20), uint16_t(5 + random() % 20)},
                                 first_scale,
                                 sparse(random()),
                                 {}};
                ImageShape second{{int16_t(random() % 10), int16_t(random() % 10),
                                   uint16_t(5 + random() % 20), uint16_t(5 + random() % 20)},
                                  second_scale,
                                  sparse(random()),
                                  {}};
                first.Describe(*a);
                second.Describe(*b);
                for (uint32_t threshold : thresholds)
                {
                    SCOPED_TRACE(testing::Message()
                                 << "scales " << first_scale << "," << second_scale << " trial "
                                 << trial << " threshold " << threshold);
                    EXPECT_EQ(a->Intersects(*b, threshold),
                              Expected(first, &second, {}, threshold));
                    // The second as a solid rectangle over the same place.
                    b->shape.kind = kRyObjectShapeRectangle;
                    // The rectangle kind uses shape.rect, which Describe does not fill in.
                    b->shape.rect = second.rect;
                    EXPECT_EQ(a->Intersects(*b, threshold),
                              Expected(first, nullptr, second.rect, threshold));
                    // Back to the raster, still in place, for the next threshold.
                    b->shape.kind = kRyObjectShapeImage;
                }
            }
}

// The smallest case of the threshold rule: alpha 100 throughout and an overlap of 2 by 2 pixels.
// Mask against mask meets at 100 and not at 101; against the rectangle 100 is no longer enough and
// 99 is.
TEST_F(ObjectSnapshotTest, AlphaAtTheThresholdCountsOnlyMaskAgainstMask)
{
    ShapeControl *a = AddShape({0, 0, 1, 1});
    ShapeControl *b = AddShape({0, 0, 1, 1});
    ImageShape first{{0, 0, 4, 4}, 1, [](int32_t, int32_t) -> uint32_t { return 100; }, {}};
    ImageShape second{{2, 2, 4, 4}, 1, [](int32_t, int32_t) -> uint32_t { return 100; }, {}};
    first.Describe(*a);
    second.Describe(*b);
    EXPECT_TRUE(a->Intersects(*b, 100));
    EXPECT_FALSE(a->Intersects(*b, 101));
    b->shape.kind = kRyObjectShapeRectangle;
    b->shape.rect = second.rect;
    EXPECT_FALSE(a->Intersects(*b, 100));
    EXPECT_TRUE(a->Intersects(*b, 99));
}

// Bit i, counted from the top of the first byte, is the sample at floor(x + i * step). From x =
// -2, eight samples reach -2 to 5, and the four inside the width give 0x3C. From 3.9 backwards the
// fifth sample is at -0.1, which must round down to -1 and not to 0, hence 0xF0.
TEST(ObjectMaskTest, SamplesOutsideTheRasterAreTransparent)
{
    std::vector<uint32_t> pixels(4 * 2, 0xFF000000u);
    RyMask mask;
    mask.pixels = pixels.data();
    mask.width = 4;
    mask.height = 2;
    // A mask's stride counts pixels, not bytes as in a raster.
    mask.stride = 4;
    uint8_t bits[2] = {0xAA, 0xAA};
    const struct
    {
        int32_t row;
        double x, step;
        uint32_t count;
        uint8_t first, second;
    } rows[] = {
        {0, 0, 1, 4, 0xF0, 0x00},  {0, -2, 1, 8, 0x3C, 0x00},   {0, 2, 1, 9, 0xC0, 0x00},
        {-1, 0, 1, 4, 0x00, 0x00}, {2, 0, 1, 4, 0x00, 0x00},    {1, 0, 0.5, 10, 0xFF, 0x00},
        {0, 0, 2, 4, 0xC0, 0x00},  {1, 3.9, -1, 6, 0xF0, 0x00},
    };
    for (const auto &row : rows)
    {
        // Filled with a pattern so that zero bits must be written too: a row above or below the
        // raster has to come out as 0x00, not as what was there.
        std::memset(bits, 0xAA, sizeof bits);
        mask.BuildRowBits(1, row.row, row.x, row.step, row.count, bits);
        EXPECT_EQ(bits[0], row.first) << row.row << " " << row.x << " " << row.step;
        // The second byte is written only when there are more than eight samples.
        if (row.count > 8)
        {
            EXPECT_EQ(bits[1], row.second) << row.x;
        }
    }
}

// Rows read a sample a pixel go eight pixels at a time; whatever the start, the count and the
// threshold, the bits are those of one sample after another.
TEST(ObjectMaskTest, RowsOfOneSampleAPixelAgreeWithSampleBySample)
{
    // A width of 37 is no multiple of eight, and row 1 of two is read, so leftover pixels and the
    // stride both come into play. Starts before the raster and counts past its end add clipping on
    // either side.
    std::mt19937 random(11);
    std::vector<uint32_t> pixels(37 * 2);
    const uint32_t levels[] = {0, 1, 99, 100, 101, 254, 255};
    // The lower 24 bits are random because only the alpha may decide.
    for (uint32_t &pixel : pixels)
        pixel = levels[random() % 7] << 24 | (random() & 0xFFFFFF);
    RyMask mask;
    mask.pixels = pixels.data();
    mask.width = 37;
    mask.height = 2;
    mask.stride = 37;
    for (double x : {-9.5, -1.0, 0.0, 0.5, 3.0, 30.2})
        for (uint32_t count : {1u, 7u, 8u, 9u, 40u, 53u})
            for (uint32_t threshold : {0u, 1u, 100u, 255u, 256u})
            {
                // One bit a sample, rounded up to whole bytes: 9 samples need 2. Both vectors
                // start at zero, so unused bits at the end are compared as well.
                std::vector<uint8_t> bits((count + 7) / 8), expected((count + 7) / 8);
                mask.BuildRowBits(threshold, 1, x, 1, count, bits.data());
                for (uint32_t i = 0; i < count; i++)
                {
                    // Rounding down matters for negative starts: from -9.5 the sample i = 9 is at
                    // -0.5, which is pixel -1 and outside, and i = 10 is the first inside.
                    double position = std::floor(x + i);
                    // Outside the raster the bit stays 0 even at threshold 0, which each pixel
                    // inside reaches.
                    if (position < 0 || position >= 37) continue;
                    if ((pixels[37 + size_t(position)] >> 24) >= threshold)
                        expected[i / 8] |= uint8_t(0x80 >> (i % 8));
                }
                EXPECT_EQ(bits, expected) << x << " " << count << " " << threshold;
            }
}

} // namespace
