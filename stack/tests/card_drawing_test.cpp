// A card's own drawing: the back fills that show through each other's pattern holes, and when
// its border or menu frame is drawn.
#include <vector>

#include "graphics/image.h"
#include "objects/appearance/patterns.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/logging_context.h"
#include "stack/tests/stack_test_support.h"

namespace
{

// Pixels are packed with alpha in the top byte, so 0xFF marks an opaque colour and a plain 0 a
// hole.
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kSolidPattern = 1, kHolePattern = 2;

// The images patterns are made of: a solid blue tile, and a tile whose left half is a hole and
// whose right half is green.
TestControl *s_solid_image = nullptr, *s_hole_image = nullptr;

// An id other than the two patterns gives no image.
TestControl *PatternImage(uint32_t id)
{
    return id == kSolidPattern ? s_solid_image : id == kHolePattern ? s_hole_image : nullptr;
}

// Tells the images apart by pointer, so the fixture must have made them before a pattern is asked
// for. An image that is not the solid one gets the tile with holes.
RyPatternRef MakePattern(RyObject *image)
{
    // Static, so the pixels outlast the call that hands their address to the pattern. A row of the
    // second tile is two clear pixels, then two green ones.
    static std::vector<uint32_t> solid(16, kBlue),
        holes = {0, 0, kGreen, kGreen, 0, 0, kGreen, kGreen,
                 0, 0, kGreen, kGreen, 0, 0, kGreen, kGreen};
    std::vector<uint32_t> &pixels = image == PatternImage(kSolidPattern) ? solid : holes;
    RyPatternRef pattern;
    // The tile is 4 by 4 with a stride of 16 bytes, 4 pixels of 4 bytes. A failed creation is
    // passed on as a null pattern.
    if (!RyPatternCreateWithImage({kRyGRasterFormatARGB, 4, 4, 16, pixels.data()}, 1, 0, pattern))
        return nullptr;
    return pattern;
}

class CardDrawingTest : public StackFixture
{
  protected:
    // Declared before the canvas, which takes its address when constructed; the vector must not be
    // resized afterwards, or the canvas would draw into freed memory.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(40 * 40, 0);
    RyGraphicsContext canvas{40, 40, true, pixels.data(), 40 * 4};

    void SetUp() override
    {
        StackFixture::SetUp();
        s_solid_image = new TestControl;
        s_hole_image = new TestControl;
        card->SetRect({0, 0, 40, 40});
        // The first hook ignores the object asking, so an id means the same image for the card and
        // for its stack.
        RyPatternCacheSetImageHooks(
            [](RyObject *, uint32_t id) -> RyObject * { return PatternImage(id); }, MakePattern);
    }
    void TearDown() override
    {
        // The cache is emptied and the hooks taken out before the images are deleted, so that
        // nothing is left that could reach them.
        RyPatternCacheClear();
        RyPatternCacheSetImageHooks(nullptr, nullptr);
        delete s_solid_image;
        delete s_hole_image;
        StackFixture::TearDown();
    }
    // Does no range check: x and y must be below 40.
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[y * 40 + x]; }
};

TEST_F(CardDrawingTest, BackFillsShowThroughPatternHoles)
{
    const struct
    {
        const char *name;
        bool card_color;
        uint32_t card_pattern, stack_pattern;
        // Once set the stack's colour stays: the rows without it come first.
        bool stack_color;
        // Under a hole of the tile, and under its right half.
        uint32_t left, right;
    } rows[] = {
        {"the card's colour", true, 0, kHolePattern, false, kRed, kRed},
        {"an opaque card pattern", false, kSolidPattern, kHolePattern, false, kBlue, kBlue},
        {"a stack pattern with holes over black", false, 0, kHolePattern, false, kBlack, kGreen},
        {"a card pattern with holes over the stack's colour", false, kHolePattern, 0, true, kRed,
         kGreen},
    };
    // Outside Motif an opaque object's back colour stops at the theme's white.
    uint32_t look = RyLookAndFeel;
    RyLookAndFeel = kRyLookMotif;
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new card for each row, so no colour or pattern carries over; the stack is shared, and
        // its pattern is set again each time, to 0 where the row has none.
        RyCard *drawn = new RyCard;
        drawn->SetId(stack->NextObjectId());
        stack->AddCard(drawn);
        drawn->SetRect({0, 0, 40, 40});
        if (row.card_color) drawn->SetColor(1, {0xFFFF, 0, 0}, nullptr);
        if (row.card_pattern != 0) drawn->SetPatternId(1, row.card_pattern);
        if (row.stack_color) stack->SetColor(1, {0xFFFF, 0, 0}, nullptr);
        stack->SetPatternId(1, row.stack_pattern);
        // A filler that is none of the expected colours, so a pixel left unpainted fails the
        // comparison.
        std::fill(pixels.begin(), pixels.end(), 0x12345678u);
        drawn->DrawBackground(canvas, {0, 0, 40, 40});
        EXPECT_EQ(At(0, 5), row.left);
        // The tile repeats every 4 pixels: x 0 falls in its clear left half, x 3 in its right
        // half, and so does x 39, as 39 % 4 is 3.
        EXPECT_EQ(At(3, 5), row.right);
        EXPECT_EQ(At(39, 39), row.right) << "the whole dirty rectangle";
    }
    RyLookAndFeel = look;
}

TEST_F(CardDrawingTest, TheBorderIsLeftOutWhereItCannotShow)
{
    // On a card 40 pixels wide this leaves an interior from 2 up to 38. A dirty width of 35 from x
    // 2 ends at 37 and draws nothing; 36 ends at 38, where the border starts, and draws.
    card->SetBorderWidth(2);
    const struct
    {
        const char *name;
        bool show;
        RyRectangle dirty;
        bool drawn;
    } rows[] = {
        {"showBorder off", false, {0, 0, 40, 40}, false},
        {"a dirty rectangle strictly inside", true, {2, 2, 35, 35}, false},
        {"one that reaches the border", true, {2, 2, 36, 35}, true},
        {"the whole card", true, {0, 0, 40, 40}, true},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The flag is cleared first, so a row does not inherit it from the one before.
        uint32_t flags = card->GetFlags() & ~uint32_t(kRyObjectFlagShowBorder);
        card->SetFlags(row.show ? flags | kRyObjectFlagShowBorder : flags);
        LoggingContext context;
        card->DrawBorder(context, row.dirty);
        EXPECT_EQ(!context.log.empty(), row.drawn);
    }
    class PrintingContext : public LoggingContext
    {
      public:
        uint32_t GetType() const override { return kRyContextTypePrinting; }
    } printing;
    // The last row left showBorder on and this rectangle covers the card, so the context's type is
    // what keeps the log empty.
    card->DrawBorder(printing, {0, 0, 40, 40});
    EXPECT_TRUE(printing.log.empty()) << "printing draws no card border";
}

TEST_F(CardDrawingTest, AThreePixelBorderIsTheMenuFrame)
{
    card->SetBorderWidth(3);
    // The menu frame needs both the width of 3 and threeD off; the second half of the test changes
    // the flag alone.
    card->SetFlags((card->GetFlags() | kRyObjectFlagShowBorder) & ~uint32_t(kRyObjectFlagThreeD));
    card->DrawBorder(canvas, {0, 0, 40, 40});
    EXPECT_EQ(At(1, 10), 0xFFFFFFFF) << "the white polyline down the left";
    EXPECT_EQ(At(10, 1), 0xFFFFFFFF) << "and along the top";
    EXPECT_EQ(At(10, 37), 0xFF808080) << "the grey one inside the bottom";
    EXPECT_EQ(At(37, 10), 0xFF808080);
    EXPECT_EQ(At(10, 39), 0xFF707070) << "the dark one along the outer bottom";
    EXPECT_EQ(At(39, 10), 0xFF707070);
    // The canvas starts as zeros and no background is drawn here, so 0 means the frame did not
    // touch the pixel.
    EXPECT_EQ(At(20, 20), 0u) << "nothing inside";

    card->SetFlags(card->GetFlags() | kRyObjectFlagThreeD);
    LoggingContext three_d;
    card->DrawBorder(three_d, {0, 0, 40, 40});
    EXPECT_EQ(three_d.log,
              (std::vector<std::string>{"save", "clip 0,0,40,40", "polygon", "polygon", "restore"}))
        << "threeD draws the two bands instead";
}

} // namespace
