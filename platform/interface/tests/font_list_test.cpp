// The font list keeps one platform font per request, made and destroyed by the platform's hooks,
// and answers the font queries through them; without a platform it hands out no font.
#include <gtest/gtest.h>

#include <string>

#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "platform/interface/font_list.h"
#include "testing/test_text.h"

namespace
{

// The fake hooks count here what they make and destroy. SetUp sets both back to zero, so a test
// can compare exact numbers whichever test ran before it.
int s_created = 0;
int s_destroyed = 0;

bool Answer(const char *text, RyStringRef &r_list)
{
    return RyStringCreateWithCString(text, r_list);
}

// The hooks are lambdas without captures, which convert to plain function pointers, so what they
// record has to live in the file's counters.
const RyPlatformFontHooks kFakePlatform = {
    [](RyNameRef, uint16_t size, uint16_t, uint8_t printer, RyPlatformFont &r_font)
    {
        s_created++;
        r_font = {};
        r_font.size = size;
        r_font.printer = printer;
        // Each font carries its own creation number here, 1 for the first and 2 for the next, so
        // two fonts of the same size still differ in content.
        r_font.ascent = float(s_created);
        return true;
    },
    [](RyPlatformFont &) { s_destroyed++; },
    [](RyStringRef &r_list) { return Answer("Fake Sans", r_list); },
    [](RyStringRef &r_list) { return Answer("0", r_list); },
    [](RyStringRef &r_list) { return Answer("plain", r_list); },
};

class FontList : public testing::Test
{
  protected:
    void SetUp() override { s_created = s_destroyed = 0; }
    // The layer is global. Left installed, it would give the test that expects no platform a
    // working one.
    void TearDown() override { RyPlatformFontLayer = {}; }

    static RyOwned<RyName> Name(const char *text)
    {
        RyOwned<RyName> name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(
            text, uint32_t(std::char_traits<char>::length(text)), name.out()));
        return name;
    }
};

TEST_F(FontList, WithoutAPlatformNoFontIsMadeAndTheQueriesAnswerNothing)
{
    RyFontList list;
    uint16_t size = 12;
    EXPECT_EQ(list.Lookup(Name("Arial"), &size, 0, 0), nullptr);
    EXPECT_EQ(list.GetCount(), 0u);
    // The three queries share one signature and need no list object, so one loop covers them. Each
    // has to succeed with an empty text, not fail.
    bool (*queries[])(RyStringRef &) = {RyFontList::GetFontNames, RyFontList::GetFontSizes,
                                        RyFontList::GetFontStyles};
    for (auto query : queries)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(query(text.out()));
        EXPECT_EQ(Utf8(text.get()), "");
    }
}

TEST_F(FontList, ThePlatformMakesOneFontPerRequestAndDestroysThemAll)
{
    RyPlatformFontLayer = kFakePlatform;
    RyFontList list;
    // Lookup takes the size by address, so the rows below point at these variables. A size of 0
    // asks for any size.
    uint16_t twelve = 12, ten = 10, any = 0;
    RyPlatformFont *first = list.Lookup(Name("Arial"), &twelve, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size, 12);
    struct Row
    {
        const char *name;
        const char *font;
        uint16_t *size;
        uint16_t style;
        uint8_t printer;
        bool same;
    };
    // The third row gets the 12 point font of style 0 although it asks for style 0x100, because
    // its size is 0. Each of the last three differs from the first request in one respect and so
    // needs a font of its own.
    const Row rows[] = {
        {"the same request", "Arial", &twelve, 0, 0, true},
        {"the name in another case", "ARIAL", &twelve, 0, 0, true},
        {"any size", "arial", &any, 0x100, 0, true},
        {"another size", "Arial", &ten, 0, 0, false},
        {"another style", "Arial", &twelve, 0x100, 0, false},
        {"for the printer", "Arial", &twelve, 0, 1, false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(list.Lookup(Name(row.font), row.size, row.style, row.printer) == first, row.same)
            << row.name;
    // One font from the first lookup and three from the rows that differ make 4.
    EXPECT_EQ(s_created, 4);
    EXPECT_EQ(list.GetCount(), 4u);
    RyNameRef name = nullptr;
    uint16_t size = 0, style = 0;
    // Starts at a value no request used, so reading 0 afterwards shows that DescribeFont wrote it.
    uint8_t printer = 9;
    ASSERT_TRUE(list.DescribeFont(name, size, style, printer, first));
    // The font keeps the spelling it was first requested with, though "ARIAL" and "arial" found it
    // later.
    EXPECT_EQ(Utf8(RyNameGetString(name)), "Arial");
    EXPECT_EQ(size, 12);
    EXPECT_EQ(printer, 0);
    list.Clear();
    EXPECT_EQ(s_destroyed, 4);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(FontList, TheQueriesAreThePlatformsAnswers)
{
    RyPlatformFontLayer = kFakePlatform;
    struct Row
    {
        bool (*query)(RyStringRef &);
        const char *answer;
    };
    const Row rows[] = {
        {RyFontList::GetFontNames, "Fake Sans"},
        {RyFontList::GetFontSizes, "0"},
        {RyFontList::GetFontStyles, "plain"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(row.query(text.out()));
        EXPECT_EQ(Utf8(text.get()), row.answer);
    }
}

} // namespace
