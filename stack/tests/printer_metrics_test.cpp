// Which metrics a stack measures its text with: printer metrics when it is laid out for
// printing or scaled to fill the screen. An open stack that switches makes its fonts again, with
// the printer-metrics style when it switched to them; a full-screen switch leaves that to the
// window's re-creation, which consumes the mark the switch left.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/library.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/tests/display_screen.h"
#include "stack/tests/property_test_support.h"

namespace
{

constexpr uint32_t kThemeLegacy = 2;

class PrinterMetricsTest : public PropertyFixture
{
  protected:
    DisplayScreen screen;
    RyDispatch m_platform;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        RyScreenContextSet(&screen);
        PropertyFixture::SetUp();
        RyDispatcher = &m_platform;
        RyOwned<RyName> face;
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        stack->SetTheme(kThemeLegacy);
        stack->SetRect({100, 100, 400, 300});
    }
    void TearDown() override
    {
        while (stack->GetOpenCount() > 0)
            stack->CloseWindow();
        stack->ReleaseHold();
        PropertyFixture::TearDown();
        RyDispatcher = nullptr;
        RyScreenContextSet(nullptr);
    }
    static bool PrinterFont(RyObject *object)
    {
        return object->GetOpenFont() != nullptr && RyFontIsPrinterFont(object->GetOpenFont());
    }
};

TEST_F(PrinterMetricsTest, PrintingLayoutOrAScalingFullScreenModeUsesPrinterMetrics)
{
    const struct
    {
        const char *name;
        bool format_for_printing;
        bool full_screen;
        uint32_t mode;
        bool printer;
    } rows[] = {
        {"plain", false, false, 2, false},
        {"formatted for printing", true, false, 1, true},
        {"full screen, fit", false, true, 1, false},
        {"full screen, exactfit", false, true, 2, true},
        {"full screen, letterbox", false, true, 3, true},
        {"full screen, noborder", false, true, 4, true},
        {"full screen, noscale", false, true, 5, false},
        {"full screen, showAll", false, true, 6, true},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        stack->SetFullscreenMode(row.mode);
        stack->SetFormatForPrinting(row.format_for_printing);
        stack->SetFullScreen(row.full_screen, {0, 0, 1920, 1080});
        EXPECT_EQ(stack->UsesPrinterMetrics(), row.printer);
        EXPECT_EQ(stack->UsesPrinterFonts(), row.printer);
        EXPECT_FALSE(stack->AreFontsStale()) << "a closed stack has no fonts to make again";
        stack->SetFullScreen(false, {0, 0, 1920, 1080});
        stack->SetFormatForPrinting(false);
    }
}

TEST_F(PrinterMetricsTest, AnOpenStackThatSwitchesMakesItsFontsAgain)
{
    const struct
    {
        const char *name;
        // 0 formatForPrinting, 1 full screen in exactfit, 2 the mode of a full-screen stack.
        int change;
    } rows[] = {{"formatted for printing", 0}, {"full screen", 1}, {"full-screen mode", 2}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        stack->SetFullscreenMode(row.change == 2 ? 5 : 2);
        if (row.change == 2) stack->SetFullScreen(true, {0, 0, 1920, 1080});
        stack->OpenWindow(kRyStackModeTopLevel);
        ASSERT_FALSE(PrinterFont(stack));
        ASSERT_FALSE(PrinterFont(card));
        if (row.change == 0) stack->SetFormatForPrinting(true);
        if (row.change == 1) stack->SetFullScreen(true, {0, 0, 1920, 1080});
        if (row.change == 2) stack->SetFullscreenMode(3);
        EXPECT_TRUE(PrinterFont(stack));
        EXPECT_TRUE(PrinterFont(card)) << "the card takes the stack's font";
        EXPECT_FALSE(stack->AreFontsStale());
        EXPECT_TRUE(stack->HasWindow());
        // And back.
        stack->SetFormatForPrinting(false);
        stack->SetFullScreen(false, {0, 0, 1920, 1080});
        EXPECT_FALSE(PrinterFont(stack));
        stack->CloseWindow();
    }
}

TEST_F(PrinterMetricsTest, AFullScreenSwitchWithoutAWindowLeavesTheFontsMarkedStale)
{
    stack->SetFullscreenMode(2);
    // Held open without a window: nothing can be re-created yet.
    stack->HoldOpen();
    ASSERT_FALSE(stack->HasWindow());
    stack->SetFullScreen(true, {0, 0, 1920, 1080});
    EXPECT_TRUE(stack->AreFontsStale());
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_TRUE(stack->HasWindow());
    stack->RecreateWindow();
    EXPECT_FALSE(stack->AreFontsStale());
    EXPECT_TRUE(PrinterFont(stack));
}

TEST_F(PrinterMetricsTest, TheFormatForPrintingProperty)
{
    EXPECT_EQ(Read(*stack, 371), "false");
    ASSERT_TRUE(Write(*stack, 371, "true"));
    EXPECT_EQ(Read(*stack, 371), "true");
    EXPECT_TRUE(stack->UsesPrinterMetrics());
}

} // namespace
