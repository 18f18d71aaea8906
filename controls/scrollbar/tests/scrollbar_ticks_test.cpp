// A scale's ticks stroked in batches paint the same pixels as the same ticks drawn one line at a
// time: in both own looks that draw ticks, across sizes and tick densities (ticks that coincide,
// one or two and many pixels apart), smoothed or not, half transparent, and for bars that draw no
// ticks.
#include <vector>

#include "controls/scrollbar/scrollbar.h"
#include "controls/scrollbar/tests/scrollbar_test_support.h"
#include "script/generator/property_ids.h"
#include "stack/drawing/graphics_context.h"

namespace
{

// Draws segments one DrawLine at a time, as a context that does not batch them would.
class OneByOneContext : public RyGraphicsContext
{
  public:
    using RyGraphicsContext::RyGraphicsContext;
    void DrawCentredSegments(const RyPoint *points, uint16_t count) override
    {
        RyContext::DrawCentredSegments(points, count);
    }
};

// The bar's pixels on white, drawn through the context of type T.
template <typename T>
std::vector<uint32_t> Pixels(RyScrollbar &bar, uint32_t quality, uint8_t opacity)
{
    const RyRectangle &rect = bar.GetRect();
    std::vector<uint32_t> pixels(size_t(rect.width) * rect.height, 0xFFFFFFFF);
    T context(rect.width, rect.height, false, pixels.data(), uint32_t(rect.width) * 4);
    context.SetQuality(quality);
    context.SetOpacity(opacity);
    bar.Draw(context, rect, true, false);
    return pixels;
}

class ScrollbarTicksTest : public ScrollbarFixture
{
  protected:
    void TearDown() override
    {
        RyLookAndFeel = m_look;
        ScrollbarFixture::TearDown();
    }

  private:
    uint32_t m_look = RyLookAndFeel;
};

TEST_F(ScrollbarTicksTest, BatchedTicksPaintTheSamePixelsAsOneLineAtATime)
{
    struct Row
    {
        const char *name;
        uint32_t look;
        RyRectangle rect;
        const char *end;
        double line, page;
        bool show_value;
    };
    const Row rows[] = {
        {"a dozen ticks", kRyLookWindows95, {0, 0, 200, 24}, "100", 1, 10, false},
        {"ticks a few pixels apart", kRyLookWindows95, {0, 0, 200, 24}, "50", 1, 2, false},
        {"ticks one or two pixels apart", kRyLookWindows95, {0, 0, 200, 24}, "100", 1, 2, false},
        {"ticks that coincide", kRyLookWindows95, {0, 0, 200, 24}, "400", 1, 2, false},
        {"more ticks than pixels", kRyLookWindows95, {0, 0, 120, 30}, "5000", 1, 2, false},
        {"a short scale", kRyLookWindows95, {0, 0, 40, 24}, "10", 1, 2, false},
        {"with a value label", kRyLookWindows95, {0, 0, 200, 40}, "100", 1, 10, true},
        {"a vertical scale", kRyLookWindows95, {0, 0, 24, 200}, "100", 1, 2, false},
        {"Macintosh ticks", kRyLookMacintosh, {0, 0, 200, 24}, "100", 1, 10, false},
        {"dense Macintosh ticks", kRyLookMacintosh, {0, 0, 150, 24}, "600", 1, 2, false},
        {"a vertical Macintosh scale", kRyLookMacintosh, {0, 0, 24, 160}, "100", 1, 10, false},
    };
    struct Paint
    {
        uint32_t quality;
        uint8_t opacity;
    };
    const Paint paints[] = {{0, 255}, {1, 255}, {0, 128}, {1, 128}};
    for (const Row &row : rows)
        for (const Paint &paint : paints)
        {
            RyLookAndFeel = row.look;
            ASSERT_TRUE(Write(*bar, kRyPropertyStyle, "scale"));
            ASSERT_TRUE(Write(*bar, kRyPropertyEndValue, row.end));
            bar->SetLineIncrement(row.line);
            bar->SetPageIncrement(row.page);
            bar->SetShowValue(row.show_value);
            bar->MoveThumb(3, "scrollbarDrag");
            bar->SetRect(row.rect);
            std::vector<uint32_t> batched =
                Pixels<RyGraphicsContext>(*bar, paint.quality, paint.opacity);
            std::vector<uint32_t> single =
                Pixels<OneByOneContext>(*bar, paint.quality, paint.opacity);
            size_t differing = 0, drawn = 0;
            for (size_t i = 0; i < batched.size(); i++)
            {
                differing += batched[i] != single[i] ? 1 : 0;
                drawn += batched[i] != 0xFFFFFFFF ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u)
                << row.name << ", quality " << paint.quality << ", opacity " << int(paint.opacity);
            EXPECT_GT(drawn, 0u) << row.name;
        }
}

} // namespace
