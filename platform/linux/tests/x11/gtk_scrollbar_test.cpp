// Scrollbars and progress bars drawn by the control through the GTK theme, as a card draws
// them: the pieces lie where the bar's range puts them, so the thumb is where the value says
// and moves with it, a press acts on the piece drawn under it, and a progress bar fills as far
// as its value.
#include <cstdlib>
#include <set>
#include <vector>

#include "controls/scrollbar/scrollbar.h"
#include "controls/tests/canvas_test_support.h"
#include "graphics/library.h"
#include "platform/linux/gtk_theme.h"
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

class GtkScrollbarTest : public X11Fixture
{
  protected:
    RyGtkTheme theme;
    RyScrollbar *bar = nullptr;
    uint32_t look = RyLookAndFeel;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        setenv("GTK_THEME", "Adwaita", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        X11Fixture::SetUp();
        ASSERT_TRUE(theme.Load());
        RyNativeThemeSet(&theme);
        RyThemeEmulatedLook = theme.GetLookAndFeel();
        RyLookAndFeel = theme.GetLookAndFeel();
        bar = new RyScrollbar;
        bar->SetId(stack->NextObjectId());
        card->AttachControl(bar, nullptr);
        bar->SetRect({0, 0, 20, 200});
        (void)bar->Open();
    }
    void TearDown() override
    {
        while (bar->GetOpenCount() != 0)
            (void)bar->Close();
        RyNativeThemeSet(nullptr);
        RyThemeEmulatedLook = 0;
        RyLookAndFeel = look;
        theme.Finalize();
        X11Fixture::TearDown();
        unsetenv("GTK_THEME");
    }
    // The bar drawn by itself, as the card draws it.
    std::vector<uint32_t> Drawn(double value, const char *name)
    {
        bar->SetThumbPos(value);
        const RyRectangle &rect = bar->GetRect();
        Canvas canvas(rect.width, rect.height);
        bar->Draw(canvas.Context(), rect, true, false);
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < canvas.Height(); y++)
            for (uint32_t x = 0; x < canvas.Width(); x++)
                pixels.push_back(canvas.At(int(x), int(y)));
        SaveScreenshot(name, rect.width, rect.height, pixels);
        return pixels;
    }
};

// The rows (of a vertical bar) or columns where two drawings differ.
std::set<int> Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, int width,
                        bool vertical)
{
    std::set<int> lines;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i]) lines.insert(vertical ? int(i) / width : int(i) % width);
    return lines;
}

// The lines a rectangle covers along the bar, less a quarter of its length at each end when
// inner (a theme's thumb may have margins and round ends that show the trough).
std::set<int> Span(const RyRectangle &rect, bool vertical, bool inner = false)
{
    std::set<int> lines;
    int from = vertical ? rect.y : rect.x, length = vertical ? rect.height : rect.width;
    int cut = inner ? length / 4 : 0;
    for (int i = from + cut; i < from + length - cut; i++)
        lines.insert(i);
    return lines;
}

TEST_F(GtkScrollbarTest, TheThumbLiesWhereTheValuePutsItAndMovesWithIt)
{
    struct Row
    {
        RyRectangle rect;
        bool vertical;
    };
    const Row rows[] = {{{0, 0, 20, 200}, true}, {{0, 0, 240, 18}, false}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.vertical ? "vertical" : "horizontal");
        bar->SetRect(row.rect);
        ASSERT_TRUE(theme.IsSupported(kRyWidgetScrollbar));
        std::vector<uint32_t> at_start =
            Drawn(0, row.vertical ? "gtk_scrollbar_vertical_start" : "gtk_scrollbar_start");
        std::vector<uint32_t> at_middle =
            Drawn(28672, row.vertical ? "gtk_scrollbar_vertical_middle" : "gtk_scrollbar_middle");
        std::vector<uint32_t> at_end =
            Drawn(57343, row.vertical ? "gtk_scrollbar_vertical_end" : "gtk_scrollbar_end");
        RyRectangle start = bar->GetThumbRect(0), middle = bar->GetThumbRect(28672),
                    end = bar->GetThumbRect(57343);
        // The theme's thumb runs from the start of the track to its end as the value does.
        int along_start = row.vertical ? start.y : start.x;
        int along_middle = row.vertical ? middle.y : middle.x;
        int along_end = row.vertical ? end.y : end.x;
        int length = row.vertical ? row.rect.height : row.rect.width;
        int thickness = row.vertical ? row.rect.width : row.rect.height;
        EXPECT_EQ(along_start, thickness) << "just past the start arrow";
        EXPECT_LT(along_start, along_middle);
        EXPECT_LT(along_middle, along_end);
        EXPECT_EQ(along_end + (row.vertical ? end.height : end.width), length - thickness)
            << "up to the end arrow";
        // What moved is the thumb: the lines that changed lie within its two places, and the
        // middle of each place that the other does not cover changed.
        int width = row.rect.width;
        for (const auto &[before, after, a, b] : {std::tuple{&at_start, &at_middle, start, middle},
                                                  std::tuple{&at_middle, &at_end, middle, end}})
        {
            std::set<int> changed = Differing(*before, *after, width, row.vertical);
            std::set<int> covered = Span(a, row.vertical), now = Span(b, row.vertical);
            ASSERT_FALSE(changed.empty()) << "the thumb did not move";
            for (int line : changed)
                EXPECT_TRUE(covered.count(line) != 0 || now.count(line) != 0) << line;
            for (int line : Span(a, row.vertical, true))
                EXPECT_TRUE(now.count(line) != 0 || changed.count(line) != 0) << line;
            for (int line : Span(b, row.vertical, true))
                EXPECT_TRUE(covered.count(line) != 0 || changed.count(line) != 0) << line;
        }
    }
}

// A press lands on the piece the theme drew under it: the arrow at the top scrolls back, the one
// at the bottom forward, the track pages towards the side it lies on.
TEST_F(GtkScrollbarTest, APressActsOnThePieceDrawnUnderIt)
{
    (void)Drawn(28672, "gtk_scrollbar_hit");
    RyRectangle thumb = bar->GetThumbRect(28672);
    struct Row
    {
        int16_t y;
        bool shift;
        RyScrollPart part;
    };
    const Row rows[] = {
        {5, false, kRyScrollPartLineDec},
        {5, true, kRyScrollPartBeginning},
        {194, false, kRyScrollPartLineInc},
        {194, true, kRyScrollPartEnd},
        {int16_t(thumb.y - 3), false, kRyScrollPartPageDec},
        {int16_t(thumb.y + thumb.height + 3), false, kRyScrollPartPageInc},
        {int16_t(thumb.y + thumb.height / 2), false, kRyScrollPartNone},
    };
    for (const Row &row : rows)
        EXPECT_EQ(bar->HitPart(10, row.y, row.shift), row.part) << row.y;
}

TEST_F(GtkScrollbarTest, AProgressBarFillsAsFarAsItsValue)
{
    bar->SetStyle(2);
    bar->SetRect({0, 0, 200, 20});
    bar->SetThumbSize(0);
    ASSERT_TRUE(bar->SetRangeEnd(false, MakeString("100")));
    std::vector<uint32_t> empty = Drawn(0, "gtk_progress_empty");
    std::vector<uint32_t> half = Drawn(50, "gtk_progress_half");
    std::vector<uint32_t> full = Drawn(100, "gtk_progress_full");
    std::set<int> filled_half = Differing(empty, half, 200, false);
    std::set<int> filled_full = Differing(empty, full, 200, false);
    ASSERT_FALSE(filled_half.empty()) << "no fill drawn";
    // The half fill ends near the middle; the full one reaches near the far end.
    EXPECT_NEAR(*filled_half.rbegin(), 100, 6);
    EXPECT_GT(*filled_full.rbegin(), 190);
    EXPECT_LT(*filled_half.begin(), 6);
}

} // namespace
