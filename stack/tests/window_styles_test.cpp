// A stack's window style words over its mode, decorations, resizable flag and mouse
// pass-through.
#include <gtest/gtest.h>

#include "stack/tests/stack_test_support.h"
#include "stack/window/window_styles.h"

namespace
{

// Checks two calculations a stack makes for its window, each through a table: the style words from
// ComputeWindowStyles and the size words from GetMinMaxInfo. Every row configures the fixture's
// stack, opens its window in the row's mode, lets the stack compute, and compares the result with
// the values written in the row. The mode is given to OpenWindow, so the window has to be opened
// before anything is computed. The row's text goes into the failure messages.
struct StyleRow
{
    const char *what;
    RyStackWindowMode mode;
    // Negative: the mode's defaults (no decorations set).
    int32_t decorations;
    bool resizable, ignore_mouse;
    uint32_t style, ex_style;
};

// The fixture already brings in the test base class, so only the parameter interface is added
// here.
class WindowStyles : public StackFixture, public testing::WithParamInterface<StyleRow>
{
};

TEST_P(WindowStyles, FollowTheModeAndTheDecorations)
{
    const StyleRow &row = GetParam();
    // Both flags are cleared first, so that what the fixture's stack starts with cannot leak into
    // a row. A row with negative decorations leaves the first flag clear, which selects the mode's
    // defaults.
    uint32_t flags =
        stack->GetFlags() & ~uint32_t(kRyStackFlagDecorationsSet | kRyStackFlagResizable);
    if (row.decorations >= 0)
    {
        // The flag goes with the value: 0 or more means decorations set by hand, even when they
        // equal the mode's defaults.
        flags |= kRyStackFlagDecorationsSet;
        stack->SetDecorations(uint16_t(row.decorations));
    }
    if (row.resizable) flags |= kRyStackFlagResizable;
    stack->SetFlags(flags);
    stack->SetIgnoreMouseEvents(row.ignore_mouse);
    stack->OpenWindow(row.mode);
    uint32_t style = 0, ex_style = 0;
    stack->ComputeWindowStyles(style, ex_style);
    EXPECT_EQ(style, row.style) << row.what;
    EXPECT_EQ(ex_style, row.ex_style) << row.what;
    stack->CloseWindow();
}

// The style several rows share: a title bar with system menu and minimize box, but no thick frame,
// as the stack is not resizable.
constexpr uint32_t kPlainCaption =
    kRyWindowStyleCaption | kRyWindowStyleSystemMenu | kRyWindowStyleMinimizeBox;

// Some rows are best read in pairs. The first two differ only in the resizable flag, which turns
// the plain caption into the overlapped style. The last row is the first with mouse events
// ignored: its style stays the same and only the extended style changes. The two modal rows show
// that the title decides between a captioned frame and a bare pop-up.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowStyles,
    testing::Values(StyleRow{"top-level, defaults, fixed size", kRyStackModeTopLevel, -1, false,
                             false, kPlainCaption, 0},
                    StyleRow{"top-level, defaults, resizable", kRyStackModeTopLevel, -1, true,
                             false, kRyWindowStyleOverlapped, 0},
                    StyleRow{"modeless with a taskbar asked for has none", kRyStackModeModeless,
                             kRyDecorationTitle | kRyDecorationMenu | kRyDecorationForceTaskbar,
                             false, false, 0x80C80800, kRyWindowExToolWindow},
                    StyleRow{"palette, defaults", kRyStackModePalette, -1, false, false,
                             kPlainCaption, kRyWindowExToolWindow},
                    StyleRow{"modal, defaults: a captioned pop-up in a modal frame",
                             kRyStackModeModal, -1, false, false, 0x80C00880,
                             kRyWindowExModalFrame | kRyWindowExToolWindow},
                    StyleRow{"modal without a title: a frameless window", kRyStackModeModal,
                             kRyDecorationClose, false, false, kRyWindowStylePopup,
                             kRyWindowExToolWindow},
                    StyleRow{"a system window stays on top", kRyStackModeTopLevel,
                             kRyDecorationTitle | kRyDecorationSystemWindow, true, false,
                             kRyWindowStyleCaption | kRyWindowStyleThickFrame, kRyWindowExTopmost},
                    StyleRow{"tool tip", kRyStackModeToolTip, -1, false, false, kRyWindowStylePopup,
                             kRyWindowExToolWindow | kRyWindowExTopmost},
                    StyleRow{"mouse input passes through", kRyStackModeTopLevel, -1, false, true,
                             kPlainCaption, kRyWindowExLayered | kRyWindowExTransparent}));

// The size words for where the window lies, in screen pixels; a frame of 8 × 30 pixels.
struct LimitsRow
{
    const char *what;
    RyStackWindowMode mode;
    float scale;
    // Only the widths vary by row; the test fixes the heights at 50 and 3000.
    uint16_t min_width, max_width;
    RyRectangle primary_work, work, viewport;
    RyMinMaxInfo info;
};

class WindowLimits : public StackFixture, public testing::WithParamInterface<LimitsRow>
{
};

TEST_P(WindowLimits, ScaleTheLimitsAndKeepAMaximisedWindowToItsWorkArea)
{
    const LimitsRow &row = GetParam();
    // The order is smallest width, smallest height, largest width, largest height.
    const uint16_t limits[4] = {row.min_width, 50, row.max_width, 3000};
    stack->SetSizeLimits(limits);
    stack->OpenWindow(row.mode);
    // Starting from zeros lets the modal row show that the maximised size and position are left
    // alone: they must still be 0 afterwards.
    RyMinMaxInfo info = {};
    // The first two values are the whole frame, 8 wide and 30 high, added once to each limit. A
    // smallest content size of 32 × 50 thus gives a smallest window of 40 × 80.
    stack->GetMinMaxInfo({8, 30, row.primary_work, row.work, row.viewport, row.scale}, info);
    stack->CloseWindow();
    const RyMinMaxInfo &want = row.info;
    EXPECT_EQ(info.max_width, want.max_width) << row.what;
    EXPECT_EQ(info.max_height, want.max_height) << row.what;
    EXPECT_EQ(info.max_x, want.max_x) << row.what;
    EXPECT_EQ(info.max_y, want.max_y) << row.what;
    EXPECT_EQ(info.min_track_width, want.min_track_width) << row.what;
    EXPECT_EQ(info.min_track_height, want.min_track_height) << row.what;
    EXPECT_EQ(info.max_track_width, want.max_track_width) << row.what;
    EXPECT_EQ(info.max_track_height, want.max_track_height) << row.what;
}

// The second display begins where the first one ends, at x 1920, so a position taken from the
// wrong origin would show up as 1920 instead of 0.
constexpr RyRectangle kWide = {0, 0, 1920, 1050}, kSecond = {1920, 0, 1280, 1024};

// At scale 1.5 the largest width is 400 × 1.5 + 8 = 608, and the smallest is 33 × 1.5 = 49.5, cut
// to 49, plus 8 = 57. A limit of 4000 is wider than either display, so there the work area decides
// the maximised width, while the track width still becomes 4008. With the task bar, 1920 × 1040
// grows by the frame's width of 8 to 1928 × 1048 and moves to (-4, -4), which puts 4 pixels beyond
// each edge.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowLimits,
    testing::Values(LimitsRow{"maxWidth 400 on a wide display: 400 and the frame",
                              kRyStackModeTopLevel,
                              1,
                              32,
                              400,
                              kWide,
                              kWide,
                              kWide,
                              {408, 1050, 0, 0, 40, 80, 408, 3030}},
                    LimitsRow{"at scale 1.5 the limits are scaled, the frame is not",
                              kRyStackModeTopLevel,
                              1.5f,
                              33,
                              400,
                              kWide,
                              kWide,
                              kWide,
                              {608, 1050, 0, 0, 57, 105, 608, 4530}},
                    LimitsRow{"a second display keeps to its own work area, from its origin",
                              kRyStackModePalette,
                              1,
                              32,
                              4000,
                              kWide,
                              kSecond,
                              kSecond,
                              {1280, 1024, 0, 0, 40, 80, 4008, 3030}},
                    LimitsRow{
                        "the main display less a task bar: its work area grown by half the frame",
                        kRyStackModeEditable,
                        1,
                        32,
                        4000,
                        {0, 0, 1920, 1040},
                        {0, 0, 1920, 1080},
                        {0, 0, 1920, 1080},
                        {1928, 1048, -4, -4, 40, 80, 4008, 3030}},
                    LimitsRow{"a modal stack is not maximised: only its track sizes",
                              kRyStackModeModal,
                              1,
                              32,
                              400,
                              kWide,
                              kWide,
                              kWide,
                              {0, 0, 0, 0, 40, 80, 408, 3030}}),
    [](const testing::TestParamInfo<LimitsRow> &info)
    { return "Row" + std::to_string(info.index); });

} // namespace
