// Long text measured and drawn through the font cache in segments, over DejaVu Sans through
// fontconfig: where the walker cuts (seen through its callback, both ways), that widths and
// bounds add up segment by segment, and that segmented drawing puts ink where one call would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/image_codecs.h"
#include "foundation/strings/strings.h"
#include "graphics/library.h"
#include "graphics/text.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/handle.h"
#include "objects/system/facade.h"
#include "platform/interface/font_list.h"
#include "platform/interface/system_services.h"
#include "stack/drawing/graphics_context.h"
#include "testing/test_text.h"

namespace
{

constexpr RyGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};

RyOwned<RyString> Text(const std::u16string &units)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string.out()));
    return string;
}

void Collect(RyFontRef, const char16_t *units, uint32_t length, void *data)
{
    static_cast<std::vector<std::u16string> *>(data)->emplace_back(units, length);
}

std::u16string Repeat(const std::u16string &piece, int count)
{
    std::u16string text;
    for (int i = 0; i < count; i++)
        text += piece;
    return text;
}

std::u16string Words(int count)
{
    std::u16string text;
    for (int i = 0; i < count; i++)
    {
        if (i != 0) text += u'/';
        text += u"word";
        text += char16_t(u'0' + i / 10);
        text += char16_t(u'0' + i % 10);
    }
    return text;
}

class FontSegments : public testing::Test
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        m_sans = Open("DejaVu Sans", 14);
        ASSERT_NE(RyFontGetPlatformFont(m_sans), nullptr);
    }
    void TearDown() override
    {
        RyFontRelease(m_sans);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyPredefinedNamesFinalize();
    }
    static RyFontRef Open(const char *family, uint16_t size)
    {
        RyNameRef name = nullptr;
        EXPECT_TRUE(RyNameCreateWithNativeChars(family, uint32_t(strlen(family)), name));
        RyFontRef font = nullptr;
        EXPECT_TRUE(RyFontCreate(name, 0, size, font));
        RyValueRelease(name);
        return font;
    }
    std::vector<std::u16string> Segments(const std::u16string &units, bool from_end,
                                         RyFontRef font = nullptr)
    {
        std::vector<std::u16string> segments;
        RyFontForEachSegment(font != nullptr ? font : m_sans, Text(units),
                             {0, uint32_t(units.size())}, Collect, &segments, from_end);
        return segments;
    }
    static std::vector<size_t> Lengths(const std::vector<std::u16string> &segments)
    {
        std::vector<size_t> lengths;
        for (const std::u16string &segment : segments)
            lengths.push_back(segment.size());
        return lengths;
    }
    float Width(const std::u16string &units, RyFontRef font = nullptr)
    {
        return RyFontMeasureText(font != nullptr ? font : m_sans, Text(units), kIdentity);
    }
    RyGFont Description()
    {
        RyPlatformFont *platform = RyFontGetPlatformFont(m_sans);
        return {platform->font, 14, 0, platform->ascent, platform->descent, platform->leading, 0};
    }

    RyFontRef m_sans = nullptr;
};

struct CutCase
{
    const char *name;
    std::u16string text;
    bool from_end;
    std::vector<size_t> lengths;
};

TEST_F(FontSegments, CutsWhereTheRuleSays)
{
    const std::u16string letters = Repeat(u"a", 200);
    const std::u16string emoji = Repeat(u"b", 63) + u"\U0001F600" + Repeat(u"c", 10);
    const std::u16string accents = u"e" + Repeat(u"\u0301", 70);
    const CutCase cases[] = {
        {"letters", letters, false, {63, 63, 63, 11}},
        {"letters from the end", letters, true, {63, 63, 63, 11}},
        {"words", u"one two", false, {3, 4}},
        {"words from the end", u"one two", true, {4, 3}},
        {"slashes", Words(12), false, {62, 21}},
        {"pair across the limit", emoji, false, {63, 12}},
        {"pair from the end", emoji, true, {63, 12}},
        {"base and its marks", accents, false, {71}},
        {"base and its marks from the end", accents, true, {71}},
        {"short", u"abc", true, {3}},
    };
    for (const CutCase &row : cases)
        EXPECT_EQ(Lengths(Segments(row.text, row.from_end)), row.lengths) << row.name;
    EXPECT_EQ(Segments(u"one two", false), (std::vector<std::u16string>{u"one", u" two"}));
    EXPECT_EQ(Segments(u"one two", true), (std::vector<std::u16string>{u" two", u"one"}));
    for (const std::u16string &segment : Segments(letters, false))
        EXPECT_EQ(segment.front(), u'a');
}

TEST_F(FontSegments, FromTheEndABaseKeepsItsMarks)
{
    // Hebrew alef with qamats, 70 times: each segment must start with a letter, or
    // right-to-left drawing would show a point apart from its letter.
    const std::u16string pointed = Repeat(u"\u05D0\u05B8", 70);
    for (bool from_end : {false, true})
    {
        std::vector<std::u16string> segments = Segments(pointed, from_end);
        std::u16string joined;
        for (const std::u16string &segment :
             from_end ? std::vector<std::u16string>(segments.rbegin(), segments.rend()) : segments)
        {
            EXPECT_EQ(segment.front(), u'\u05D0') << "from the end " << from_end;
            EXPECT_LE(segment.size(), 64u);
            joined += segment;
        }
        EXPECT_EQ(joined, pointed);
    }
}

TEST_F(FontSegments, NothingToWalkCallsNothing)
{
    EXPECT_TRUE(Segments(u"", false).empty());
    std::vector<std::u16string> segments;
    RyFontForEachSegment(m_sans, Text(u"abc"), {1, 0}, Collect, &segments, false);
    EXPECT_TRUE(segments.empty());
    RyNameRef name = nullptr;
    ASSERT_TRUE(RyNameCreateWithNativeChars("None", 4, name));
    RyFontRef bare = nullptr;
    ASSERT_TRUE(RyFontCreateWithPlatformFont(name, 0, 12, nullptr, bare));
    RyValueRelease(name);
    EXPECT_TRUE(Segments(u"abc", false, bare).empty());
    EXPECT_EQ(Width(u"abc", bare), 0);
    RyGRectangle bounds{1, 1, 1, 1};
    EXPECT_TRUE(RyFontMeasureTextBounds(bare, Text(u"abc"), kIdentity, bounds));
    EXPECT_EQ(bounds.width, 0);
    RyFontRelease(bare);
}

// Prose lines of words of varying length, some past the limit without a space.
std::vector<std::u16string> ProseLines(int count)
{
    static const char16_t *const kWords[] = {u"the",   u"quick",   u"brown",  u"fox",
                                             u"jumps", u"over",    u"lazy",   u"dogs",
                                             u"while", u"scripts", u"render", u"fields"};
    std::vector<std::u16string> lines;
    uint32_t seed = 12345;
    for (int i = 0; i < count; i++)
    {
        std::u16string line;
        int words = 3 + int(seed % 17);
        for (int w = 0; w < words; w++)
        {
            seed = seed * 1103515245 + 12345;
            if (w != 0) line += (seed >> 20) % 13 == 0 ? u"/" : u" ";
            line += kWords[(seed >> 16) % 12];
        }
        if (i % 97 == 0) line += Repeat(u"z", 90);
        lines.push_back(line);
    }
    return lines;
}

TEST_F(FontSegments, AWidthIsTheSumOfItsSegments)
{
    RyGFont description = Description();
    for (const std::u16string &line : ProseLines(10000))
    {
        float sum = 0;
        for (const std::u16string &segment : Segments(line, false))
            sum +=
                RyGMeasurePlatformText(segment.data(), uint32_t(segment.size() * 2), description);
        ASSERT_NEAR(Width(line), sum, 1.0 / 64) << Utf8(line);
    }
}

struct ShapedLine
{
    const char *name;
    const char16_t *text;
    // hb-shape's sum of advances over the line's segments, in units of the font's 2048 per em.
    int32_t advance;
};

const ShapedLine kShaped[] = {
#include "segment_widths.inc"
};

TEST_F(FontSegments, SegmentWidthsAgreeWithHarfBuzzOverTheSameSegments)
{
    RyFontRef sans16 = Open("DejaVu Sans", 16);
    for (const ShapedLine &row : kShaped)
        EXPECT_NEAR(Width(row.text, sans16), row.advance * 16.0 / 2048, 1.0 / 64) << row.name;
    RyFontRelease(sans16);
}

TEST_F(FontSegments, TheRoundedWidthIsFloored)
{
    // Find a text whose width has a fraction past one half: rounding to nearest would go up.
    for (int count = 1; count < 40; count++)
    {
        std::u16string text = Repeat(u"i", count);
        float width = Width(text);
        if (width - std::floor(width) <= 0.5f) continue;
        EXPECT_EQ(RyFontMeasureTextRounded(m_sans, Text(text), kIdentity),
                  int32_t(std::floor(width)));
        return;
    }
    FAIL() << "no width with a fraction past one half";
}

TEST_F(FontSegments, BoundsPlaceEachSegmentAtTheAdvanceSoFar)
{
    RyGFont description = Description();
    auto bounds_of = [&](const std::u16string &text)
    {
        RyGRectangle bounds{};
        EXPECT_TRUE(RyGMeasurePlatformTextBounds(text.data(), uint32_t(text.size() * 2),
                                                 description, bounds));
        return bounds;
    };
    RyGRectangle whole{};
    ASSERT_TRUE(RyFontMeasureTextBounds(m_sans, Text(u"one two"), kIdentity, whole));
    RyGRectangle second = bounds_of(u" two");
    second.x += Width(u"one");
    RyGRectangle expected = RyGRectangleUnion(bounds_of(u"one"), second);
    EXPECT_FLOAT_EQ(whole.x, expected.x);
    EXPECT_FLOAT_EQ(whole.y, expected.y);
    EXPECT_FLOAT_EQ(whole.width, expected.width);
    EXPECT_FLOAT_EQ(whole.height, expected.height);

    // After a segment of spaces only, the next one still starts where the spaces end: the box
    // is as wide as the text measured in one piece.
    RyGRectangle spaced{};
    ASSERT_TRUE(RyFontMeasureTextBounds(m_sans, Text(u"a  b"), kIdentity, spaced));
    RyGRectangle one = bounds_of(u"a  b");
    EXPECT_NEAR(spaced.x + spaced.width, one.x + one.width, 1.0 / 64);

    RyGRectangle empty{1, 2, 3, 4};
    ASSERT_TRUE(RyFontMeasureTextBounds(m_sans, Text(u""), kIdentity, empty));
    EXPECT_EQ(empty.x, 0);
    EXPECT_EQ(empty.y, 0);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
}

// A white canvas the text is drawn on in black, read back as ink per pixel.
class Canvas
{
  public:
    Canvas(uint32_t width, uint32_t height, float scale)
        : m_width(width * uint32_t(scale)), m_height(height * uint32_t(scale)),
          m_pixels(size_t(m_width) * m_height, 0xFFFFFFFF)
    {
        EXPECT_TRUE(RyGContextCreateWithPixels(m_width, m_height, m_width * 4, m_pixels.data(),
                                               false, m_context));
        RyGContextScaleCTM(m_context, scale, scale);
        RyGContextSetFillRGBAColor(m_context, 0, 0, 0, 1);
    }
    ~Canvas() { RyGContextRelease(m_context); }
    RyGContextRef Context() { return m_context; }
    const std::vector<uint32_t> &Pixels()
    {
        RyGContextFlush(m_context);
        return m_pixels;
    }
    // Kept as a PNG in the test's temporary folder, to look at when a comparison fails.
    void Dump(const std::string &name)
    {
        RyBitmap bitmap{
            m_width,     m_height,
            m_width * 4, reinterpret_cast<uint8_t *>(const_cast<uint32_t *>(Pixels().data())),
            false,       false,
            false};
        std::string path = testing::TempDir() + "ry_font_segments_" + name + ".png";
        RyOwned<RyString> file;
        ASSERT_TRUE(RyStringCreateWithCString(path.c_str(), file.out()));
        RyIOHandle *stream = RySystemOpenFile(file, kRySystemOpenWrite, false, false, 0);
        ASSERT_NE(stream, nullptr);
        uint32_t count = 0;
        EXPECT_TRUE(RyBitmapWritePNG(&bitmap, nullptr, stream, count));
        RyIOHandleClose(stream);
    }
    // The rightmost column holding ink, or -1.
    int RightmostInk()
    {
        const std::vector<uint32_t> &pixels = Pixels();
        for (int x = int(m_width) - 1; x >= 0; x--)
            for (uint32_t y = 0; y < m_height; y++)
                if ((pixels[y * m_width + uint32_t(x)] & 0xFF) < 0x80) return x;
        return -1;
    }

  private:
    uint32_t m_width;
    uint32_t m_height;
    std::vector<uint32_t> m_pixels;
    RyGContextRef m_context = nullptr;
};

TEST_F(FontSegments, SegmentedDrawingMatchesOneCall)
{
    const char16_t *const lines[] = {u"one two three", u"scripts render fields while dogs jump",
                                     u"a path/with/slashes and words"};
    for (float scale : {1.0f, 2.0f})
        for (const char16_t *const &line : lines)
        {
            Canvas whole(400, 30, scale), pieces(400, 30, scale);
            RyFontDrawText(m_sans, whole.Context(), Text(line), {5, 20}, false, false);
            RyFontDrawText(m_sans, pieces.Context(), Text(line), {5, 20}, false, true);
            EXPECT_EQ(whole.Pixels(), pieces.Pixels())
                << Utf8(std::u16string(line)) << " at " << scale;
            std::string name = std::to_string(&line - lines) + "_x" + std::to_string(int(scale));
            whole.Dump("whole_" + name);
            pieces.Dump("segmented_" + name);
        }
}

TEST_F(FontSegments, RightToLeftSegmentsEndAtTheWidth)
{
    // Words with a space before each but the first: every segment from the end begins with a
    // space, which right to left belongs at its right.
    const std::u16string hebrew =
        u"\u05E9\u05DC\u05D5\u05DD" + Repeat(u" \u05E9\u05DC\u05D5\u05DD", 13);
    float width = Width(hebrew);
    ASSERT_GT(width, 300);
    ASSERT_LT(width, 580);
    Canvas canvas(600, 30, 1);
    RyFontDrawText(m_sans, canvas.Context(), Text(hebrew), {10, 20}, true, true);
    canvas.Dump("hebrew_right_to_left");
    // Piece by piece, the line looks as the graphics library draws it in one call, and as the
    // cache draws it unsegmented.
    Canvas whole(600, 30, 1);
    RyGContextSetFillRGBAColor(whole.Context(), 0, 0, 0, 1);
    RyGContextDrawPlatformText(whole.Context(), hebrew.data(), uint32_t(hebrew.size() * 2),
                               {10, 20}, Description(), true);
    whole.Dump("hebrew_right_to_left_whole");
    EXPECT_EQ(canvas.Pixels(), whole.Pixels());
    Canvas unsegmented(600, 30, 1);
    RyFontDrawText(m_sans, unsegmented.Context(), Text(hebrew), {10, 20}, true, false);
    EXPECT_EQ(canvas.Pixels(), unsegmented.Pixels());
    // The first letter in text order is drawn rightmost, ending at the location plus the
    // width (less the side bearing and the trailing space, which leave no ink).
    int right = canvas.RightmostInk();
    EXPECT_LE(right, int(std::ceil(10 + width)));
    EXPECT_GE(right, int(10 + width - Width(u" ") - 4));
}

TEST_F(FontSegments, TheDrawingContextPassesItsSegmentedFlagThrough)
{
    // Without spaces, a cut falls between a kerning pair; the segmented drawing then differs
    // from one call from there on, and the context's flag says which of the two is drawn.
    const std::u16string kerned = Repeat(u"AV", 50);
    Canvas whole(900, 30, 1), pieces(900, 30, 1);
    RyFontDrawText(m_sans, whole.Context(), Text(kerned), {5, 20}, false, false);
    RyFontDrawText(m_sans, pieces.Context(), Text(kerned), {5, 20}, false, true);
    ASSERT_NE(whole.Pixels(), pieces.Pixels()) << "the pair kerns across the cut";
    for (bool segmented : {false, true})
    {
        Canvas through(900, 30, 1);
        RyGraphicsContext context(through.Context());
        context.SetForeground(RyContext::GetBlack());
        context.DrawText(5, 20, Text(kerned), m_sans, false, segmented, false, false);
        EXPECT_EQ(through.Pixels(), (segmented ? pieces : whole).Pixels()) << segmented;
        through.Dump(std::string("context_") + (segmented ? "segmented" : "whole"));
    }
}

} // namespace
