// A stack's window style words over its mode, decorations, resizable flag and mouse
// pass-through.
#include <gtest/gtest.h>

#include "stack/tests/stack_test_support.h"
#include "stack/window/window_styles.h"

namespace
{

struct StyleRow
{
    const char *what;
    RyStackWindowMode mode;
    // Negative: the mode's defaults (no decorations set).
    int32_t decorations;
    bool resizable, ignore_mouse;
    uint32_t style, ex_style;
};

class WindowStyles : public StackFixture, public testing::WithParamInterface<StyleRow>
{
};

TEST_P(WindowStyles, FollowTheModeAndTheDecorations)
{
    const StyleRow &row = GetParam();
    uint32_t flags =
        stack->GetFlags() & ~uint32_t(kRyStackFlagDecorationsSet | kRyStackFlagResizable);
    if (row.decorations >= 0)
    {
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

constexpr uint32_t kPlainCaption =
    kRyWindowStyleCaption | kRyWindowStyleSystemMenu | kRyWindowStyleMinimizeBox;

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

} // namespace
