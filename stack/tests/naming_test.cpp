// How objects are named: every name and id form for named and unnamed objects in cards,
// groups and stacks, with and without the stack's card-and-background addressing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/strings/strings.h"
#include "objects/engine/predefined_names.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "testing/test_text.h"

namespace
{

// Supplies just a type number and a type word; id, name, owner, flags and rectangle all come from
// RyObject, so the tests exercise the shared code and not that of a real button.
struct Button : RyObject
{
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
};

struct Group : RyObject
{
    uint32_t GetType() const override { return kRyTypeGroup; }
    const char *GetTypeName() const override { return "group"; }
};

// Makes a name, gives it to the object and drops its own reference at once, so the object has to
// hold one itself for later reads. A failed ASSERT_TRUE leaves only this helper; the calling test
// goes on with the object unnamed.
void Name(RyObject &object, const char *name)
{
    RyNameRef made;
    ASSERT_TRUE(RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), made));
    object.SetName(made);
    RyValueRelease(made);
}

// Returns the requested form as UTF-8. A property that GetNameString refuses becomes "(failed)",
// which lets a table row expect a refusal in the same column as a text and keeps it apart from a
// call that succeeds with an empty text.
std::string Form(RyObject &object, uint32_t property)
{
    RyStringRef text;
    if (!object.GetNameString(property, text)) return "(failed)";
    std::string utf8 = Utf8(TextOf(text));
    // The string belongs to the caller once GetNameString succeeds, so it is released here, after
    // its characters have been copied.
    RyValueRelease(text);
    return utf8;
}

// Two chains share one card: in_group, group, card, stack and on_card, card, stack. The objects
// are plain members declared owner first, so destruction runs the other way and an owned object
// goes before its owner.
class NamingTest : public testing::Test
{
  protected:
    RyStack stack;
    RyCard card;
    Group group;
    Button on_card;
    Button in_group;

    void SetUp() override
    {
        card.SetOwner(&stack);
        group.SetOwner(&card);
        on_card.SetOwner(&card);
        in_group.SetOwner(&group);
        // The group and on_card get no name here, which is what makes their forms fall back to
        // ids. The ids differ at each level, so a wrong link in a long form shows up in the text.
        Name(stack, "Home");
        Name(card, "Start");
        card.SetId(1002);
        group.SetId(1003);
        on_card.SetId(1004);
        in_group.SetId(1005);
        Name(in_group, "OK");
    }
};

// Reads each form through Form and compares whole texts. The card shows both sides of the chain
// rule: asked directly it is card "Start", but below the unnamed group it appears as "card id
// 1002".
TEST_F(NamingTest, Forms)
{
    struct Row
    {
        const char *name;
        RyObject *object;
        uint32_t property;
        bool hc_addressing;
        const char *text;
    };
    // An unnamed owner's long name is its long id, and so is the rest of the chain above it.
    const Row rows[] = {
        {"name", &in_group, kRyPropertyName, false, "button \"OK\""},
        {"short name", &in_group, kRyPropertyShortName, false, "OK"},
        {"abbreviated name", &in_group, kRyPropertyAbbreviatedName, false, "button \"OK\""},
        {"long name", &in_group, kRyPropertyLongName, false,
         "button \"OK\" of group id 1003 of card id 1002 of stack \"Home\""},
        {"id", &in_group, kRyPropertyId, false, "1005"},
        {"short id", &in_group, kRyPropertyShortId, false, "1005"},
        {"abbreviated id", &in_group, kRyPropertyAbbreviatedId, false, "button id 1005"},
        {"long id", &in_group, kRyPropertyLongId, false,
         "button id 1005 of group id 1003 of card id 1002 of stack \"Home\""},
        {"unnamed name is the abbreviated id", &on_card, kRyPropertyName, false, "button id 1004"},
        {"unnamed short name", &on_card, kRyPropertyShortName, false, "button id 1004"},
        {"unnamed long name is the long id", &on_card, kRyPropertyLongName, false,
         "button id 1004 of card id 1002 of stack \"Home\""},
        {"extension name", &in_group, kRyPropertyExtensionName, false,
         "button \"OK\" of group id 1003 of card id 1002 of stack \"Home\""},
        {"card button", &on_card, kRyPropertyName, true, "card button id 1004"},
        {"background button", &in_group, kRyPropertyName, true, "bkgnd button \"OK\""},
        {"a group itself keeps its type", &group, kRyPropertyAbbreviatedId, true, "group id 1003"},
        {"stack", &stack, kRyPropertyLongName, false, "stack \"Home\""},
        {"named chain", &card, kRyPropertyLongName, false, "card \"Start\" of stack \"Home\""},
        {"another property", &in_group, 1, false, "(failed)"},
    };
    for (const Row &row : rows)
    {
        // The addressing switch lives on the stack, which the rows share, so each row sets it
        // before asking, even when it wants it off.
        SCOPED_TRACE(row.name);
        stack.SetHyperCardAddressing(row.hc_addressing);
        EXPECT_EQ(Form(*row.object, row.property), row.text);
    }
}

// One object is asked again after each change of id, so digits left over from the previous id
// would show. The list carries (1009 to 1010, 19999 to 20000), steps back (1001 to 1000) and gets
// shorter (20000 to 7).
TEST_F(NamingTest, LongIdsOfIdsTakenInTurnAndOutOfTurn)
{
    // Ids of every length one after another and out of turn, and ids past 2^31, which read as
    // negative numbers; each against printf's "%d".
    const uint32_t ids[] = {
        1,           2,           9,           10,          11,          99,    100,   999,
        1000,        1001,        1000,        1009,        1010,        19999, 20000, 7,
        2147483646u, 2147483647u, 2147483648u, 2147483649u, 4294967295u, 0,     1};
    for (uint32_t id : ids)
    {
        SCOPED_TRACE(id);
        on_card.SetId(id);
        // The longest value, -2147483648, takes 11 characters and a terminator, so 16 are enough.
        char digits[16];
        // The cast gives the signed reading the text must have: 2147483649 becomes -2147483647 and
        // 4294967295 becomes -1.
        std::snprintf(digits, sizeof digits, "%d", int32_t(id));
        EXPECT_EQ(Form(on_card, kRyPropertyLongId),
                  std::string("button id ") + digits + " of card id 1002 of stack \"Home\"");
    }
}

TEST_F(NamingTest, LongFormsOfEveryKindOfText)
{
    // Names that cannot be held as native text, a chain longer than the room a long form is
    // first written in, and ids past 2^31, which read as the "%d" of their 32 bits.
    const std::string long_name(300, 'x');
    struct Row
    {
        const char *name;
        // UTF-16, because the stack's name is created from code units. A character beyond U+FFFF
        // takes two of them, and size() counts both.
        std::u16string stack_name;
        uint32_t button_id;
        bool hc_addressing;
        uint32_t property;
        std::string text;
    };
    // In the last row 0x80000001 is 2147483649, and taking 2^32 from it gives the expected
    // -2147483647.
    const Row rows[] = {
        {"classic long id", u"Home", 1005, true, kRyPropertyLongId,
         "bkgnd button id 1005 of group id 1003 of card id 1002 of stack \"Home\""},
        {"Unicode stack name", u"H\u00F6me \u20AC\U0001F600", 1005, false, kRyPropertyLongId,
         "button id 1005 of group id 1003 of card id 1002 of stack \"H\u00F6me \u20AC\U0001F600\""},
        {"past the first room", std::u16string(long_name.begin(), long_name.end()), 1005, false,
         kRyPropertyLongName,
         "button \"OK\" of group id 1003 of card id 1002 of stack \"" + long_name + "\""},
        {"id past 2^31", u"Home", 0x80000001u, false, kRyPropertyLongId,
         "button id -2147483647 of group id 1003 of card id 1002 of stack \"Home\""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyStringRef text;
        RyNameRef name;
        ASSERT_TRUE(
            RyStringCreateWithChars(row.stack_name.data(), uint32_t(row.stack_name.size()), text));
        ASSERT_TRUE(RyNameCreate(text, name));
        // The stack's name, the button's id and the addressing are all set again for each row, so
        // no row depends on the one before. The two references made here are released once the
        // stack has its name.
        stack.SetName(name);
        RyValueRelease(name);
        RyValueRelease(text);
        in_group.SetId(row.button_id);
        stack.SetHyperCardAddressing(row.hc_addressing);
        EXPECT_EQ(Form(in_group, row.property), row.text);
    }
}

// Follows one substack through three states: unnamed, named, and named below a stack that has a
// file. The file path replaces the owner's name both in the owner's own long id and at the end of
// the substack's long name.
TEST_F(NamingTest, StacksByFileAndSubstacks)
{
    RyStack sub;
    sub.SetOwner(&stack);
    // An unnamed stack has no id form to fall back on as a button has: the call succeeds with an
    // empty text, although this stack has an owner.
    EXPECT_EQ(Form(sub, kRyPropertyLongName), "");
    Name(sub, "Tools");
    EXPECT_EQ(Form(sub, kRyPropertyLongName), "stack \"Tools\" of stack \"Home\"");
    RyStringRef file;
    ASSERT_TRUE(RyStringCreateWithCString("/tmp/home.rev", file));
    stack.SetFileName(file);
    RyValueRelease(file);
    EXPECT_EQ(Form(stack, kRyPropertyLongId), "stack \"/tmp/home.rev\"");
    EXPECT_EQ(Form(sub, kRyPropertyLongName), "stack \"Tools\" of stack \"/tmp/home.rev\"");
    // The extension language is given names, never paths.
    EXPECT_EQ(Form(stack, kRyPropertyExtensionName), "stack \"Home\"");
    // Without an owner the answer is the same empty text.
    RyStack unnamed;
    EXPECT_EQ(Form(unnamed, kRyPropertyLongName), "");
}

// With no owner there is no chain to write, so the long name and the long id give the same text
// and the button's id plays no part.
TEST(Naming, TemplatesHaveNoOwner)
{
    Button button;
    EXPECT_EQ(Form(button, kRyPropertyLongName), "the templateButton");
    EXPECT_EQ(Form(button, kRyPropertyLongId), "the templateButton");
}

// IsVisible(false) looks at the object's own flag, while IsVisible(true) also asks its owners.
// Hiding the group therefore hides in_group only in the second sense, and on_card, whose chain
// skips the group, stays visible.
TEST_F(NamingTest, EffectiveVisibilityThroughAGroup)
{
    group.SetFlags(kRyObjectFlagsDefault & ~uint32_t(kRyObjectFlagVisible));
    EXPECT_TRUE(in_group.IsVisible(false));
    EXPECT_FALSE(in_group.IsVisible(true));
    EXPECT_TRUE(on_card.IsVisible(true));
}

TEST(Align, EveryAnchor)
{
    // The anchor spans x 100 to 150 and y 200 to 240. For the object of 20 by 10, row 3 gives x =
    // 100 + (50 - 20) / 2 = 115 and row 8 gives y = 200 + (40 - 10) / 2 = 215. A 0 or an 11 leaves
    // that axis where it was.
    const RyRectangle anchor = {100, 200, 50, 40};
    struct Row
    {
        uint32_t horizontal, vertical;
        int16_t x, y;
    };
    // The moved object is 20 wide and 10 high, from (1, 2).
    const Row rows[] = {
        {1, 0, 80, 2},  {2, 0, 100, 2},  {3, 0, 115, 2}, {4, 0, 130, 2},
        {5, 0, 150, 2}, {0, 6, 1, 190},  {0, 7, 1, 200}, {0, 8, 1, 215},
        {0, 9, 1, 230}, {0, 10, 1, 240}, {11, 11, 1, 2}, {3, 8, 115, 215},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.horizontal << "," << row.vertical);
        // Align moves the object, so each row starts from a new one at (1, 2).
        Button button;
        button.SetRect({1, 2, 20, 10});
        button.Align(anchor, row.horizontal, row.vertical);
        EXPECT_EQ(button.GetRect().x, row.x);
        EXPECT_EQ(button.GetRect().y, row.y);
        EXPECT_EQ(button.GetRect().width, 20);
    }
}

TEST(StackIds, TheFirstObjectGets1002)
{
    RyStack stack;
    EXPECT_EQ(stack.NextObjectId(), 1002u);
    EXPECT_EQ(stack.NextObjectId(), 1003u);
}

} // namespace

namespace
{

// Adds the predefined names to the naming fixture, since the font test passes kRyEmptyName. They
// are set up after the base objects and finalized after each test.
class FontTest : public NamingTest
{
  protected:
    void SetUp() override
    {
        NamingTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override { RyPredefinedNamesFinalize(); }
    // Packs the three attributes into one text, "name size style", and passes the mask of
    // attributes found on the object or its owners through r_found.
    std::string Effective(RyObject &object, uint32_t &r_found)
    {
        RyNameRef name = nullptr;
        uint16_t size = 0, style = 0;
        r_found = object.GetEffectiveFontAttrs(name, size, style);
        return Utf8(TextOf(RyNameGetString(name))) + " " + std::to_string(size) + " " +
               std::to_string(style);
    }
};

TEST_F(FontTest, OwnAttributesOverTheOwnersOverTheDefault)
{
    uint32_t found = 0;
    EXPECT_EQ(Effective(in_group, found), "Helvetica 14 0");
    // Values that come from the default are not counted as found.
    EXPECT_EQ(found, 0u);
    RyNameRef courier;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Courier", 7, courier));
    // In the mask 1 selects the name, 2 the style and 4 the size; arguments whose bit is missing
    // are placeholders.
    card.SetFontAttributes(1 | 4, courier, 12, 0);
    group.SetFontAttributes(4, nullptr, 9, 0);
    in_group.SetFontAttributes(2, nullptr, 0, 1);
    // Each attribute is looked up separately: style 1 from the button, size 9 from the group ahead
    // of the card's 12, and Courier from the card. All three were found, so the mask is 1 + 2 + 4
    // = 7.
    EXPECT_EQ(Effective(in_group, found), "Courier 9 1");
    EXPECT_EQ(found, 7u);
    EXPECT_EQ(Effective(on_card, found), "Courier 12 0");
    EXPECT_EQ(found, 5u);
    // An empty name or a zero value clears that attribute; mask 0 clears them all.
    card.SetFontAttributes(1, kRyEmptyName, 0, 0);
    // The card held name and size, 1 + 4 = 5; clearing the name leaves 4.
    EXPECT_EQ(card.GetFontFlags(), 4u);
    card.SetFontAttributes(0, nullptr, 0, 0);
    EXPECT_EQ(Effective(on_card, found), "Helvetica 14 0");
    RyValueRelease(courier);
}

} // namespace
