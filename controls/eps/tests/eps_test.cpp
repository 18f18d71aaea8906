// The EPS object: its size from the screen's points per pixel, documents made by ghostscript's
// ps2epsi and written out by hand (later boxes, DOS headers, pages, previews, broken boxes),
// the fitted scale, the record against bytes worked out by hand, and what it draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "controls/eps/eps.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "platform/interface/screen_context.h"
#include "stack/control/kinds.h"
#include "stack/drawing/graphics_context.h"
#include "stack/window/engine_view.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

// A screen of the physical size the test gives.
class SizedScreen : public RyScreenContext
{
  public:
    // 127 mm is 5 inches, or 360 points, and 360 over 480 pixels gives 0.75 points per pixel. The
    // fallback for a screen without a size has that same value, so a zero here leaves the expected
    // sizes alone.
    uint16_t width_mm = 127, height_mm = 127, width = 480, height = 480;
    uint16_t GetWidthMM() override { return width_mm; }
    uint16_t GetHeightMM() override { return height_mm; }
    uint16_t GetWidth() override { return width; }
    uint16_t GetHeight() override { return height; }
};

// Puts the sized screen in place before a test body builds its objects, because constructing a
// RyEPS is what works out the points per pixel.
class EPSTest : public BigEndianTest
{
  protected:
    SizedScreen screen;
    void SetUp() override
    {
        BigEndianTest::SetUp();
        RyStackGlobalsReset();
        RyScreenContextSet(&screen);
    }
    void TearDown() override
    {
        // The global holds a pointer to this fixture's own member, so it is cleared before the
        // fixture and its screen are destroyed.
        RyScreenContextSet(nullptr);
        BigEndianTest::TearDown();
    }
    // Runs the document through a handle over memory instead of a file; the path only supplies the
    // object's name. The handle is closed whether or not the import succeeded, and the result goes
    // back for the caller to assert.
    static bool Import(RyEPS &eps, const std::string &bytes, const char *path = "/tmp/doc.eps")
    {
        RyIOHandle *handle = nullptr;
        EXPECT_TRUE(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
        RyOwned<RyString> name;
        EXPECT_TRUE(RyStringCreateWithCString(path, name.out()));
        bool imported = eps.Import(name, handle);
        RyIOHandleClose(handle);
        return imported;
    }
};

TEST_F(EPSTest, ANewEPSTakesTheHalfScalePageInTheScreensPixels)
{
    struct Row
    {
        const char *name;
        uint16_t width_mm, width;
        int expected_width;
    };
    // 127 mm over 480 pixels is 0.75 points per pixel: 612 × 0.5 / 0.75 + 4 of border.
    const Row rows[] = {
        {"0.75 points per pixel", 127, 480, 412},
        {"a screen without a size in millimetres", 0, 480, 412},
        {"a screen without pixels", 127, 0, 412},
        {"1.5 points per pixel", 254, 480, 208},
    };
    for (const Row &row : rows)
    {
        // The screen is changed before the object is built, since the points per pixel are worked
        // out again by the constructor and not when the screen changes.
        screen.width_mm = row.width_mm;
        screen.width = row.width;
        RyEPS eps;
        EXPECT_EQ(eps.GetRect().width, row.expected_width) << row.name;
        // Only the width's figures vary between rows, so the height stays at 792 × 0.5 / 0.75 =
        // 528, plus 4 of border.
        EXPECT_EQ(eps.GetRect().height, 532) << row.name;
        EXPECT_EQ(eps.GetType(), kRyTypeEps);
    }
}

TEST_F(EPSTest, ADocumentMadeByPs2epsiGivesItsBoxAndLosesItsPreview)
{
    RyTemporaryFolder folder("ry_eps");
    {
        // The inner block closes the stream, so the file is completely written before ps2epsi
        // opens it.
        std::ofstream ps(folder.PathOf("box.ps"));
        ps << "%!PS\nnewpath 10 20 moveto 210 20 lineto 210 120 lineto 10 120 lineto closepath "
              "fill\nshowpage\n";
    }
    std::string command = "ps2epsi '" + folder.PathOf("box.ps") + "' '" +
                          folder.PathOf("box.epsi") + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "ps2epsi comes with ghostscript";
    std::ifstream in(folder.PathOf("box.epsi"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Makes sure the input does hold a preview; otherwise finding none after the import would
    // prove nothing.
    ASSERT_NE(bytes.str().find("%%BeginPreview:"), std::string::npos);
    RyEPS eps;
    ASSERT_TRUE(Import(eps, bytes.str(), folder.PathOf("box.epsi").c_str()));
    EXPECT_EQ(Utf8(RyNameGetString(eps.GetName())), "box.epsi");
    EXPECT_EQ(eps.GetXOffset(), 10);
    EXPECT_EQ(eps.GetYOffset(), 20);
    // The extents are differences between corners, not the upper corner itself: the path runs from
    // 10 to 210 across and from 20 to 120 up.
    EXPECT_EQ(eps.GetXExtent(), 200);
    EXPECT_EQ(eps.GetYExtent(), 100);
    EXPECT_EQ(eps.GetPostScript().find("%%BeginPreview"), std::string::npos);
    EXPECT_EQ(eps.GetPostScript().find("%%EndPreview"), std::string::npos);
    EXPECT_NE(eps.GetPostScript().find("%%BeginProlog"), std::string::npos) << "what follows stays";
    EXPECT_NE(eps.GetPostScript().find("%%EOF"), std::string::npos);
    // 200 × 0.5 / 0.75 and 100 × 0.5 / 0.75, with the border.
    EXPECT_EQ(eps.GetRect().width, 133 + 4);
    // The exact height is 66.67 pixels, so this also pins down that sizes are truncated and not
    // rounded to 67.
    EXPECT_EQ(eps.GetRect().height, 66 + 4);
}

TEST_F(EPSTest, TheHeaderScanReadsBoxesPreviewsAndPages)
{
    struct Row
    {
        const char *name;
        std::string text;
        int x_offset, y_offset, x_extent, y_extent;
        std::string kept;
    };
    const std::string three_pages = "%!PS-Adobe-3.0\n%%Page: 1 1\nA\n%%page: 2 2\nB\n%%Page: 3 3\n";
    // The two little-endian numbers after the four signature bytes are the PostScript's start,
    // 0x20 = 32, and its length, 0x1C = 28. The 20 filler bytes bring the text to 4 + 8 + 20 = 32,
    // and its two lines take 5 + 23 = 28 bytes, so "tail" must be cut off. The explicit lengths
    // keep the zero bytes in the strings.
    std::string dos = std::string("\xC5\xD0\xD3\xC6", 4) + std::string("\x20\0\0\0\x1C\0\0\0", 8) +
                      std::string(20, 'x') + "%!PS\n%%BoundingBox: 1 2 3 4\n" + "tail";
    std::string dos_beyond = dos;
    // Raises the length to 0x7F = 127, so the section would end at 32 + 127 = 159 in a document of
    // only 64 bytes.
    dos_beyond[8] = '\x7F';
    // Rows expecting 612 by 792 at 0, 0 are those whose box is absent or refused, which leaves the
    // new object's page as it was. In the row with fractions the width is 105.2 − 5.9 = 99.3, cut
    // to 99; truncating the corners first would give 100.
    const Row rows[] = {
        {"a plain box", "%!PS\n%%BoundingBox: 0 0 200 100\n", 0, 0, 200, 100, ""},
        {"any case, blanks and fractions", "%!PS\n%%boundingbox:   5.9 -3 105.2 47.5\n", 5, -3, 99,
         50, ""},
        {"(atend) takes the later box",
         "%!PS\n%%BoundingBox: (atend)\nx\n%%BoundingBox: 10 10 70 40\n", 10, 10, 60, 30, ""},
        {"(atend) without a later box", "%!PS\n%%BoundingBox: (atend)\n", 0, 0, 612, 792, ""},
        {"three numbers", "%!PS\n%%BoundingBox: 0 0 200\n", 0, 0, 612, 792, ""},
        {"an inverted box", "%!PS\n%%BoundingBox: 100 0 50 80\n", 0, 0, 612, 792, ""},
        {"an empty box", "%!PS\n%%BoundingBox: 0 40 90 40\n", 0, 0, 612, 792, ""},
        {"a box too big for 16 bits", "%!PS\n%%BoundingBox: 0 0 40000 10\n", 0, 0, 612, 792, ""},
        {"not decimal", "%!PS\n%%BoundingBox: 0x10 0 20 20\n", 0, 0, 612, 792, ""},
        {"a preview", "%!PS\n%%BeginPreview: 1 1 1 1\n% ff\n%%EndPreview\n%%EOF\n", 0, 0, 612, 792,
         "%!PS\n%%EOF\n"},
        {"a DOS header", dos, 1, 2, 2, 2, "%!PS\n%%BoundingBox: 1 2 3 4\n"},
        // Kept whole, its box lies past the header's zero bytes, where no search looks.
        {"a DOS header pointing past the end", dos_beyond, 0, 0, 612, 792, dos_beyond},
        {"a box after a zero byte", std::string("%!PS\n\0\n%%BoundingBox: 0 0 5 5\n", 30), 0, 0,
         612, 792, ""},
        {"pages", three_pages, 0, 0, 612, 792, three_pages},
    };
    for (const Row &row : rows)
    {
        // A new object for every row, so a refused box shows the default page and not the box of
        // the row before.
        RyEPS eps;
        eps.SetPostScript(row.text);
        eps.ScanHeader();
        EXPECT_EQ(eps.GetXOffset(), row.x_offset) << row.name;
        EXPECT_EQ(eps.GetYOffset(), row.y_offset) << row.name;
        EXPECT_EQ(eps.GetXExtent(), row.x_extent) << row.name;
        EXPECT_EQ(eps.GetYExtent(), row.y_extent) << row.name;
        // An empty kept text means the row makes no claim about the document after the scan.
        if (!row.kept.empty())
        {
            EXPECT_EQ(eps.GetPostScript(), row.kept) << row.name;
        }
    }
    RyEPS eps;
    eps.SetPostScript(three_pages);
    eps.ScanHeader();
    ASSERT_EQ(eps.GetPageOffsets().size(), 3u);
    // The first line takes 15 bytes, and each page comment with its one-letter line takes 12 + 2 =
    // 14, giving 15, 29 and 43. The second comment is in lower case, so it is found only by a
    // caseless search.
    EXPECT_EQ(eps.GetPageOffsets(), (std::vector<uint32_t>{15, 29, 43}));
    for (uint32_t offset : eps.GetPageOffsets())
        EXPECT_EQ(three_pages[offset], '%');
}

TEST_F(EPSTest, AWiderEPSKeepsTheScaleTheHeightGives)
{
    RyEPS eps;
    eps.SetPostScript("%!PS\n%%BoundingBox: 0 0 200 100\n");
    eps.ScanHeader();
    // 140 high inside the border: 136 × 0.75 / 100.
    eps.SetRect({0, 0, 2 * 280 + 4, 140});
    // The width alone would give 560 × 0.75 / 200 = 2.1, but with one scale for both directions
    // the height's 1.02 is used.
    EXPECT_DOUBLE_EQ(eps.GetXScale(), 136 * 0.75 / 100);
    EXPECT_DOUBLE_EQ(eps.GetYScale(), eps.GetXScale());
    eps.SetFlag(true, kRyEPSFlagScaleIndependently);
    eps.SetRect({0, 0, 404, 104});
    EXPECT_DOUBLE_EQ(eps.GetXScale(), 400 * 0.75 / 200);
    EXPECT_DOUBLE_EQ(eps.GetYScale(), 100 * 0.75 / 100);
    // A move alone keeps the scales.
    eps.SetScale(0.25, 0.25);
    // The size is the one already set, and only the position differs. Fitting again would bring
    // back 1.5 across, so 0.25 surviving shows that no fit took place.
    eps.SetRect({30, 30, 404, 104});
    EXPECT_EQ(eps.GetXScale(), 0.25);
}

TEST_F(EPSTest, TheRecordFollowsTheObjectRecordWithTheDocument)
{
    RyEPS eps;
    eps.SetPostScript("%!PS\n%%BoundingBox: 0 0 200 100\n%%Page: 1 1\n");
    eps.ScanHeader();
    std::string whole =
        Written([&](RyIOHandle *handle) { return eps.Save(handle, 0, false, 8100); });
    // The qualified call writes the base class's record alone, which locates the EPS part without
    // spelling out the object's bytes. It comes after the full save, which sets the retain-image
    // flag, so both records carry the same flags.
    std::string object =
        Written([&](RyIOHandle *handle) { return eps.RyControl::Save(handle, 0, false, 8100); });
    ASSERT_EQ(whole.substr(0, 1 + object.size()), "\x13" + object);
    // With the scales not independent no y scale is written, and with no preview there is no image
    // record between the extents and the current page.
    const char *expected = R"(
        0000002c  # 44 bytes of PostScript
        252150530a  # "%!PS" and its line end
        2525426f756e64696e67426f783a2030203020323030203130300a  # the box
        2525506167653a203120310a  # one page
        0000  # the empty prolog
        00007fff  # x scale 0.5 times 65535, truncated
        0000 0000 0000  # reserved, x offset, y offset
        00c8 0064  # extents 200 and 100
        0001  # current page
        0001 00000020  # one page, at 32
    )";
    EXPECT_EQ(HexOf(whole.substr(1 + object.size())), HexOf(BytesOfHex(expected)));
    RyEPS loaded;
    // The kind byte is dropped because Load starts at the object record and expects that byte to
    // have been read already.
    ReadHandle handle(whole.substr(1) + "\x05");
    ASSERT_EQ(loaded.Load(handle, 8100), kRyIOStatusNormal);
    EXPECT_EQ(loaded.GetPostScript(), eps.GetPostScript());
    // The stored 32767 over 65535 reads back as about 0.499992, so the scale is near 0.5 but not
    // equal to it. The y scale is copied from the same number, so those two match exactly.
    EXPECT_NEAR(loaded.GetXScale(), 0.5, 1e-4);
    EXPECT_EQ(loaded.GetYScale(), loaded.GetXScale());
    EXPECT_EQ(loaded.GetXExtent(), 200);
    EXPECT_EQ(loaded.GetPageOffsets(), std::vector<uint32_t>{32});
    // A text size past the record's end fails before anything is made of it.
    std::string huge = whole.substr(1);
    // Without the kind byte, the text's size field sits right after the object record. It now
    // claims over two billion bytes, which Load compares with what the handle holds before it
    // resizes the text.
    huge.replace(object.size(), 4, std::string("\x7f\xff\xff\xff", 4));
    RyEPS refused;
    ReadHandle cut(huge);
    EXPECT_EQ(refused.Load(cut, 8100), kRyIOStatusError);
    EXPECT_TRUE(refused.GetPostScript().empty());
}

TEST_F(EPSTest, ItDrawsItsBackgroundBorderAndWhileMovedADashedCross)
{
    constexpr uint32_t kRed = 0xFFFF0000;
    RyEPS eps;
    eps.SetRect({0, 0, 40, 40});
    eps.SetFlag(true, kRyObjectFlagOpaque);
    eps.SetColor(kRyColorBack, {0xFFFF, 0, 0}, nullptr);
    // The buffer is cleared to 0 before each drawing, so an unpainted pixel differs from both the
    // red background and a painted border. Pixels are indexed as row × 40 + column.
    auto draw = [&](std::vector<uint32_t> &pixels)
    {
        pixels.assign(40 * 40, 0);
        RyGraphicsContext context(40, 40, true, pixels.data(), 40 * 4);
        eps.Draw(context, eps.GetRect(), true, false);
    };
    std::vector<uint32_t> still;
    draw(still);
    EXPECT_EQ(still[20 * 40 + 20], kRed) << "the background inside the border";
    EXPECT_EQ(still[10 * 40 + 10], kRed);
    EXPECT_NE(still[0], kRed) << "the border";
    EXPECT_NE(still[0], 0u);
    eps.ChangeState(true, kRyControlStateDraggingSelection);
    std::vector<uint32_t> moving;
    draw(moving);
    int off_red_diagonal = 0;
    // Runs from 2 to 37 to stay inside the border, two pixels on each side. Of those 36 pixels
    // about 18 should be covered, and the limits leave room for where the dashes begin.
    for (int i = 2; i < 38; i++)
        off_red_diagonal += moving[size_t(i) * 40 + size_t(i)] != kRed ? 1 : 0;
    // Dashes of 4 on and 4 off cover about half of each diagonal.
    EXPECT_GT(off_red_diagonal, 12);
    EXPECT_LT(off_red_diagonal, 26);
    EXPECT_EQ(still[5 * 40 + 5], kRed) << "no cross while still";
    // Row 5, column 20 lies between the diagonals, which cross that row near columns 5 and 34.
    EXPECT_EQ(moving[5 * 40 + 20], kRed) << "away from the cross";
}

} // namespace
