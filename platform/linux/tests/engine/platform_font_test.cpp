// The dispatch root's platform font list behind the font records: one platform font per
// request, shared by records the cache keys apart, stood in for when the face is not
// installed, and taken back from every record when the list is flushed. The list also answers
// the script's font queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/strings/strings.h"
#include "graphics/library.h"
#include "graphics/text.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/object.h"
#include "platform/interface/font_list.h"
#include "testing/test_text.h"

namespace
{

// Makes a name from a C string, passing its length without the terminator. It uses EXPECT because
// a gtest ASSERT needs a function returning void, so a failure is recorded and the name is still
// returned.
RyOwned<RyName> Key(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
    return name;
}

// Reads the description back from the host font handle, not from the request, so tests see the
// face that was really chosen, for example "DejaVu Serif 500 italic charset 1".
std::string FaceOf(const RyPlatformFont *font)
{
    // A request that gave no font becomes text too, so it shows up as a mismatch in the table
    // tests and not as a null dereference.
    if (font == nullptr) return "(none)";
    HostLogicalFont logical;
    HostFontGetDescription(font->font, logical);
    std::u16string face(logical.face);
    return Utf8(face) + " " + std::to_string(logical.weight) + (logical.italic ? " italic" : "") +
           " charset " + std::to_string(logical.charset);
}

// The graphics library is set up once for the suite, while gtest builds a new fixture, and so a
// new dispatch root, for each test. That is why tests can expect exact entry counts from Count().
class PlatformFont : public testing::Test
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    // Font records reach the platform font list through this global; a record created while it is
    // null gets no platform font.
    void SetUp() override { RyDispatcher = &m_root; }
    void TearDown() override
    {
        // The flush comes first, while the root is still installed and the graphics library is
        // still initialised.
        m_root.FlushPlatformFonts();
        RyDispatcher = nullptr;
    }

    // Goes to the root directly, with no font record involved. The size is passed by address, but
    // it is this function's own copy, so the caller's value can't change.
    RyPlatformFont *Ask(const char *name, uint16_t size, uint16_t style = 0x55, uint8_t printer = 0)
    {
        return m_root.GetPlatformFont(Key(name), &size, style, printer);
    }
    // The root may have no list, which counts as zero entries.
    uint32_t Count() const
    {
        return m_root.GetPlatformFontList() != nullptr ? m_root.GetPlatformFontList()->GetCount()
                                                       : 0;
    }

    RyDispatch m_root;
};

TEST_F(PlatformFont, EqualRequestsShareOneEntry)
{
    RyPlatformFont *sans = Ask("DejaVu Sans", 12);
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(Ask("dejavu sans", 12), sans) << "names compare caselessly";
    // Has to run while the first entry is the only one of this name: the requests below add others
    // that a size of 0 could also match. The style differs from the entry's 0x55, which shows that
    // style is ignored here as well.
    EXPECT_EQ(Ask("DejaVu Sans", 0, 0x57), sans) << "size 0 takes any entry of the name";
    EXPECT_NE(Ask("DejaVu Sans", 12, 0x57), sans) << "another style";
    EXPECT_NE(Ask("DejaVu Sans", 14), sans) << "another size";
    EXPECT_NE(Ask("DejaVu Sans", 12, 0x55, 1), sans) << "printer metrics";
    // The first request and the three marked as different make four; the caseless and size 0
    // requests added nothing.
    EXPECT_EQ(Count(), 4u);
    EXPECT_GT(sans->ascent, 0);
    EXPECT_GT(sans->average_width, 0);

    RyNameRef name = nullptr;
    uint16_t size = 0, style = 0;
    // Starts at a value other than the expected 0, so the check below proves that the call wrote
    // it.
    uint8_t printer = 9;
    ASSERT_TRUE(m_root.GetPlatformFontList()->DescribeFont(name, size, style, printer, sans));
    EXPECT_EQ(Utf8(RyNameGetString(name)), "DejaVu Sans");
    EXPECT_EQ(size, 12);
    EXPECT_EQ(style, 0x55);
    EXPECT_EQ(printer, 0);
    RyPlatformFont stranger{};
    EXPECT_FALSE(m_root.GetPlatformFontList()->DescribeFont(name, size, style, printer, &stranger));
}

TEST_F(PlatformFont, TheRequestBecomesALogicalFont)
{
    struct Row
    {
        const char *label;
        const char *name;
        uint16_t style;
        uint8_t printer;
        const char *face;
    };
    // The last hex digit of the style gives the weight in hundreds: 5 gives 500, 7 gives 700, and
    // A, being past 9, gives 0. Adding 0x100 makes the face italic. Names found as installed
    // report charset 1, the other rows charset 0.
    const Row rows[] = {
        {"installed", "DejaVu Serif", 0x55, 0, "DejaVu Serif 500 charset 1"},
        {"bold", "DejaVu Serif", 0x57, 0, "DejaVu Serif 700 charset 1"},
        {"italic", "DejaVu Serif", 0x155, 0, "DejaVu Serif 500 italic charset 1"},
        {"weight past 9", "DejaVu Serif", 0x5A, 0, "DejaVu Serif 0 charset 1"},
        {"before the comma", "DejaVu Sans,unicode", 0x55, 0, "DejaVu Sans 500 charset 1"},
        {"stood in for", "Helvetica", 0x55, 0, "Arial 500 charset 0"},
        {"caseless row", "tImEs", 0x55, 0, "Times New Roman 500 charset 0"},
        {"no row", "No Such Face Here", 0x55, 0, "No Such Face Here 500 charset 0"},
        {"no row, printer", "No Such Face Here", 0x55, 1, "Arial 500 charset 0"},
        {"pseudo-font", "(Menu)", 0x55, 0, "sans-serif 500 charset 0"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(FaceOf(Ask(row.name, 12, row.style, row.printer)), row.face) << row.label;
    EXPECT_EQ(Ask("A face name of thirty-two units!", 12), nullptr) << "too long to name";
    EXPECT_NE(Ask("A face name of thirty-one units", 12), nullptr);
}

TEST_F(PlatformFont, TheHandleIsTheTypefaceOfTheRecordsPlatformFont)
{
    struct Row
    {
        const char *name;
        uint32_t flags;
        uint16_t size;
        const char *face;
        // Expected height in pixels. For 20 points, 17.5 rounds to 18, which is 24 pixels; for 9
        // points, 7.875 rounds to 8, and 10.67 then rounds to 11.
        int32_t height;
    };
    // The cell height is seven eighths of the size at 96 pixels an inch: 12 points is 10.5
    // rounded to 11, then 14.67 rounded to 15.
    const Row rows[] = {
        {"DejaVu Sans", 0, 12, "DejaVu Sans 500 charset 1", 15},
        {"DejaVu Sans Mono", kRyFontFlagBold, 20, "DejaVu Sans Mono 700 charset 1", 24},
        {"DejaVu Serif", kRyFontFlagItalic, 9, "DejaVu Serif 500 italic charset 1", 11},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyFont *font = nullptr;
        ASSERT_TRUE(RyFontCreate(Key(row.name), row.flags, row.size, font));
        ASSERT_NE(RyFontGetPlatformFont(font), nullptr);
        HostFont *handle = RyFontGetPlatformHandle(font);
        EXPECT_EQ(handle, RyFontGetPlatformFont(font)->font);
        EXPECT_EQ(FaceOf(RyFontGetPlatformFont(font)), row.face);
        HostLogicalFont logical;
        HostFontGetDescription(handle, logical);
        EXPECT_EQ(logical.height, row.height);
        RyFontRelease(font);
    }
}

TEST_F(PlatformFont, RecordsTheListAnswersAlikeShareOneRecord)
{
    // The record cache is not part of the fixture's root, so the test measures the change from
    // this count and doesn't assume an empty cache.
    uint32_t before = RyFontCacheCount();
    RyFont *first = nullptr, *second = nullptr;
    ASSERT_TRUE(RyFontCreate(Key("DejaVu Sans"), 0, 13, first));
    ASSERT_TRUE(RyFontCreate(Key("DEJAVU SANS"), 0, 13, second));
    EXPECT_EQ(first, second) << "the record keeps its first key";
    EXPECT_EQ(Utf8(RyNameGetString(RyFontGetName(second))), "DejaVu Sans");
    EXPECT_EQ(RyFontCacheCount(), before + 1);
    EXPECT_NE(RyFontGetPlatformFont(first), nullptr);
    // Both creations returned the same record, but each took a reference, so two releases are
    // needed before the record leaves the cache.
    RyFontRelease(second);
    RyFontRelease(first);
    EXPECT_EQ(RyFontCacheCount(), before);
    EXPECT_EQ(Count(), 1u) << "the platform font stays with the list";
}

TEST_F(PlatformFont, FlushingTakesThePlatformFontsBackAndReloadingGivesNewOnes)
{
    RyFont *font = nullptr;
    ASSERT_TRUE(RyFontCreate(Key("DejaVu Sans Mono"), 0, 12, font));
    // Metrics are read before the flush so that the reloaded font can be compared with them.
    int32_t advance = RyFontGetFixedAdvance(font);
    EXPECT_GT(advance, 0) << "monospaced";
    float ascent = RyFontGetAscent(font);

    // The record itself survives the flush and stays valid; it only loses its platform font, and
    // its ascent then reads as 0.
    m_root.FlushPlatformFonts();
    EXPECT_EQ(RyFontGetPlatformFont(font), nullptr);
    EXPECT_EQ(RyFontGetAscent(font), 0);
    EXPECT_EQ(Count(), 0u);

    // Gives the existing record a platform font again, so the same pointer is usable without
    // creating the record anew.
    RyFontReloadPlatformFonts();
    ASSERT_NE(RyFontGetPlatformFont(font), nullptr);
    EXPECT_EQ(RyFontGetAscent(font), ascent);
    EXPECT_EQ(RyFontGetFixedAdvance(font), advance);
    EXPECT_EQ(Count(), 1u);
    RyFontRelease(font);
}

TEST_F(PlatformFont, WithoutARootRecordsHaveNoPlatformFont)
{
    RyDispatcher = nullptr;
    RyFont *font = nullptr;
    ASSERT_TRUE(RyFontCreate(Key("DejaVu Sans"), 0, 11, font));
    EXPECT_EQ(RyFontGetPlatformFont(font), nullptr);
    EXPECT_EQ(RyFontMeasureTextRounded(font, kRyEmptyString, RyGAffineTransformMakeIdentity()), 0);
    RyFontRelease(font);
    RyDispatcher = &m_root;
}

using ListQuery = bool (*)(RyStringRef &);

// Keeps a query that fails apart from one that succeeds with an empty list: the first gives
// "<failed>", the second "".
std::string Answer(ListQuery query)
{
    RyOwned<RyString> list;
    if (!query(list.out())) return "<failed>";
    return Utf8(TextOf(list));
}

// Counts whole lines only. With line feeds put around both text and line, "DejaVu Sans" doesn't
// match inside "DejaVu Sans Mono".
size_t CountLines(const std::string &text, const std::string &line)
{
    size_t count = 0;
    std::string all = "\n" + text + "\n";
    // The search resumes one character on, not past the match, because neighbouring lines share a
    // line feed: in "\nA\nA\n" the matches start at 0 and 2.
    for (size_t at = all.find("\n" + line + "\n"); at != std::string::npos;
         at = all.find("\n" + line + "\n", at + 1))
        count++;
    return count;
}

TEST_F(PlatformFont, TheFontQueriesAnswerFixedListsAndNothingWithoutAUserInterface)
{
    const struct
    {
        const char *name;
        ListQuery query;
        const char *answer;
    } rows[] = {
        {"sizes", RyFontList::GetFontSizes, "0"},
        {"styles", RyFontList::GetFontStyles, "plain\nbold\nitalic\nbold-italic"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Answer(row.query), row.answer);
        // Without a user interface the query still succeeds, with empty text. The flag is global,
        // so it is put back before the next row; the EXPECT between can't leave the loop early.
        RyNoUI = true;
        EXPECT_EQ(Answer(row.query), "");
        RyNoUI = false;
    }
    RyNoUI = true;
    EXPECT_EQ(Answer(RyFontList::GetFontNames), "");
    RyNoUI = false;
}

TEST_F(PlatformFont, FontNamesAreSortedAndAFamilyLoadedAgainStaysTwice)
{
    std::string names = Answer(RyFontList::GetFontNames);
    ASSERT_NE(names, "<failed>");
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names.back(), '\n') << "no line feed after the last family";
    std::string previous;
    // For the last family the search finds no line feed, so the end is clamped to the text's size
    // and the next start lies past it, ending the loop. "A\nB" gives starts 0, 2 and then 4. Equal
    // neighbours pass the order check.
    for (size_t start = 0; start <= names.size();)
    {
        size_t end = std::min(names.find('\n', start), names.size());
        std::string family = names.substr(start, end - start);
        EXPECT_LE(previous, family) << "sorted by code unit";
        previous = family;
        start = end + 1;
    }
    EXPECT_EQ(CountLines(names, "DejaVu Sans"), 1u);

    RyOwned<RyString> path;
    ASSERT_TRUE(
        RyStringCreateWithCString("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path.out()));
    ASSERT_TRUE(RyGFontAddFile(path));
    EXPECT_EQ(CountLines(Answer(RyFontList::GetFontNames), "DejaVu Sans"), 2u)
        << "the loaded file's family joins the system's, sorted in beside it";
    // Removing the file undoes the addition, and the whole list must then equal the one taken at
    // the start.
    ASSERT_TRUE(RyGFontRemoveFile(path));
    EXPECT_EQ(Answer(RyFontList::GetFontNames), names);
}

} // namespace
