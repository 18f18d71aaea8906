// The screen without a window system: its fixed answers, the windows it hands out and the beep
// setting.
#include <gtest/gtest.h>

#include <string>

#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "platform/interface/screen_context.h"
#include "testing/test_text.h"

namespace
{

TEST(ScreenBase, AnswersWithoutAWindow)
{
    RyScreenContext screen;
    EXPECT_EQ(screen.GetWidth(), 1);
    EXPECT_EQ(screen.GetHeight(), 1);
    EXPECT_EQ(screen.GetDepth(), 0);
    RyDisplayInfo *displays = nullptr;
    uint32_t count = 0;
    // With no window system the list fails and the count reads 0, so a caller has no display to go
    // through.
    EXPECT_FALSE(screen.ListDisplays(false, displays, count));
    EXPECT_EQ(count, 0u);
}

// A window is where it was last put, until it goes; no window, or one of no screen, has none.
TEST(ScreenBase, AWindowAnswersItsOwnRectangle)
{
    RyScreenContext screen;
    RyPlatformWindow first, second;
    ASSERT_TRUE(screen.NewWindow(first));
    ASSERT_TRUE(screen.NewWindow(second));
    // The two windows get different rectangles, one with a negative x, so an answer taken from the
    // wrong window would show.
    screen.SetWindowGeometry(first, {10, 20, 300, 200});
    screen.SetWindowGeometry(second, {-5, 0, 64, 48});
    struct Row
    {
        const char *name;
        RyPlatformWindow window;
        bool known;
        RyRectangle rect;
    };
    // The last two rows are windows the screen never handed out: one with a null pointer, one with
    // an address that belongs to no window.
    const Row rows[] = {
        {"first", first, true, {10, 20, 300, 200}},
        {"second", second, true, {-5, 0, 64, 48}},
        {"no window", {0, nullptr}, false, {}},
        {"never made", {0, reinterpret_cast<void *>(uintptr_t(99))}, false, {}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Filled with 7s because a query for an unknown window has to leave the caller's rectangle
        // as it was.
        RyRectangle rect = {7, 7, 7, 7};
        EXPECT_EQ(screen.GetWindowGeometry(row.window, rect), row.known);
        RyRectangle expected = row.known ? row.rect : RyRectangle{7, 7, 7, 7};
        EXPECT_EQ(rect.x, expected.x);
        EXPECT_EQ(rect.y, expected.y);
        EXPECT_EQ(rect.width, expected.width);
        EXPECT_EQ(rect.height, expected.height);
    }
    screen.DestroyWindow(first);
    RyRectangle rect;
    // The handle still holds its old value after the window is gone, but the screen no longer
    // knows it. The other window keeps its geometry.
    EXPECT_FALSE(screen.GetWindowGeometry(first, rect));
    EXPECT_TRUE(screen.GetWindowGeometry(second, rect));
}

TEST(ScreenBase, BeepSound)
{
    struct Row
    {
        const char *set;
        bool accepted;
        const char *reads;
    };
    // The rows run in order on one screen, so each refused name has to leave the sound set before
    // it: "bell" leaves "internal" and the empty name leaves "system". Names are taken in any case
    // and read back in lower case.
    const Row rows[] = {
        {"Internal", true, "internal"},
        {"bell", false, "internal"},
        {"SYSTEM", true, "system"},
        {"", false, "system"},
    };
    RyScreenContext screen;
    RyOwned<RyString> sound;
    // Read before anything is set, to show that a new screen starts with "system".
    ASSERT_TRUE(screen.GetBeepSound(sound.out()));
    EXPECT_EQ(Utf8(sound.get()), "system");
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.set);
        RyOwned<RyString> name;
        ASSERT_TRUE(RyStringCreateWithCString(row.set, name.out()));
        EXPECT_EQ(screen.SetBeepSound(name), row.accepted);
        ASSERT_TRUE(screen.GetBeepSound(sound.out()));
        EXPECT_EQ(Utf8(sound.get()), row.reads);
    }
}

} // namespace
