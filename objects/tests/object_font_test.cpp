// The fonts objects hold while open, over the real font machinery (DejaVu through fontconfig):
// inherited from the owners, shared between objects that ask for the same font, let go on the
// last close, and measuring as the graphics library measures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/strings/strings.h"
#include "graphics/library.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "objects/properties/enum_tables.h"
#include "platform/interface/native_theme.h"
#include "stack/window/engine_view.h"
#include "testing/test_text.h"

namespace
{

// Both values are written as plain numbers here: 2 is the theme value whose table entry has the
// tag "legacy", and 54 is what an image answers from GetType.
enum : uint32_t
{
    kThemeLegacy = 2,
    kTypeImage = 54,
};

// The caller owns the returned reference and has to give it back with RyValueRelease. A failed
// creation is recorded by EXPECT_TRUE, which unlike ASSERT_TRUE may stand in a function that
// returns a value, and the result is then whatever the call left in name, null at the start.
RyNameRef Key(const char *text)
{
    RyNameRef name = nullptr;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name));
    return name;
}

// The owner wrapper releases the string, so a call such as MeasureText(Text("Hello")) needs no
// clean-up: the temporary lives until the whole expression has been evaluated.
RyOwned<RyString> Text(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

// Puts a font into one comparable line of name, size and style. The style here is the font's own
// flag number, not the text style an object is given: text style 0x57 shows up as 1 and 0x155 as
// 2. A null font gives "(none)", so a missing font fails as a readable mismatch and not as a
// crash.
std::string Describe(RyFont *font)
{
    if (font == nullptr) return "(none)";
    return Utf8(RyNameGetString(RyFontGetName(font))) + " " + std::to_string(RyFontGetSize(font)) +
           " " + std::to_string(RyFontGetStyle(font));
}

struct Stack : RyObject
{
    // A test changes this between two opens, so the value that counts for an object is the one
    // standing when its font is resolved.
    bool printer = false;
    uint32_t GetType() const override { return 41; }
    RyObject *GetStack() override { return this; }
    bool UsesPrinterFonts() const override { return printer; }
};

struct Image : RyObject
{
    uint32_t GetType() const override { return kTypeImage; }
};

// A look that gives every theme class DejaVu Serif 12 italic.
struct SerifTheme : RyNativeTheme
{
    // The theme owns this name for its whole life. GetFont hands out the bare pointer without an
    // extra reference, so a caller must not release it, and the theme has to outlive its use.
    RyNameRef serif = Key("DejaVu Serif");
    ~SerifTheme() override { RyValueRelease(serif); }
    // The first argument, the theme class, is ignored, and the true result tells the caller that
    // the three outputs are filled.
    bool GetFont(uint32_t, RyNameRef &r_name, uint16_t &r_size, uint16_t &r_style) override
    {
        r_name = serif;
        r_size = 12;
        r_style = 0x155;
        return true;
    }
};

// Builds the owner chain stack, card, then the two siblings first and second. The card alone
// carries font attributes, so whatever the siblings draw with by default has been found through
// their owner.
class ObjectFont : public testing::Test
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        // The baseline is taken before any object opens. Tests compare against it and not against
        // zero, so records that were already cached do not disturb the counts.
        m_cached = RyFontCacheCount();
        card.SetOwner(&stack);
        first.SetOwner(&card);
        second.SetOwner(&card);
        RyNameRef sans = Key("DejaVu Sans");
        // The flags name which arguments count. Style is not among them, so the final 0 is not a
        // style setting and the card leaves its style unset.
        card.SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, sans, 16, 0);
        RyValueRelease(sans);
    }
    void TearDown() override
    {
        // Children are closed before their owners, and each object is closed until its count is
        // zero because opens nest. The cast gives the list a single element type, without which
        // the braces would not compile. Closing has to happen here, since the members are
        // destroyed after TearDown and the record count is checked below.
        for (RyObject *object : {&first, &second, &card, static_cast<RyObject *>(&stack)})
            while (object->GetOpenCount() != 0)
                (void)object->Close();
        EXPECT_EQ(RyFontCacheCount(), m_cached) << "every record was let go";
        delete RyDispatcher;
        RyPredefinedNamesFinalize();
    }

    // Members are destroyed in reverse order of declaration, so the children go before the card
    // and the card before the stack that owns it.
    Stack stack;
    RyObject card;
    RyObject first;
    RyObject second;
    uint32_t m_cached = 0;
};

TEST_F(ObjectFont, AnOpenObjectTakesTheFontItsOwnersSet)
{
    EXPECT_EQ(first.GetOpenFont(), nullptr);
    (void)first.Open();
    EXPECT_EQ(Describe(first.GetOpenFont()), "DejaVu Sans 16 0") << "no style set reads plain";
    EXPECT_EQ(card.GetOpenFont(), nullptr) << "a closed owner holds no font for its child";
    EXPECT_EQ(Describe(stack.GetOpenFont()), "(none)");
}

// The record count follows the holders and not the opens: two open siblings add one record, and it
// stays until both are closed.
TEST_F(ObjectFont, ObjectsAskingForOneFontShareItsRecord)
{
    (void)first.Open();
    (void)second.Open();
    ASSERT_NE(first.GetOpenFont(), nullptr);
    EXPECT_EQ(first.GetOpenFont(), second.GetOpenFont());
    EXPECT_EQ(RyFontCacheCount(), m_cached + 1);

    // A second open keeps the font; the record goes with the last close of the last holder.
    (void)first.Open();
    (void)first.Close();
    // The object was opened twice and closed once, so its open count is still 1.
    EXPECT_NE(first.GetOpenFont(), nullptr);
    (void)first.Close();
    EXPECT_EQ(first.GetOpenFont(), nullptr);
    EXPECT_EQ(RyFontCacheCount(), m_cached + 1) << "the second still holds it";
    (void)second.Close();
    EXPECT_EQ(RyFontCacheCount(), m_cached);
}

TEST_F(ObjectFont, OwnAttributesMakeARecordOfTheirOwn)
{
    // Only the style is set on the object; name and size still come from the card. The result is
    // DejaVu Sans 16 with style 1, which differs from the sibling's request and so cannot share
    // its record.
    second.SetFontAttributes(kRyObjectFontStyle, nullptr, 0, 0x57);
    (void)first.Open();
    (void)second.Open();
    EXPECT_EQ(Describe(second.GetOpenFont()), "DejaVu Sans 16 1") << "bold";
    EXPECT_NE(first.GetOpenFont(), second.GetOpenFont());
    EXPECT_EQ(RyFontCacheCount(), m_cached + 2);
}

// The opens run from the stack inwards, because a child can only adopt a record its owner already
// holds. The two pointers are compared, not the descriptions, since the child must have the very
// same record.
TEST_F(ObjectFont, UnderTheLegacyThemeAChildDrawsWithItsOwnersRecord)
{
    stack.SetTheme(kThemeLegacy);
    (void)stack.Open();
    (void)card.Open();
    (void)first.Open();
    ASSERT_NE(card.GetOpenFont(), nullptr);
    EXPECT_EQ(first.GetOpenFont(), card.GetOpenFont());
    EXPECT_TRUE(first.UsesOwnerFont());

    // Adopting keeps the owner's record; a changed owner font is taken over.
    EXPECT_FALSE(first.ResolveFontOrAdopt(card.GetOpenFont(), false));
    // The same font is passed as in the call before, which answered false as nothing changed. With
    // the second argument true the answer is true even so.
    EXPECT_TRUE(first.ResolveFontOrAdopt(card.GetOpenFont(), true));
    RyFont *other = nullptr;
    // A record unlike the card's, at size 9, stands in for an owner whose font has changed. The
    // reference belongs to this test and is released below, after the object has taken the font
    // over.
    ASSERT_TRUE(RyFontCreate(kRyHelveticaName, 0, 9, other));
    EXPECT_TRUE(first.ResolveFontOrAdopt(other, false));
    EXPECT_EQ(first.GetOpenFont(), other);
    RyFontRelease(other);
    // Recomputed without a font given: back to the owner's.
    EXPECT_TRUE(first.ResolveFontOrAdopt(nullptr, false));
    EXPECT_EQ(first.GetOpenFont(), card.GetOpenFont());
}

// The look a theme value names decides both the font an object draws with and the state the
// theme draws it in; the two readings of one value must agree.
TEST_F(ObjectFont, EachThemeNameMeansOneLookForFontsAndThemeStates)
{
    // The loop runs over the theme table itself, so an entry added there is checked without
    // touching this test.
    for (size_t i = 0; i < kRyThemeEnum.count; i++)
    {
        const RyEnumElement &theme = kRyThemeEnum.elements[i];
        // Zero stands for no theme set. It would read back as 1, not 0, and so is checked on its
        // own after the loop.
        if (theme.value == 0) continue;
        SCOPED_TRACE(theme.tag);
        stack.SetTheme(theme.value);
        bool legacy = std::string(theme.tag) == "legacy";
        EXPECT_EQ(first.UsesOwnerFont(), legacy);
        // The top bit of the theme state marks the legacy look and has to be set for exactly the
        // theme that makes a child use its owner's font.
        EXPECT_EQ((first.GetThemeState() & 0x80000000) != 0, legacy);
        EXPECT_EQ(first.GetEffectiveTheme(), theme.value);
    }
    stack.SetTheme(0);
    EXPECT_EQ(first.GetEffectiveTheme(), 1u) << "without a theme anywhere, the native look";
    EXPECT_FALSE(first.UsesOwnerFont());
}

// The flag is part of what makes a record: both siblings ask for the same name, size and style,
// yet get different fonts because the flag changed between their opens. The font already open is
// kept as it was.
TEST_F(ObjectFont, ThePrinterFlagPassesFromTheStackToItsObjects)
{
    stack.printer = true;
    (void)first.Open();
    EXPECT_TRUE(RyFontIsPrinterFont(first.GetOpenFont()));
    stack.printer = false;
    (void)second.Open();
    EXPECT_FALSE(RyFontIsPrinterFont(second.GetOpenFont()));
    EXPECT_NE(first.GetOpenFont(), second.GetOpenFont());
}

TEST_F(ObjectFont, TheDefaultNameIsTheThemesFontElseTheEnginesFace)
{
    RyNameRef entry = Key("(Default)");
    // Only the name is overridden, so without a theme the size 16 still comes from the card. With
    // the theme below, its size 12 and italic style replace the inherited ones too.
    first.SetFontAttributes(kRyObjectFontName, entry, 0, 0);
    RyValueRelease(entry);
    (void)first.Open();
    EXPECT_EQ(Describe(first.GetOpenFont()), "Helvetica 16 0");
    (void)first.Close();

    SerifTheme theme;
    // The object was closed before this and is opened again after it, so that its font is resolved
    // anew under the theme.
    RyNativeThemeSet(&theme);
    (void)first.Open();
    EXPECT_EQ(Describe(first.GetOpenFont()), "DejaVu Serif 12 2") << "italic";
    (void)first.Close();
    // The theme is a local object, so it must be taken out of use before the scope ends and
    // destroys it.
    RyNativeThemeSet(nullptr);
}

TEST_F(ObjectFont, AnImageHasNoFont)
{
    // The owner does have font attributes, so the null font comes from the object's type and not
    // from a lack of settings. TearDown does not know this local object, which is why the test
    // closes it itself.
    Image image;
    image.SetOwner(&card);
    (void)image.Open();
    EXPECT_EQ(image.GetOpenFont(), nullptr);
    EXPECT_EQ(image.MeasureText(Text("Hello")).width, 0u);
    (void)image.Close();
}

// DejaVu Sans has 2048 units an em, an ascent of 1901 and a descent of 483 (its hhea table):
// at 16 pixels 14.85 and 3.77. hb-shape gives "Hello world" 11481 units (89.70 pixels) in the
// book face and 13104 (102.38) in the bold one.
TEST_F(ObjectFont, MeasuringAnswersTheRoundedDownBox)
{
    struct Row
    {
        const char *name;
        const char *text;
        uint16_t style;
        RyRectangle box;
    };
    // Ascent and descent are rounded down separately: 14.85 gives a top of -14, and 14 + 3 gives
    // the height 17, where rounding the sum 18.62 would give 18. Widths drop their fraction as
    // well, 89.70 to 89 and 102.38 to 102. Empty text has no width but keeps the full height.
    const Row rows[] = {
        {"book", "Hello world", 0, {0, -14, 89, 17}},
        {"bold", "Hello world", 0x57, {0, -14, 102, 17}},
        {"empty", "", 0, {0, -14, 0, 17}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        first.SetFontAttributes(kRyObjectFontStyle, nullptr, 0, row.style);
        // Closed, the object resolves a font for the call and lets it go again.
        RyRectangle box = first.MeasureText(Text(row.text));
        EXPECT_EQ(RyFontCacheCount(), m_cached);
        EXPECT_EQ(box.x, row.box.x);
        EXPECT_EQ(box.y, row.box.y);
        EXPECT_EQ(box.width, row.box.width);
        EXPECT_EQ(box.height, row.box.height);
        (void)first.Open();
        EXPECT_EQ(first.MeasureText(Text(row.text)).width, row.box.width) << "open";
        (void)first.Close();
    }
}

// The way back is not an exact inverse. Flags know bold or not, so demibold 0x56 becomes the bold
// flag and returns as 0x57, just as the half steps of width return as the full ones. The back
// column holds what survives the round trip.
TEST(FontCache, TextStylesAndFontFlagsConvert)
{
    struct Row
    {
        const char *name;
        uint16_t style;
        uint32_t flags;
        uint16_t back;
    };
    const Row rows[] = {
        {"plain", 0x55, 0, 0x55},
        {"bold", 0x57, kRyFontFlagBold, 0x57},
        {"demibold reads as bold", 0x56, kRyFontFlagBold, 0x57},
        {"semicondensed reads as condensed", 0x45, kRyFontFlagCondensed, 0x35},
        {"semiexpanded reads as expanded", 0x65, kRyFontFlagExpanded, 0x75},
        {"italic", 0x155, kRyFontFlagItalic, 0x155},
        {"oblique", 0x255, kRyFontFlagOblique, 0x255},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RyTextStyleToFontFlags(row.style), row.flags);
        EXPECT_EQ(RyFontFlagsToTextStyle(row.flags), row.back);
    }
    EXPECT_EQ(RyFontFlagsToTextStyle(kRyFontFlagExpanded | kRyFontFlagCondensed), 0x35)
        << "condensed wins";
}

// The shared fixture is not used here, so the test sets up the library and a dispatcher itself.
// Both fonts and names are released before the dispatcher pointer is cleared and the library is
// shut down.
TEST(FontCache, AMonospacedFaceKnowsItsAdvance)
{
    ASSERT_TRUE(RyGInitialize());
    RyDispatch root;
    RyDispatcher = &root;
    RyNameRef mono = Key("DejaVu Sans Mono");
    RyNameRef sans = Key("DejaVu Sans");
    RyFont *fixed = nullptr, *proportional = nullptr;
    ASSERT_TRUE(RyFontCreate(mono, 0, 16, fixed));
    ASSERT_TRUE(RyFontCreate(sans, 0, 16, proportional));
    // DejaVu Sans Mono advances 1233 units of 2048 an em: 9.63 pixels at 16.
    EXPECT_EQ(RyFontGetFixedAdvance(fixed), 10);
    // Zero means that the face has no single advance. The fixed face above answers 10 for 9.63, so
    // this value is not rounded down as measured boxes are.
    EXPECT_EQ(RyFontGetFixedAdvance(proportional), 0);
    RyFontRelease(fixed);
    RyFontRelease(proportional);
    RyValueRelease(mono);
    RyValueRelease(sans);
    RyDispatcher = nullptr;
    RyGFinalize();
}

// The open menu and the object it belongs to are held in two global handles, and the object's menu
// mode state ties them to its close. Closing the button therefore has to close the menu, drop the
// state bit and empty both handles.
TEST(ObjectMenu, ClosingTheObjectClosesItsMenu)
{
    RyObject owner;
    RyObject button;
    button.SetOwner(&owner);
    RyObject menu;
    (void)button.Open();
    (void)menu.Open();
    RyObjectHandle::AssignFromObject(RyMenuStack, &menu);
    RyObjectHandle::AssignFromObject(RyMenuOwner, &button);
    button.SetState(true, kRyObjectStateMenuMode);
    // While its menu is up the button refuses deletion; the same question is answered with true
    // once the close has ended menu mode.
    EXPECT_FALSE(button.CanDelete());

    (void)button.Close();
    EXPECT_EQ(button.GetState() & kRyObjectStateMenuMode, 0u);
    EXPECT_EQ(menu.GetOpenCount(), 0u);
    EXPECT_EQ(RyObjectHandle::Get(RyMenuStack), nullptr);
    EXPECT_EQ(RyObjectHandle::Get(RyMenuOwner), nullptr);
    EXPECT_TRUE(button.CanDelete());
}

} // namespace
