// Pieces measured from one shaping of their whole text: wherever the kept advances answer for
// a piece, the width is the one measuring the piece alone gives, bit for bit; the words of
// plain text of one direction are answered; and what cannot be (a fallback face, a pair the
// shaper joins across the cut, a text of both directions or with a line break) is left to be
// measured alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/text_advances.h"
#include "platform/host/host_fonts.h"

namespace
{

class GraphicsTextAdvances : public testing::Test
{
  protected:
    void TearDown() override
    {
        for (HostFontRef handle : m_handles)
            HostFontDestroy(handle);
    }

    RyGFont MakeFont(const char16_t *face, uint16_t size, int32_t weight = 400)
    {
        HostLogicalFont logical{};
        std::u16string name(face);
        std::copy(name.begin(), name.end(), logical.face);
        logical.height = -size;
        logical.weight = weight;
        HostFontRef handle = nullptr;
        EXPECT_TRUE(HostFontCreate(logical, handle));
        m_handles.push_back(handle);
        return RyGFont{handle, size, 0, 12, 4, 0, 0};
    }

    static float Alone(const std::u16string &text, uint32_t start, uint32_t end,
                       const RyGFont &font)
    {
        return RyGMeasurePlatformText(text.data() + start, (end - start) * 2, font);
    }

    // Every piece of the text, and so every cut, checked; answers how many were answered.
    static uint32_t CheckEveryPiece(const std::u16string &text, const RyGFont &font)
    {
        RyGTextAdvances advances;
        if (!RyGTextAdvancesCreate(text.data(), uint32_t(text.size()), font, advances)) return 0;
        uint32_t answered = 0;
        const auto length = uint32_t(text.size());
        for (uint32_t start = 0; start <= length; start++)
            for (uint32_t end = start; end <= length; end++)
            {
                float width = -1;
                if (!RyGTextAdvancesMeasure(advances, text.data(), start, end, width)) continue;
                answered++;
                const float alone = start == end ? 0 : Alone(text, start, end, font);
                EXPECT_EQ(std::memcmp(&width, &alone, sizeof width), 0)
                    << "[" << start << ", " << end << "): " << width << " against " << alone;
            }
        return answered;
    }

    std::vector<HostFontRef> m_handles;
};

TEST_F(GraphicsTextAdvances, EveryAnsweredPieceMeasuresAsItDoesAlone)
{
    // With whether the text is shaped for its pieces at all: pointed Hebrew holds marks that
    // may take another level, which only the full algorithm says.
    struct Row
    {
        const char16_t *text;
        bool shaped;
    };
    const Row rows[] = {
        {u"AVATAR Tea Yo, To. WAVE office L'Ami", true},
        {u"αβγ δε λόγος Ωμέγα", true},
        {u"Привет мир до свидания", true},
        {u"abc αβγ δε xyz", true},
        {u"12 34 ab , . cd", true},
        {u"e\u0301 x\u0301\u0302 y", true},
        {u"ta\u00A0b c\td", true},
        {u"שלום עולם זה טקסט", true},
        {u"سلام عليكم مرحبا", true},
        {u"سلام  عليكم   مرحبا", true},
        {u"אבג سلام דהו", true},
        {u"שָׁלוֹם עוֹלָם", false},
        {u"漢字 中文 abc", true},
        {u" a  b ", true},
    };
    for (const RyGFont &font : {MakeFont(u"DejaVu Sans", 12), MakeFont(u"DejaVu Serif", 17),
                                MakeFont(u"DejaVu Sans", 13, 700)})
        for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(CheckEveryPiece(rows[i].text, font) != 0, rows[i].shaped);
        }
}

// The pieces a field measures, each word with its space and a line's first word without,
// are answered in plain text of either direction.
TEST_F(GraphicsTextAdvances, WordsOfOneDirectionAreAnswered)
{
    const RyGFont font = MakeFont(u"DejaVu Sans", 12);
    struct Row
    {
        std::u16string text;
        std::vector<std::pair<uint32_t, uint32_t>> pieces;
    };
    const Row rows[] = {
        {u"lorem ipsum dolor", {{0, 5}, {5, 11}, {6, 11}, {11, 17}, {12, 17}, {5, 6}}},
        {u"αβγ δεζ", {{0, 3}, {3, 7}, {4, 7}}},
        {u"שלום עולם טוב", {{0, 4}, {4, 9}, {5, 9}, {9, 13}, {4, 5}}},
        {u"سلام عليكم", {{0, 4}, {4, 10}, {5, 10}}},
    };
    for (const Row &row : rows)
    {
        RyGTextAdvances advances;
        ASSERT_TRUE(
            RyGTextAdvancesCreate(row.text.data(), uint32_t(row.text.size()), font, advances));
        for (auto [start, end] : row.pieces)
        {
            float width = 0;
            EXPECT_TRUE(RyGTextAdvancesMeasure(advances, row.text.data(), start, end, width))
                << start << " to " << end;
            EXPECT_EQ(width, Alone(row.text, start, end, font));
        }
    }
}

TEST_F(GraphicsTextAdvances, WhatTheAdvancesCannotStandForIsLeftAlone)
{
    const RyGFont font = MakeFont(u"DejaVu Sans", 12);
    // A text of both directions, or holding a line break, is not shaped for its pieces.
    for (const std::u16string text : {u"abc שלום", u"ab\ncd",
                                      u"ab\x2028"
                                      u"cd"})
    {
        RyGTextAdvances advances;
        EXPECT_FALSE(RyGTextAdvancesCreate(text.data(), uint32_t(text.size()), font, advances));
        float width = 0;
        EXPECT_FALSE(RyGTextAdvancesMeasure(advances, text.data(), 0, 1, width));
    }
    struct Row
    {
        std::u16string text;
        uint32_t start, end;
        const char *why;
    };
    const Row rows[] = {
        {u"ab 漢字", 2, 5, "a fallback face"},
        {u"abc αβγ", 3, 7, "the space shaped as Latin in the whole, as Greek alone"},
        {u"ab 12", 2, 5, "neutral alone, Latin in the whole"},
        {u"AV", 1, 2, "inside a kerned pair"},
        {u"e\u0301x", 1, 3, "a mark cut from its base"},
        {u"سلام", 2, 4, "letters joined across the cut"},
        {u"שלום  עולם", 4, 10, "two spaces alone run left to right"},
    };
    for (const Row &row : rows)
    {
        RyGTextAdvances advances;
        ASSERT_TRUE(
            RyGTextAdvancesCreate(row.text.data(), uint32_t(row.text.size()), font, advances));
        float width = 0;
        EXPECT_FALSE(RyGTextAdvancesMeasure(advances, row.text.data(), row.start, row.end, width))
            << row.why;
    }
}

// A width the cache keeps is answered without measuring; one it does not keep is not measured.
TEST_F(GraphicsTextAdvances, TheWidthCacheIsAskedWithoutMeasuring)
{
    const RyGFont font = MakeFont(u"DejaVu Sans", 12), bold = MakeFont(u"DejaVu Sans", 12, 700);
    const RyGAffineTransform identity = {1, 0, 0, 1, 0, 0}, doubled = {2, 0, 0, 2, 0, 0};
    const std::u16string word = u" kept";
    const auto bytes = uint32_t(word.size() * 2);
    RyGFlushCaches();
    float width = -1;
    EXPECT_FALSE(RyGMeasureTextIfCached(word.data(), bytes, font, identity, width));
    EXPECT_FALSE(RyGMeasureTextIfCached(word.data(), bytes, font, identity, width))
        << "asking measured nothing into the cache";
    const float measured = RyGMeasureText(nullptr, word.data(), bytes, font, identity);
    ASSERT_TRUE(RyGMeasureTextIfCached(word.data(), bytes, font, identity, width));
    EXPECT_EQ(width, measured);
    EXPECT_FALSE(RyGMeasureTextIfCached(word.data(), bytes, bold, identity, width));
    EXPECT_FALSE(RyGMeasureTextIfCached(word.data(), bytes, font, doubled, width));
    EXPECT_FALSE(RyGMeasureTextIfCached(word.data(), 0, font, identity, width));
    RyGFlushCaches();
    EXPECT_FALSE(RyGMeasureTextIfCached(word.data(), bytes, font, identity, width));
}

} // namespace
