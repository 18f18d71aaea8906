// The cursor settings from a button's handler: the busy animation's frames, what each id reads
// back as, the ids past the engine's table that name images, and the two settings keeping their
// image cursors apart.
#include <gtest/gtest.h>

#include <string>

#include "controls/image/image.h"
#include "exec/interface/interface.h"
#include "exec/tests/home_stack_test_support.h"
#include "platform/interface/cursor.h"
#include "platform/interface/screen_context.h"
#include "stack/core/lock_state.h"

namespace
{

// One white pixel.
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01,
                              0x00, 0x80, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00,
                              0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                              0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// A screen that makes a record for each image cursor and counts those still held.
class CursorScreen : public RyScreenContext
{
  public:
    RyCursor *CreateImageCursor(const RyCursorRaster &raster, int16_t hot_x, int16_t hot_y) override
    {
        if (raster.pixels == nullptr) return nullptr;
        shape = std::to_string(raster.width) + "x" + std::to_string(raster.height) + " at " +
                std::to_string(hot_x) + "," + std::to_string(hot_y);
        live++;
        return new RyCursor{kRyCursorKindOwned, uintptr_t(++made)};
    }
    void FreeCursor(RyCursor *cursor) override
    {
        if (cursor == nullptr) return;
        live--;
        delete cursor;
    }

    int made = 0;
    int live = 0;
    // The last cursor's size and hot spot.
    std::string shape;
};

class InterfaceCursorTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        RyScreenContextSet(&m_screen);
    }
    void TearDown() override
    {
        RyExecInterface::FinalizeCursors();
        EXPECT_EQ(m_screen.live, 0);
        RyScreenContextSet(nullptr);
        HomeStackTest::TearDown();
    }
    RyImage *AddImage(uint32_t id,
                      const std::string &encoded = std::string(reinterpret_cast<const char *>(kGif),
                                                               sizeof kGif))
    {
        auto *image = new RyImage;
        image->SetId(id);
        EXPECT_TRUE(image->SetRepFromEncodedData(encoded.data(), uint32_t(encoded.size())));
        EXPECT_NE(m_card->AddControlOnTop(image), nullptr);
        m_home->AppendControl(image);
        return image;
    }
    // Runs the lines and answers the setting then, with the first error they recorded, if any.
    std::string Setting(const std::string &lines, const char *word = "cursor")
    {
        RunInButton(lines);
        std::string error = FirstExecError();
        std::string out = RunInButton("put the " + std::string(word) + " into gOut");
        return error.empty() ? out : out + " (" + error + ")";
    }

    CursorScreen m_screen;
};

TEST_F(InterfaceCursorTest, BusyStepsThroughItsFramesAndReadsTheFrameShown)
{
    std::string frames;
    for (int step = 0; step < 9; step++)
        frames += RunInButton("set the cursor to busy\nput the cursor into gOut") + " ";
    EXPECT_EQ(frames, "16 17 18 19 20 21 22 23 16 ");
    // The default cursor never animates.
    EXPECT_EQ(Setting("set the defaultCursor to busy", "defaultCursor"), "6");
}

TEST_F(InterfaceCursorTest, EachIdReadsBackAsTheCursorItShows)
{
    const struct
    {
        const char *line;
        const char *cursor;
    } rows[] = {
        {"set the cursor to cross", "7"},
        {"set the cursor to empty", ""},
        {"set the cursor to hand", "28"},
        // No cursor is none: the tool's shows.
        {"set the cursor to none", ""},
        // Without an image of its id the arrow is the table's.
        {"set the cursor to arrow", "1"},
        {"set the cursor to 12\nset the cursor to 1000", "12 (451)"},
        {"set the cursor to 9\nset the cursor to \"x\"", "9 (535)"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(Setting(row.line), row.cursor);
    }
    EXPECT_EQ(
        Setting("set the defaultCursor to 14\nset the defaultCursor to 1000", "defaultCursor"),
        "14 (451)");
    EXPECT_EQ(m_screen.made, 0);
}

TEST_F(InterfaceCursorTest, AnImageOfTheIdBecomesTheCursor)
{
    AddImage(1000);
    AddImage(29);
    EXPECT_EQ(Setting("set the cursor to 1000"), "1000");
    EXPECT_EQ(RyScriptImageCursor->handle, 1u);
    // The default cursor makes one of its own, which the script's next choice leaves alone.
    EXPECT_EQ(Setting("set the defaultCursor to 1000", "defaultCursor"), "1000");
    EXPECT_EQ(m_screen.live, 2);
    EXPECT_EQ(Setting("set the cursor to arrow"), "29");
    EXPECT_EQ(m_screen.live, 2);
    EXPECT_EQ(RyScriptImageCursor->handle, 3u);
    EXPECT_EQ(RyDefaultImageCursor->handle, 2u);
    EXPECT_EQ(Setting("set the cursor to cross"), "7");
    EXPECT_EQ(RyScriptImageCursor, nullptr);
    EXPECT_EQ(m_screen.live, 1);
}

// A picture larger than the screen's cursors is scaled down to fit, keeping its proportions,
// and its hot spot with it; one that fits keeps its size.
TEST_F(InterfaceCursorTest, ALargePictureIsScaledDownToTheCursorSize)
{
    const struct
    {
        uint32_t width, height;
        int16_t x_hot, y_hot;
        const char *shape;
    } rows[] = {
        {256, 64, 201, 41, "128x32 at 100,20"},
        {100, 400, 51, 201, "32x128 at 16,64"},
        {128, 128, 128, 1, "128x128 at 127,0"},
        {1000, 1, 1, 1, "128x1 at 0,0"},
    };
    uint32_t id = 1000;
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.shape);
        std::string ppm = "P6\n" + std::to_string(row.width) + " " + std::to_string(row.height) +
                          "\n255\n" + std::string(size_t(row.width) * row.height * 3, '\x40');
        AddImage(id, ppm)->SetHotSpot(row.x_hot, row.y_hot);
        EXPECT_EQ(Setting("set the cursor to " + std::to_string(id)), std::to_string(id));
        EXPECT_EQ(m_screen.shape, row.shape);
        id++;
    }
}

// A screen that makes no cursor from an image leaves the setting as it was.
TEST_F(InterfaceCursorTest, AnImageTheScreenCannotShowChangesNothing)
{
    AddImage(1000);
    RyScreenContextSet(nullptr);
    EXPECT_EQ(Setting("set the cursor to cross\nset the cursor to 1000"), "7 (451)");
    RyScreenContextSet(&m_screen);
}

} // namespace
