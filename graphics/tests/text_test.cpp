/*
 * Checks text measuring, layout and drawing against real DejaVu fonts, from shaped widths down to
 * single pixels. The base fixture makes host fonts and destroys their handles after each test, and
 * TextPicture supplies contexts whose pixels are compared between two ways of drawing. Derived
 * fixtures reach the shared width cache and the list of added font files; that state is not the
 * fixture's own, so their tests flush the cache, restart the library or remove the files they
 * added. Measuring and drawing calls take lengths in bytes, whereas RyGTextLayoutCreate takes
 * UTF-16 code units.
 */
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "graphics/context_internal.h"
#include "graphics/layer.h"
#include "graphics/library.h"
#include "graphics/tests/test_support.h"
#include "graphics/text_draw.h"
#include "graphics/text_internal.h"
#include "graphics/text_measure_cache.h"

namespace
{

const std::string kFonts = "/usr/share/fonts/truetype/dejavu/";

struct ShapedString
{
    const char *name;
    const char16_t *text;
    // hb-shape's sum of advances, in units of the font's 2048 per em.
    int32_t advance;
};

// The included text lands between these braces, so it may hold nothing but initialisers in the
// field order of ShapedString.
const ShapedString kShaped[] = {
#include "shaping_widths.inc"
};

// The length in bytes that the measuring and drawing calls expect, two for each UTF-16 code unit:
// u"Wave" gives 8. A character outside the basic plane counts as two units and so gives 4.
uint32_t Bytes(const std::u16string &text)
{
    return uint32_t(text.size() * 2);
}

class GraphicsText : public testing::Test
{
  protected:
    void SetUp() override { m_font = MakeFont(u"DejaVu Sans", 400, false, 0); }
    void TearDown() override
    {
        for (HostFontRef handle : m_handles)
            HostFontDestroy(handle);
    }

    // Makes a host font and wraps its handle with the size and fixed metrics. The handle goes into
    // m_handles, so a font stays usable until TearDown and a test must not destroy it. Checks here
    // are EXPECT, since ASSERT cannot be used in a function that returns a value.
    RyGFont MakeFont(const char16_t *face, int32_t weight, bool italic, int32_t orientation,
                     uint16_t size = 16)
    {
        // Zeroed first because the name is copied without its terminator; the zeros after it end
        // the string. The name must therefore be shorter than the face array.
        HostLogicalFont logical{};
        std::u16string name(face);
        std::copy(name.begin(), name.end(), logical.face);
        // size is promoted to int before the minus, so 16 becomes -16 and does not wrap round as
        // an unsigned value.
        logical.height = -size;
        logical.weight = weight;
        logical.italic = italic;
        logical.orientation = orientation;
        HostFontRef handle = nullptr;
        EXPECT_TRUE(HostFontCreate(logical, handle));
        m_handles.push_back(handle);
        return RyGFont{handle, size, 0, 12, 4, 0, 0};
    }

    float Width(const std::u16string &text) const
    {
        return RyGMeasurePlatformText(text.data(), Bytes(text), m_font);
    }

    // Resolves the font to a face afresh on each call and answers the file it came from, or an
    // empty string when no face was found. Tests use it to see which file wins after fonts are
    // added or removed.
    std::string FacePath(const RyGFont &font) const
    {
        RyGTextFormat format;
        EXPECT_TRUE(RyGTextFormatCreate(font, format));
        return format.face != nullptr ? format.face->path : std::string();
    }

    RyGFont m_font{};
    std::vector<HostFontRef> m_handles;
};

TEST_F(GraphicsText, WidthsAgreeWithHarfBuzzsOwnShaper)
{
    for (const ShapedString &row : kShaped)
    {
        SCOPED_TRACE(row.name);
        // An advance of 2048 units is one em, which is 16 pixels at this size. The tolerance of a
        // 64th of a pixel leaves room for rounding, but not for a wrong glyph or a lost kerning
        // pair of any visible size.
        EXPECT_NEAR(Width(row.text), row.advance * 16.0 / 2048, 1.0 / 64);
    }
}

TEST_F(GraphicsText, BoundsLeaveOutTrailingSpacesAndRefuseLineBreaks)
{
    RyGRectangle bounds;
    const std::u16string spaced = u"abc   ";
    ASSERT_TRUE(RyGMeasurePlatformTextBounds(spaced.data(), Bytes(spaced), m_font, bounds));
    // The two measures differ on purpose: the bounds stop after the c, while Width counts the
    // three spaces too. Code that places text after a trailing space needs the second one.
    EXPECT_FLOAT_EQ(bounds.width, Width(u"abc"));
    EXPECT_GT(Width(spaced), Width(u"abc"));
    EXPECT_EQ(bounds.x, 0);
    // The box is relative to the baseline with y growing downwards, so its top is negative. A
    // height greater than -y means that the box also reaches below the baseline.
    EXPECT_LT(bounds.y, -10) << "the baseline lies below the top";
    EXPECT_GT(bounds.height, -bounds.y);

    struct Row
    {
        const char *name;
        std::u16string text;
    };
    const Row rows[] = {{"line feed", u"ab\ncdef"},
                        {"return", u"ab\rcdef"},
                        {"return and line feed", u"ab\r\ncdef"},
                        {"at the end", u"cdef\n"}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Bounds are refused for a text with a break, even when nothing follows the break, as in
        // the last row. Width still answers for the same text, and does so with the wider of its
        // lines: cdef, not ab and not the sum.
        EXPECT_FALSE(
            RyGMeasurePlatformTextBounds(row.text.data(), Bytes(row.text), m_font, bounds));
        EXPECT_FLOAT_EQ(Width(row.text), Width(u"cdef")) << "the widest line's width";
    }
}

TEST_F(GraphicsText, AWidthDoesNotDependOnWhatWasMeasuredBefore)
{
    // The same short text is measured again after each unusual one. Anything carried over from a
    // failed, very long or right-to-left layout would show as a changed width.
    const float alone = Width(u"abc");
    RyGRectangle bounds;
    const std::u16string broken = u"wide line\nx";
    EXPECT_FALSE(RyGMeasurePlatformTextBounds(broken.data(), Bytes(broken), m_font, bounds));
    EXPECT_EQ(Width(u"abc"), alone) << "after a layout that failed";
    EXPECT_GT(Width(std::u16string(10000, u'm')), 1000 * alone);
    EXPECT_GT(Width(u"\u0645\u0631\u062D\u0628\u0627 abc"), alone);
    EXPECT_EQ(Width(u"abc"), alone) << "after a long and a right-to-left text";
}

// DejaVu Sans: 2048 units an em, ascent 1901, descent 483, no line gap (its hhea table).
TEST_F(GraphicsText, MetricsAreTheFacesAtTheFontsSize)
{
    RyGFontMetrics metrics;
    ASSERT_TRUE(RyGFontGetMetrics(m_font, metrics));
    // 1901 * 16 / 2048 is about 14.85 pixels. The product is formed in integers and only the
    // division is in float, so nothing is cut off. The descent is answered as a positive distance,
    // about 3.77.
    EXPECT_FLOAT_EQ(metrics.ascent, 1901 * 16 / 2048.0f);
    EXPECT_FLOAT_EQ(metrics.descent, 483 * 16 / 2048.0f);
    EXPECT_FLOAT_EQ(metrics.leading, 0);
    RyGFont none{};
    EXPECT_FALSE(RyGFontGetMetrics(none, metrics)) << "no handle, no face";
}

TEST_F(GraphicsText, SlantedFontsGetTheObliqueFace)
{
    struct Row
    {
        const char *name;
        bool italic;
        int32_t orientation;
        int32_t weight;
        const char *file;
    };
    // Orientation 1 selects the oblique file although italic is false, so either field alone is
    // enough to slant a font.
    const Row rows[] = {
        {"upright", false, 0, 400, "DejaVuSans.ttf"},
        {"italic", true, 0, 400, "DejaVuSans-Oblique.ttf"},
        {"orientation 1", false, 1, 400, "DejaVuSans-Oblique.ttf"},
        {"bold", false, 0, 700, "DejaVuSans-Bold.ttf"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FacePath(MakeFont(u"DejaVu Sans", row.weight, row.italic, row.orientation)),
                  kFonts + row.file);
    }
}

TEST_F(GraphicsText, ACharacterTheFaceLacksFallsBack)
{
    RyGTextFormat format;
    ASSERT_TRUE(RyGTextFormatCreate(m_font, format));
    // The middle character lies outside the basic plane and takes two code units, so the text is
    // four units long but yields three runs. The size passed below must count units, not
    // characters.
    const std::u16string text = u"a\U0001D49Cb";
    RyGTextLayout layout;
    ASSERT_TRUE(RyGTextLayoutCreate(text.data(), uint32_t(text.size()), format, layout));
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[0].face->path, kFonts + "DejaVuSans.ttf");
    EXPECT_EQ(layout.runs[1].face->path, kFonts + "DejaVuMathTeXGyre.ttf");
    // Faces are compared as pointers here: the text after the fallback returns to the very same
    // face object, not to another one loaded from the same file.
    EXPECT_EQ(layout.runs[2].face, layout.runs[0].face);
}

TEST_F(GraphicsText, RunsOfRightToLeftLinesFollowTheBidirectionalLevels)
{
    RyGTextFormat format;
    ASSERT_TRUE(RyGTextFormatCreate(m_font, format));
    struct Row
    {
        const char *name;
        std::u16string text;
        // Per run in visual order: whether it is right to left, and its glyph count.
        std::vector<std::pair<bool, size_t>> runs;
    };
    // The expected runs follow from a left-to-right base direction. In the digits row the space
    // lies between Hebrew and a number, which counts as right to left for neutral characters, so
    // it joins the Hebrew: five glyphs. The digits get the higher, even level and end up on the
    // left. In the Latin row each space lies between opposite directions and falls back to the
    // base direction, so ab and its two spaces form one run of four.
    const Row rows[] = {
        {"Hebrew words", u"שלום עולם", {{true, 9}}},
        // Lam and alef join into one glyph.
        {"Arabic words", u"كتاب سلام", {{true, 8}}},
        {"a leading space stays left to right", u" שלום", {{false, 1}, {true, 4}}},
        {"a trailing space stays left to right", u"שלום ", {{true, 4}, {false, 1}}},
        {"digits after Hebrew", u"שלום 12", {{false, 2}, {true, 5}}},
        {"a Latin word among Hebrew", u"שלום ab עולם", {{true, 4}, {false, 4}, {true, 4}}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGTextLayout layout;
        ASSERT_TRUE(
            RyGTextLayoutCreate(row.text.data(), uint32_t(row.text.size()), format, layout));
        // Each run is reduced to its direction and glyph count, so that one comparison covers the
        // number of runs, their order and their contents.
        std::vector<std::pair<bool, size_t>> runs;
        for (const RyGGlyphRun &run : layout.runs)
            runs.emplace_back(run.right_to_left, run.count);
        EXPECT_EQ(runs, row.runs);
    }
    // Visual order: the first glyph of a right-to-left line is its last letter's.
    RyGTextLayout word, letter;
    const std::u16string text = u"שלום", last = u"ם";
    ASSERT_TRUE(RyGTextLayoutCreate(text.data(), uint32_t(text.size()), format, word));
    ASSERT_TRUE(RyGTextLayoutCreate(last.data(), 1, format, letter));
    // The final mem is laid out by itself to learn its glyph, which avoids writing a glyph number
    // of this font into the test.
    EXPECT_EQ(word.glyphs.front(), letter.glyphs.front());
}

// A white context that text is drawn on in black.
class TextPicture
{
  public:
    TextPicture(uint32_t width, uint32_t height, bool opaque) : m_width(width)
    {
        // The third argument asks for transparency. An opaque picture is then painted white and
        // its fill colour set to black; a transparent one is left as created. EXPECT is used
        // because ASSERT cannot be used in a constructor.
        EXPECT_TRUE(RyGContextCreate(width, height, !opaque, m_context));
        if (opaque)
        {
            RyGContextSetFillRGBAColor(m_context, 1, 1, 1, 1);
            RyGContextAddRectangle(m_context, {0, 0, float(width), float(height)});
            RyGContextFill(m_context);
            RyGContextSetFillRGBAColor(m_context, 0, 0, 0, 1);
        }
    }
    ~TextPicture() { RyGContextRelease(m_context); }
    uint32_t At(uint32_t x, uint32_t y) const
    {
        // Rows follow each other without padding, one 32-bit value a pixel, so with a width of 80
        // the pixel (3, 2) is at index 163. Both coordinates must lie inside the picture.
        return static_cast<const uint32_t *>(RyGContextGetPixels(m_context))[y * m_width + x];
    }
    // The rightmost column holding a pixel other than the background.
    int32_t RightmostInk(uint32_t background) const
    {
        // Stays -1 when the whole picture is background, so a missing text fails the comparisons
        // with a positive column.
        int32_t right = -1;
        for (uint32_t y = 0; y < RyGContextGetHeight(m_context); y++)
            for (uint32_t x = 0; x < m_width; x++)
                if (At(x, y) != background) right = std::max(right, int32_t(x));
        return right;
    }
    std::vector<uint32_t> Pixels() const
    {
        const auto *p = static_cast<const uint32_t *>(RyGContextGetPixels(m_context));
        return std::vector<uint32_t>(p, p + m_width * RyGContextGetHeight(m_context));
    }
    // Writes the current layer's surface to a PNG in the test's temporary directory, for looking
    // at by eye; no test reads it back. The surface from cairo_get_target is borrowed and must not
    // be destroyed here. A second dump under the same name replaces the first.
    void Dump(const std::string &name) const
    {
        cairo_surface_t *surface = cairo_get_target(m_context->layer->cr);
        std::string path = testing::TempDir() + "ry_text_" + name + ".png";
        EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    }
    // Owned by the picture and released in its destructor, so a picture must not be copied.
    RyGContextRef m_context = nullptr;
    uint32_t m_width;
};

TEST_F(GraphicsText, RightToLeftTextEndsItsFirstGlyphAtTheWidth)
{
    const std::u16string text = u"שלום";
    RyGRectangle bounds;
    ASSERT_TRUE(RyGMeasurePlatformTextBounds(text.data(), Bytes(text), m_font, bounds));
    // The first letter in reading order stands at the right end of the line. Drawn alone at 10 +
    // bounds.width - first, it should cover the same columns as it does within the word, which
    // makes the rightmost inked column the same in both pictures.
    const float first = Width(u"ש");
    TextPicture whole(120, 30, true), alone(120, 30, true);
    RyGContextDrawPlatformText(whole.m_context, text.data(), Bytes(text), {10, 20}, m_font, true);
    RyGContextDrawPlatformText(alone.m_context, u"ש", 2, {10 + bounds.width - first, 20}, m_font,
                               false);
    whole.Dump("right_to_left");
    // The comparison after this one would also hold for two blank pictures, both giving -1. This
    // bound makes sure that there is ink within four pixels of the line's end.
    EXPECT_GT(whole.RightmostInk(0xFFFFFFFF), 10 + int32_t(bounds.width) - 4);
    EXPECT_EQ(whole.RightmostInk(0xFFFFFFFF), alone.RightmostInk(0xFFFFFFFF));
}

TEST_F(GraphicsText, EdgesAreSubpixelOnAnOpaqueContextAndGreyOtherwise)
{
    const std::u16string text = u"Wave";
    TextPicture opaque(80, 30, true), clear(80, 30, false);
    RyGContextDrawPlatformText(opaque.m_context, text.data(), Bytes(text), {4, 20}, m_font, false);
    RyGContextDrawPlatformText(clear.m_context, text.data(), Bytes(text), {4, 20}, m_font, false);
    opaque.Dump("subpixel");
    clear.Dump("grey");
    bool fringed = false, grey = true, inked = false;
    for (uint32_t y = 0; y < 30; y++)
        for (uint32_t x = 0; x < 80; x++)
        {
            Argb o = Unpack(opaque.At(x, y)), c = Unpack(clear.At(x, y));
            // Subpixel edges cover the three channels differently, so one pixel with unequal
            // channels proves them. On the transparent context black text must leave the colour at
            // zero and carry its coverage in alpha alone.
            fringed |= o.r != o.g || o.g != o.b;
            grey &= c.r == 0 && c.g == 0 && c.b == 0;
            // A blank picture would pass the grey check, so some coverage is required as well.
            inked |= c.a != 0;
        }
    EXPECT_TRUE(fringed);
    EXPECT_TRUE(grey);
    EXPECT_TRUE(inked);
}

TEST_F(GraphicsText, TextInATranslucentLayerIsGrey)
{
    TextPicture picture(80, 30, true);
    RyGContextSetOpacity(picture.m_context, 0.5f);
    RyGContextBegin(picture.m_context, false);
    // The picture itself is opaque, but the layer that is now current is not. That is the
    // condition under which the text has to be drawn grey.
    ASSERT_FALSE(RyGContextIsOpaque(picture.m_context));
    RyGContextDrawPlatformText(picture.m_context, u"Wave", 8, {4, 20}, m_font, false);
    RyGContextEnd(picture.m_context);
    picture.Dump("layer");
    bool inked = false;
    for (uint32_t y = 0; y < 30; y++)
        for (uint32_t x = 0; x < 80; x++)
        {
            Argb p = Unpack(picture.At(x, y));
            // The layer has been blended onto white by now, so grey text shows as equal channels;
            // ink is anything darker than 255.
            EXPECT_TRUE(p.r == p.g && p.g == p.b) << x << ", " << y;
            inked |= p.r != 255;
        }
    EXPECT_TRUE(inked);
}

TEST_F(GraphicsText, DrawingTwiceGivesIdenticalPixelsAndLineBreaksStayOnOneBaseline)
{
    TextPicture first(160, 30, true), second(160, 30, true), joined(160, 30, true);
    // The two texts differ only in the line feed. Equal pixels mean that the break neither moves
    // the pen, starts a new line nor draws a glyph of its own.
    const std::u16string broken = u"ab\ncd", together = u"abcd";
    RyGContextDrawPlatformText(first.m_context, broken.data(), Bytes(broken), {3, 20}, m_font,
                               false);
    RyGContextDrawPlatformText(second.m_context, broken.data(), Bytes(broken), {3, 20}, m_font,
                               false);
    RyGContextDrawPlatformText(joined.m_context, together.data(), Bytes(together), {3, 20}, m_font,
                               false);
    EXPECT_EQ(first.Pixels(), second.Pixels());
    EXPECT_EQ(first.Pixels(), joined.Pixels());
}

// A text clip shows the same text pixels a clip of everything does, whether the text lies
// inside it, reaches out of it or lies wholly outside, is drawn after the transform moved or
// inside a layer begun after it was set; only other drawing passes it.
TEST_F(GraphicsText, ATextClipShowsTextAsAClipDoes)
{
    struct Row
    {
        const char *name;
        RyGRectangle clip;
        RyGPoint at;
        // After the clip: a move of the transform, or a layer at half opacity.
        RyGPoint moved;
        bool layer;
        // Whether the clip cuts the text.
        bool cuts;
    };
    // In the row with the moved transform the clip is set first and stays at columns 2 to 62,
    // while the text then starts at 10 + 30 = 40 and runs out of it. In the row right of the clip,
    // the clip ends at -200 + 340 = 140 and the text starts at 145, so nothing of it may show.
    const Row rows[] = {
        {"inside", {2, 2, 150, 26}, {10, 20}, {0, 0}, false, false},
        {"reaching out on the right", {2, 2, 40, 26}, {10, 20}, {0, 0}, false, true},
        {"reaching out above", {2, 14, 150, 14}, {10, 20}, {0, 0}, false, true},
        {"after the transform moved", {2, 2, 60, 26}, {10, 20}, {30, 0}, false, true},
        {"inside a layer", {2, 2, 40, 26}, {10, 20}, {0, 0}, true, true},
        // The glyphs' extents are measured from the first glyph, so only a clip round the
        // origin holds them there; the text itself starts right of it.
        {"right of a clip round the origin", {-200, -20, 340, 60}, {145, 20}, {0, 0}, false, true},
        {"inside a clip round the origin", {-20, -20, 180, 60}, {10, 20}, {0, 0}, false, false},
    };
    const std::u16string text = u"Clipped label";
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TextPicture text_only(160, 30, true), everything(160, 30, true), open(160, 30, true);
        // Draws the row's text under the given clip, or under none for null. The order matters:
        // the clip is set before the move and the layer, so that both happen to an existing clip,
        // and the layer is ended before the state saved ahead of it is restored.
        auto draw = [&](TextPicture &picture, void (*clip)(RyGContextRef, RyGRectangle))
        {
            RyGContextRef c = picture.m_context;
            RyGContextSave(c);
            if (clip != nullptr) clip(c, row.clip);
            // Any change of the transform turns a text clip into a normal one.
            if (row.moved.x != 0 || row.moved.y != 0)
                RyGContextTranslateCTM(c, row.moved.x, row.moved.y);
            if (row.layer)
            {
                RyGContextSetOpacity(c, 0.5f);
                RyGContextBegin(c, false);
            }
            RyGContextDrawPlatformText(c, text.data(), Bytes(text), row.at, m_font, false);
            if (row.layer) RyGContextEnd(c);
            RyGContextRestore(c);
        };
        draw(text_only, RyGContextClipTextToRect);
        draw(everything, RyGContextClipToRect);
        draw(open, nullptr);
        // Equality alone would also hold if neither clip did anything. The unclipped picture
        // settles that: it must differ exactly in the rows where the clip cuts the text.
        EXPECT_EQ(text_only.Pixels(), everything.Pixels());
        EXPECT_EQ(text_only.Pixels() != open.Pixels(), row.cuts);
    }
    // A fill is not held by a text clip.
    TextPicture filled(160, 30, true);
    // The clip covers columns 2 to 22 and the filled rectangle columns 100 to 110, so the black
    // pixel at (105, 10) can only appear if the fill ignores the clip.
    RyGContextClipTextToRect(filled.m_context, {2, 2, 20, 20});
    RyGContextAddRectangle(filled.m_context, {100, 5, 10, 10});
    RyGContextFill(filled.m_context);
    EXPECT_EQ(filled.At(105, 10), 0xFF000000u);
}

TEST_F(GraphicsText, DrawingAnswersTheWidthMeasuringGives)
{
    struct Row
    {
        const char *name;
        std::u16string text;
        bool right_to_left;
    };
    const Row rows[] = {
        {"plain", u"Button 12", false},
        {"trailing spaces", u"OK   ", false},
        {"kerned pairs", u"AVAVTo", false},
        {"combining marks", u"e\u0301a\u0308", false},
        {"right to left", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", true},
        {"mixed directions", u"ab \u05E9\u05DC\u05D5\u05DD cd", false}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TextPicture measured(200, 30, true), plain(200, 30, true);
        float width = -1;
        ASSERT_TRUE(RyGContextDrawPlatformTextMeasured(measured.m_context, row.text.data(),
                                                       Bytes(row.text), {4, 20}, m_font,
                                                       row.right_to_left, width));
        // Exact equality, not nearness: a caller may advance its pen by either answer and must
        // arrive at the same place.
        EXPECT_EQ(width, Width(row.text)) << "bit for bit";
        RyGContextDrawPlatformText(plain.m_context, row.text.data(), Bytes(row.text), {4, 20},
                                   m_font, row.right_to_left);
        EXPECT_EQ(measured.Pixels(), plain.Pixels());
        // The width of the row with trailing spaces includes three spaces that leave no ink, so
        // only half the width is demanded. The upper bound holds the ink within the width, rounded
        // up to a whole pixel.
        EXPECT_GT(measured.RightmostInk(0xFFFFFFFF), 4 + int32_t(width) / 2);
        EXPECT_LE(measured.RightmostInk(0xFFFFFFFF), 4 + int32_t(std::ceil(width)));
    }
}

// A line drawn as pieces along one pen, as labels and field runs are: gathered in a batch, the
// pieces show nothing until it closes and then exactly what drawing them one by one shows.
TEST_F(GraphicsText, ABatchDrawsItsPiecesAsDrawingThemOneByOne)
{
    struct Row
    {
        const char *name;
        std::vector<std::u16string> pieces;
        bool right_to_left;
        bool opaque;
    };
    const Row rows[] = {
        {"words", {u"Lorem", u" ipsum", u" dolor"}, false, true},
        {"kerned pairs", {u"AVA", u" To", u" WAV"}, false, true},
        {"a fallback face among them", {u"ab", u" \u6F22\u5B57", u" cd"}, false, true},
        {"right to left", {u"\u05E9\u05DC\u05D5\u05DD", u" \u05E2\u05D5\u05DC\u05DD"}, true, true},
        {"into a transparent target", {u"Save", u" as"}, false, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TextPicture single(220, 30, row.opaque), batched(220, 30, row.opaque);
        // Taken for each row, since an opaque and a transparent picture start out with different
        // pixels.
        const std::vector<uint32_t> blank = batched.Pixels();
        float single_pen = 4, batched_pen = 4;
        for (const std::u16string &piece : row.pieces)
        {
            float width = 0;
            ASSERT_TRUE(RyGContextDrawPlatformTextMeasured(single.m_context, piece.data(),
                                                           Bytes(piece), {single_pen, 20}, m_font,
                                                           row.right_to_left, width));
            single_pen += width;
        }
        // From here on the pieces are only gathered, yet each call must still answer its width at
        // once, because the next piece's position depends on it.
        RyGContextBeginTextBatch(batched.m_context);
        for (const std::u16string &piece : row.pieces)
        {
            float width = 0;
            ASSERT_TRUE(RyGContextDrawPlatformTextMeasured(batched.m_context, piece.data(),
                                                           Bytes(piece), {batched_pen, 20}, m_font,
                                                           row.right_to_left, width));
            batched_pen += width;
        }
        EXPECT_EQ(batched.Pixels(), blank) << "nothing drawn while the batch is open";
        RyGContextEndTextBatch(batched.m_context);
        // Both pens add the same widths in the same order, so even the rounding of the sums has to
        // agree.
        EXPECT_EQ(batched_pen, single_pen);
        EXPECT_NE(batched.Pixels(), blank);
        EXPECT_EQ(batched.Pixels(), single.Pixels());
    }
}

// Only the outermost batch gathers and draws, and only text into its own context.
TEST_F(GraphicsText, BatchesNestAndKeepToTheirContext)
{
    const std::u16string text = u"Open";
    TextPicture outer(80, 30, true), other(80, 30, true), plain(80, 30, true);
    const std::vector<uint32_t> blank = outer.Pixels();
    RyGContextDrawPlatformText(plain.m_context, text.data(), Bytes(text), {4, 20}, m_font, false);

    // The open batches now go outer, other, outer: three begins need three ends. The batch of the
    // other context opens second, so it is not the outermost and does not hold back that context's
    // text.
    RyGContextBeginTextBatch(outer.m_context);
    RyGContextBeginTextBatch(other.m_context);
    RyGContextDrawPlatformText(other.m_context, text.data(), Bytes(text), {4, 20}, m_font, false);
    EXPECT_EQ(other.Pixels(), plain.Pixels()) << "another context draws at once";
    RyGContextBeginTextBatch(outer.m_context);
    RyGContextDrawPlatformText(outer.m_context, text.data(), Bytes(text), {4, 20}, m_font, false);
    RyGContextEndTextBatch(outer.m_context);
    RyGContextEndTextBatch(other.m_context);
    EXPECT_EQ(outer.Pixels(), blank) << "an inner close draws nothing";
    // The last of the three ends matches the first begin, and only now does the text gathered
    // inside the inner batch reach the pixels.
    RyGContextEndTextBatch(outer.m_context);
    EXPECT_EQ(outer.Pixels(), plain.Pixels());

    // Closed, text draws at once again, and a close without an open changes nothing.
    RyGContextEndTextBatch(other.m_context);
    TextPicture after(80, 30, true);
    RyGContextDrawPlatformText(after.m_context, text.data(), Bytes(text), {4, 20}, m_font, false);
    EXPECT_EQ(after.Pixels(), plain.Pixels());
}

TEST_F(GraphicsText, DrawingThatCannotLayOutAnswersNoWidth)
{
    TextPicture picture(60, 30, true);
    const std::vector<uint32_t> blank = picture.Pixels();
    const std::u16string text = u"abc";
    // The null handle is what keeps this font from being laid out; its size and metrics are
    // ordinary.
    const RyGFont no_font{nullptr, 16, 0, 12, 4, 0, 0};
    struct Row
    {
        const char *name;
        RyGContextRef context;
        RyGFont font;
    };
    const Row rows[] = {{"no context", nullptr, m_font}, {"no font", picture.m_context, no_font}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        float width = -1;
        EXPECT_FALSE(RyGContextDrawPlatformTextMeasured(row.context, text.data(), Bytes(text),
                                                        {4, 20}, row.font, false, width));
        // On failure the width is left as it was, so a caller has to look at the returned flag
        // before moving its pen.
        EXPECT_EQ(width, -1);
    }
    EXPECT_EQ(picture.Pixels(), blank);
}

TEST_F(GraphicsText, AKeptLayoutIsTheTextsOwnInItsOwnFont)
{
    // Each row draws the first text, then the second, whose layout must not be the first's;
    // the second is then drawn again from a fresh layout after the caches are flushed.
    const RyGFont bold = MakeFont(u"DejaVu Sans", 700, false, 0);
    const RyGFont large = MakeFont(u"DejaVu Sans", 400, false, 0, 20);
    struct Row
    {
        const char *name;
        std::u16string first;
        RyGFont first_font;
        std::u16string second;
        RyGFont second_font;
    };
    // Each row changes one thing that tells layouts apart. Save as begins with Save, so a
    // comparison that stops at the shorter length would mix them up; the last two rows keep the
    // text and change only the font.
    const Row rows[] = {{"another text", u"Save", m_font, u"Open", m_font},
                        {"a longer text", u"Save", m_font, u"Save as", m_font},
                        {"another size", u"Save", m_font, u"Save", large},
                        {"another face", u"Save", m_font, u"Save", bold}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TextPicture first(120, 30, true), second(120, 30, true), fresh(120, 30, true);
        float width = 0;
        ASSERT_TRUE(RyGContextDrawPlatformTextMeasured(first.m_context, row.first.data(),
                                                       Bytes(row.first), {4, 20}, row.first_font,
                                                       false, width));
        ASSERT_TRUE(RyGContextDrawPlatformTextMeasured(second.m_context, row.second.data(),
                                                       Bytes(row.second), {4, 20}, row.second_font,
                                                       false, width));
        // The width must be the second text's own, even though the first was laid out just before
        // it.
        EXPECT_EQ(width,
                  RyGMeasurePlatformText(row.second.data(), Bytes(row.second), row.second_font));
        // Without the flush the third picture could be drawn from the same kept layout as the
        // second, and the comparison would prove nothing.
        RyGFlushCaches();
        RyGContextDrawPlatformText(fresh.m_context, row.second.data(), Bytes(row.second), {4, 20},
                                   row.second_font, false);
        EXPECT_EQ(second.Pixels(), fresh.Pixels());
        // Shows that the row's two texts look different at all, so that a mixed-up layout could
        // not go unnoticed.
        EXPECT_NE(second.Pixels(), first.Pixels());
    }
}

TEST_F(GraphicsText, ManyLabelsDrawnAgainLookAsTheyDidFirst)
{
    // More labels than are kept: the second round finds some kept and lays out the others
    // again, and every one looks as it did the first time.
    std::vector<std::u16string> labels;
    for (int i = 0; i < 1500; i++)
    {
        std::string label = "Item " + std::to_string(i);
        // Widens each char to one UTF-16 unit, which is right only because the labels are plain
        // ASCII.
        labels.emplace_back(label.begin(), label.end());
    }
    std::vector<std::vector<uint32_t>> first;
    for (int round = 0; round < 2; round++)
        for (size_t i = 0; i < labels.size(); i++)
        {
            TextPicture picture(90, 30, true);
            RyGContextDrawPlatformText(picture.m_context, labels[i].data(), Bytes(labels[i]),
                                       {4, 20}, m_font, false);
            // The first round fills the list in label order, so the second can look up its picture
            // by the same index. A mismatch reports only the label and not two pictures' worth of
            // numbers.
            if (round == 0)
                first.push_back(picture.Pixels());
            else if (picture.Pixels() != first[i])
                ADD_FAILURE() << "Item " << i;
        }
}

// Adds access to the library's shared width cache. Other measuring may already have filled it, so
// a test that counts entries has to call RyGFlushCaches first.
class GraphicsTextCache : public GraphicsText
{
  protected:
    uint32_t Entries() const { return RyGTextCacheGet()->entry_count; }
    // Goes through RyGMeasureText, which uses the cache, with no context and an identity
    // transform. Width calls the platform measure instead and serves as the value to compare with.
    float Measure(const std::u16string &text, const RyGFont &font) const
    {
        return RyGMeasureText(nullptr, text.data(), Bytes(text), font,
                              RyGAffineTransformMakeIdentity());
    }
};

TEST_F(GraphicsTextCache, MeasuringTwiceStoresOnceWithABitIdenticalWidth)
{
    RyGFlushCaches();
    const std::u16string text = u"Cached width";
    float first = Measure(text, m_font);
    EXPECT_EQ(Entries(), 1u);
    float second = Measure(text, m_font);
    EXPECT_EQ(Entries(), 1u);
    // Compares the bytes, which is stricter than ==: that would take 0.0 and -0.0 for equal.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
    EXPECT_EQ(first, Width(text));

    // A hit answers what is stored without laying the text out again.
    RyGTextMeasureCacheSlot *slot = nullptr;
    // The cache was flushed and holds one entry, so the first slot with a key is the one for this
    // text.
    for (uint32_t i = 0; i < RyGTextCacheGet()->slot_count && slot == nullptr; i++)
        if (RyGTextCacheGet()->slots[i].key != nullptr) slot = &RyGTextCacheGet()->slots[i];
    ASSERT_NE(slot, nullptr);
    const float planted = 1234.5f;
    // Writes a width that no layout of this text would give. Getting it back proves that the
    // second measure reads the slot. The true width is put back afterwards because the checks
    // below compare with it.
    std::memcpy(slot->value, &planted, sizeof planted);
    EXPECT_EQ(Measure(text, m_font), planted);
    std::memcpy(slot->value, &first, sizeof first);

    RyGFont other = m_font;
    other.ascent = 99;
    EXPECT_EQ(Measure(text, other), first);
    EXPECT_EQ(Entries(), 1u) << "a metric is not part of the key";
    // The changed ascent is still in place, so the second entry can only come from the printer
    // flag.
    other.printer = 1;
    Measure(text, other);
    EXPECT_EQ(Entries(), 2u) << "the printer flag is";
    RyGFont larger = MakeFont(u"DejaVu Sans", 400, false, 0, 20);
    EXPECT_GT(Measure(text, larger), first);
}

TEST_F(GraphicsTextCache, ALongTextIsNeverStored)
{
    RyGFlushCaches();
    // 35000 units make a key of at least 70000 bytes. The width must still be right; only the
    // storing is left out.
    const std::u16string text(35000, u'x');
    EXPECT_FLOAT_EQ(Measure(text, m_font), Width(text));
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(GraphicsTextCache, AFontMadeWhereAFreedOneWasDoesNotShareItsWidths)
{
    RyGFlushCaches();
    const std::u16string text = u"Serial";
    float small = Measure(text, m_font);
    // Describes the same face, weight and size as m_font, whose handle is still alive, so the two
    // fonts differ in their handles alone. The widths agree, and the count of 2 shows that the
    // handle is part of the key.
    RyGFont larger = MakeFont(u"DejaVu Sans", 400, false, 0);
    larger.size = 16;
    EXPECT_EQ(Measure(text, larger), small);
    EXPECT_EQ(Entries(), 2u) << "every handle keys its own entries";
}

TEST_F(GraphicsTextCache, BeforeStartUpMeasuringAnswersZero)
{
    // Shuts the library down in the middle of the test. It has to be started again before the end,
    // or later tests in the same process would measure zero too. m_font's handle is used on both
    // sides of the restart.
    RyGFinalize();
    EXPECT_EQ(Measure(u"abc", m_font), 0);
    ASSERT_TRUE(RyGInitialize());
    EXPECT_GT(Measure(u"abc", m_font), 0);
}

class GraphicsFontFiles : public GraphicsText
{
  protected:
    // Answers a new string that the caller has to release; the tests do so by wrapping it in
    // RyOwned.
    static RyStringRef Path(const std::string &path)
    {
        RyStringRef string = nullptr;
        EXPECT_TRUE(RyStringCreateWithCString(path.c_str(), string));
        return string;
    }
    // Lists the family names in the library's order, duplicates included, since the tests check
    // both. Each converted name is an allocated buffer that is copied into the vector and then
    // given back with RyMemoryDeallocate.
    static std::vector<std::string> Families()
    {
        RyOwned<RyProperList> list;
        EXPECT_TRUE(RyGFontListFamilies(list.out()));
        std::vector<std::string> names;
        for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        {
            char *chars;
            EXPECT_TRUE(RyStringConvertToUTF8String(
                RyValueAs<RyString>(RyProperListFetchElementAtIndex(list, i)), chars));
            names.push_back(chars);
            RyMemoryDeallocate(chars);
        }
        return names;
    }
    // Copies at most limit bytes; SIZE_MAX copies the whole file. The output stream is a
    // temporary, so the file is closed and complete by the time this returns and can be added as a
    // font straight away.
    static void Copy(const std::string &from, const std::string &to, size_t limit)
    {
        std::ifstream in(from, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(to, std::ios::binary)
            .write(bytes.data(), std::streamsize(std::min(limit, bytes.size())));
    }
};

TEST_F(GraphicsFontFiles, AddedFilesFollowTheSystemFamilies)
{
    const std::vector<std::string> system = Families();
    ASSERT_FALSE(system.empty());
    EXPECT_NE(std::find(system.begin(), system.end(), "DejaVu Sans"), system.end());

    RyOwned<RyString> path(Path(kFonts + "DejaVuSans.ttf"));
    ASSERT_TRUE(RyGFontAddFile(path));
    ASSERT_TRUE(RyGFontAddFile(path)) << "a second add succeeds";
    // The family is now listed twice, once from the system and once at the end for the added file.
    // After two adds there is still one extra name, and a single remove takes it away, so adds are
    // not counted.
    std::vector<std::string> expected = system;
    expected.push_back("DejaVu Sans");
    EXPECT_EQ(Families(), expected) << "and changes nothing";
    ASSERT_TRUE(RyGFontRemoveFile(path));
    EXPECT_EQ(Families(), system);
}

TEST_F(GraphicsFontFiles, UnreadableFilesFailAndChangeNothing)
{
    const std::string truncated = testing::TempDir() + "ry_truncated.ttf";
    // Keeps the first 600 bytes, so the file exists and begins like a font but lacks nearly all of
    // its data.
    Copy(kFonts + "DejaVuSans.ttf", truncated, 600);
    const std::vector<std::string> before = Families();
    struct Row
    {
        const char *name;
        std::string path;
    };
    const Row rows[] = {{"missing", "/nonexistent/font.ttf"}, {"truncated", truncated}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyString> path(Path(row.path));
        EXPECT_FALSE(RyGFontAddFile(path));
        // Clears the error state after the expected failure, so that it is not carried into the
        // next row.
        RyErrorReset();
        EXPECT_EQ(Families(), before);
    }
    RyOwned<RyString> never(Path("/never/added.ttf"));
    // Removing a path that was not added counts as success, so a caller need not remember whether
    // its add worked.
    EXPECT_TRUE(RyGFontRemoveFile(never));
}

TEST_F(GraphicsFontFiles, KeptLayoutsGoWithTheFacesTheyName)
{
    const std::string copy = testing::TempDir() + "ry_kept_sans.ttf";
    // A byte-for-byte copy under another path: the glyphs are the same, and only the path tells
    // which face was used.
    Copy(kFonts + "DejaVuSans.ttf", copy, SIZE_MAX);
    RyOwned<RyString> path(Path(copy));
    const std::u16string text = u"Cancel";
    TextPicture added(90, 30, true), removed(90, 30, true);
    ASSERT_TRUE(RyGFontAddFile(path));
    // Makes sure that the first picture is really drawn from the added copy; otherwise removing
    // the file would put nothing to the test.
    ASSERT_EQ(FacePath(m_font), copy);
    RyGContextDrawPlatformText(added.m_context, text.data(), Bytes(text), {4, 20}, m_font, false);
    // The added file's faces are let go; the text is drawn from the system's face.
    ASSERT_TRUE(RyGFontRemoveFile(path));
    // Same text, font handle and position as before, so a layout kept from the first drawing would
    // match. It names a face of the removed file, so it must be gone and the text laid out again.
    RyGContextDrawPlatformText(removed.m_context, text.data(), Bytes(text), {4, 20}, m_font, false);
    EXPECT_EQ(FacePath(m_font), kFonts + "DejaVuSans.ttf");
    EXPECT_EQ(removed.Pixels(), added.Pixels()) << "the same glyphs from another face";
}

TEST_F(GraphicsFontFiles, AnAddedFamilyIsPreferredToTheSystemOne)
{
    const std::string copy = testing::TempDir() + "ry_added_sans.ttf";
    Copy(kFonts + "DejaVuSans.ttf", copy, SIZE_MAX);
    RyOwned<RyString> path(Path(copy));
    ASSERT_TRUE(RyGFontAddFile(path));
    EXPECT_EQ(FacePath(MakeFont(u"DejaVu Sans", 400, false, 0)), copy);
    // The added file holds only the Sans family, so a request for Serif still resolves to the
    // system's file.
    EXPECT_EQ(FacePath(MakeFont(u"DejaVu Serif", 400, false, 0)), kFonts + "DejaVuSerif.ttf");
    // Undoes the add, which lives in the library and not in the fixture; left in place, it would
    // change the faces that later tests get.
    ASSERT_TRUE(RyGFontRemoveFile(path));
    EXPECT_EQ(FacePath(MakeFont(u"DejaVu Sans", 400, false, 0)), kFonts + "DejaVuSans.ttf");
}

} // namespace
