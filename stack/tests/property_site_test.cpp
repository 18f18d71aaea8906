// The place of a script's set or get statement keeps the row and the converted constant
// between runs: whatever it keeps, each run must give what the object's own general path gives.
#include <string>

#include "foundation/strings/mutable_strings.h"
#include "objects/properties/property_site.h"
#include "stack/group/group.h"
#include "stack/tests/property_test_support.h"

namespace
{

class PropertySiteTest : public PropertyFixture
{
  protected:
    // The value as a literal holds it, handed over as the literal gives it.
    static RyExecValue Literal(RyStringRef text)
    {
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueRetain(RyValueOf(text));
        value.type = kRyExecValueTypeValueRef;
        return value;
    }
    // A write through the site and a read through another, as "(failed)" and the errors.
    std::string WriteAndRead(RyPropertySite &setter, RyPropertySite &getter, RyObject &object,
                             RyStringRef text)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = Literal(text);
        bool stored = setter.Set(context, object, 0, value);
        RyExecValueRelease(value);
        std::string outcome = stored ? "" : "(failed)" + Errors();
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue read = RyExecValueEmpty();
        if (!getter.Get(context, object, 0, read)) return outcome + "|(failed)" + Errors();
        RyExecValue shown = RyExecValueEmpty();
        context.ConvertExecValue(read.type, read, kRyExecValueTypeStringRef, shown);
        std::string result = outcome + "|" + Text(RyValueAs<RyString>(shown.value));
        RyExecValueRelease(shown);
        return result;
    }
    // A read through the site alone.
    std::string ReadThrough(RyPropertySite &getter, RyObject &object)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue read = RyExecValueEmpty();
        if (!getter.Get(context, object, 0, read)) return "(failed)" + Errors();
        RyExecValue shown = RyExecValueEmpty();
        context.ConvertExecValue(read.type, read, kRyExecValueTypeStringRef, shown);
        std::string result = Text(RyValueAs<RyString>(shown.value));
        RyExecValueRelease(shown);
        return result;
    }
    // The same write and read through the object's own path.
    std::string General(RyObject &object, uint32_t property, const char *text)
    {
        bool stored = Write(object, property, text);
        std::string outcome = stored ? "" : "(failed)" + Errors();
        std::string read = Read(object, property);
        return outcome + "|" + read + (read == "(failed)" ? Errors() : "");
    }
};

TEST_F(PropertySiteTest, EachRunGivesWhatTheObjectsOwnPathGives)
{
    struct Row
    {
        const char *name;
        uint32_t property;
        const char *text;
    };
    const Row rows[] = {
        {"unsigned 16-bit", 275, "3"},
        {"unsigned 16-bit rounds", 275, "2.5"},
        {"unsigned 16-bit negative", 275, "-4"},
        {"unsigned 16-bit too large", 275, "70000"},
        {"unsigned 16-bit not a number", 275, "abc"},
        {"signed 16-bit", 267, "-5"},
        {"signed 16-bit too large", 267, "40000"},
        {"blend level clamps", 520, "150"},
        {"flag word", 227, "FALSE"},
        {"flag not a word", 227, "maybe"},
        {"geometry", 258, "10"},
        {"top", 269, "-7"},
        {"height keeps the centre", 257, "11"},
        {"width at least 1", 274, "0"},
        {"shadow offset", 267, "4"},
        {"blend level", 520, "30"},
        {"opaque", 263, "false"},
        {"three-D", 268, "false"},
        {"flag read by the site, written by its own setter", 461, "false"},
        {"flag read inverted", 262, "false"},
        {"flag read as it stands", 261, "true"},
        {"flag given a number", 227, "1"},
        {"colour name", 239, "red"},
        {"colour pixel", 239, "255,128,0"},
        {"colour unknown", 239, "nonsense"},
        {"colour removed", 239, ""},
        {"row of the control class", 492, "7"},
        {"no such row", 9999, "1"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TestControl *general = Add();
        TestControl *through_site = Add();
        std::string expected = General(*general, row.property, row.text);
        RyOwned<RyString> text = MakeString(row.text);
        RyPropertySite setter(row.property, false), getter(row.property, false);
        // The second run goes through what the first one kept.
        EXPECT_EQ(WriteAndRead(setter, getter, *through_site, text), expected);
        EXPECT_EQ(WriteAndRead(setter, getter, *through_site, text), expected);
        TestControl *again = Add();
        EXPECT_EQ(WriteAndRead(setter, getter, *again, text), expected);
    }
}

TEST_F(PropertySiteTest, ColourReadsFollowEachObjectsOwnColour)
{
    // One read place over objects whose colours differ: the text kept from the last colour it
    // formatted must never stand for another colour, a name or no colour.
    const char *texts[] = {"255,128,0", "255,128,0", "0,0,255", "red", "", "0,0,255", "1,2,3"};
    RyPropertySite plain(239, false), effective(239, true);
    for (const char *text : texts)
    {
        SCOPED_TRACE(text);
        TestControl *control = Add();
        ASSERT_TRUE(Write(*control, 239, text));
        EXPECT_EQ(ReadThrough(plain, *control), Read(*control, 239));
        EXPECT_EQ(ReadThrough(effective, *control), Read(*control, 239, true));
    }
    // A colour given as a number has no name: it reads as the colour formatted.
    TestControl *control = Add();
    ASSERT_TRUE(Write(*control, 231, "255"));
    EXPECT_EQ(ReadThrough(plain, *control), "0,0,255");
}

TEST_F(PropertySiteTest, ColourRowsReadWhatTheGeneralPathReads)
{
    // The site reads the object's own colour straight from it: the name it was given by, the
    // numbers formatted, empty when unset, and for an effective read of an unset colour what
    // the owners or the theme give.
    struct Row
    {
        const char *name;
        uint32_t property; // set first, 0 for nothing
        const char *text;
        bool on_card;
        uint32_t read;
    };
    const Row rows[] = {
        {"named colour", 239, "red", false, 239},
        {"colour as numbers", 240, "10,20,30", false, 240},
        {"colour set by pixel number", 231, "255", false, 239},
        {"unset colour", 0, nullptr, false, 241},
        {"colour removed", 242, "", false, 242},
        {"last colour number", 246, "green", false, 246},
        {"row named otherwise", 289, "blue", false, 289},
        {"row named otherwise reads the same colour", 239, "yellow", false, 289},
        {"colour of the card", 240, "cyan", true, 240},
        {"pattern in the colour's place", 248, "1", false, 239},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyPropertySite plain(row.read, false), effective(row.read, true);
        // Two controls in turn, so that the second read goes through what the first kept.
        for (int i = 0; i < 2; i++)
        {
            TestControl *control = Add();
            if (row.property != 0)
                (void)Write(row.on_card ? static_cast<RyObject &>(*card) : *control, row.property,
                            row.text);
            EXPECT_EQ(ReadThrough(plain, *control), Read(*control, row.read));
            EXPECT_EQ(ReadThrough(effective, *control), Read(*control, row.read, true));
        }
        if (row.on_card)
        {
            ASSERT_TRUE(Write(*card, row.property, ""));
        }
    }
}

TEST_F(PropertySiteTest, ColourWritesLeaveWhatTheGeneralPathLeaves)
{
    // A colour the site stores replaces the pattern of its number and redraws, as the row's
    // own setter does; text that names no colour fails the same way.
    struct Row
    {
        const char *name;
        uint32_t property;
        const char *text;
        uint32_t pattern;
    };
    const Row rows[] = {
        {"named colour", 239, "red", 248},         {"colour as numbers", 241, "1,2,3", 250},
        {"last colour number", 246, "green", 255}, {"row named otherwise", 278, "blue", 249},
        {"colour removed", 240, "", 249},          {"no colour", 239, "nonsense", 248},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyString> text = MakeString(row.text);
        RyPropertySite setter(row.property, false), getter(row.property, false);
        for (int i = 0; i < 2; i++)
        {
            TestControl *general = Add();
            TestControl *through_site = Add();
            for (TestControl *control : {general, through_site})
            {
                ASSERT_TRUE(Write(*control, row.property, "white"));
                (void)Write(*control, row.pattern, "1");
            }
            std::string expected = General(*general, row.property, row.text);
            EXPECT_EQ(WriteAndRead(setter, getter, *through_site, text), expected);
            EXPECT_EQ(Read(*through_site, row.pattern), Read(*general, row.pattern));
            EXPECT_EQ(Read(*through_site, row.property, true), Read(*general, row.property, true));
        }
    }
}

TEST_F(PropertySiteTest, KeptConstantFollowsConvertOctals)
{
    // Each text is kept under one setting and applied again under the other. A text with a
    // leading zero goes from octals to decimal only: the text's own cached number is decimal
    // once read so.
    struct Row
    {
        const char *name;
        const char *text;
        const char *with_octals;
        const char *without;
        bool both_ways;
    };
    const Row rows[] = {
        {"a leading zero", "010", "|8", "|10", false},
        {"no digit run starts with 0", "10", "|10", "|10", true},
        {"a zero after the point", "7.05", "|7", "|7", true},
    };
    for (const Row &row : rows)
        for (bool octals_first : {true, false})
        {
            if (!octals_first && !row.both_ways) continue;
            SCOPED_TRACE(std::string(row.name) + (octals_first ? ", octals first" : ""));
            TestControl *control = Add();
            RyOwned<RyString> text = MakeString(row.text);
            RyPropertySite setter(275, false), getter(275, false);
            for (bool octals : {octals_first, octals_first, !octals_first, !octals_first,
                                row.both_ways ? octals_first : !octals_first})
            {
                context.SetFlag(kRyExecFlagConvertOctals, octals);
                EXPECT_EQ(WriteAndRead(setter, getter, *control, text),
                          octals ? row.with_octals : row.without);
            }
        }
    context.SetFlag(kRyExecFlagConvertOctals, false);
}

TEST_F(PropertySiteTest, ObjectsOfAnotherClassLookTheirRowUpAgain)
{
    // A group's table answers the same property with rows of its own; the site must not use
    // the control's row for it.
    TestControl *control = Add();
    RyGroup *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    card->AttachControl(group, nullptr);
    RyOwned<RyString> text = MakeString("3");
    RyPropertySite setter(275, false), getter(275, false);
    std::string on_group = General(*group, 275, "3");
    EXPECT_EQ(WriteAndRead(setter, getter, *control, text), "|3");
    EXPECT_EQ(WriteAndRead(setter, getter, *group, text), on_group);
    EXPECT_EQ(WriteAndRead(setter, getter, *control, text), "|3");
}

TEST_F(PropertySiteTest, ValuesThatCanChangeAreConvertedEachTime)
{
    // The same held text, changed in place between two runs: its address says nothing.
    TestControl *control = Add();
    RyPropertySite setter(275, false), getter(275, false);
    RyOwned<RyString> four = MakeString("4");
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringMutableCopy(four, text.out()));
    EXPECT_EQ(WriteAndRead(setter, getter, *control, text), "|4");
    RyOwned<RyString> two = MakeString("2");
    ASSERT_TRUE(RyStringAppend(text, two));
    TestControl *general = Add();
    context.SetStatus(kRyExecStatusNormal);
    RyExecValue value = Literal(text);
    EXPECT_TRUE(general->SetProperty(context, 0, 275, nullptr, false, value));
    RyExecValueRelease(value);
    EXPECT_EQ(Read(*general, 275), "42");
    EXPECT_EQ(WriteAndRead(setter, getter, *control, text), "|42");
}

TEST_F(PropertySiteTest, PlainRowsSeeWhatChangedSinceTheLastRun)
{
    // The kept width is applied to each object as it stands: a locked one keeps its place, and
    // a read gives what another path stored meanwhile.
    TestControl *free = Add();
    TestControl *locked = Add();
    free->SetRect({100, 50, 101, 40});
    locked->SetRect({100, 50, 101, 40});
    ASSERT_TRUE(Write(*locked, 260, "true"));
    RyOwned<RyString> text = MakeString("50");
    RyPropertySite setter(274, false), getter(274, false), left(258, false);
    EXPECT_EQ(WriteAndRead(setter, getter, *free, text), "|50");
    EXPECT_EQ(WriteAndRead(setter, getter, *locked, text), "|50");
    EXPECT_EQ(ReadThrough(left, *free), "125");
    EXPECT_EQ(ReadThrough(left, *locked), "100");
    ASSERT_TRUE(Write(*free, 274, "20"));
    EXPECT_EQ(ReadThrough(getter, *free), "20");
    EXPECT_EQ(WriteAndRead(setter, getter, *free, text), "|50");
    EXPECT_EQ(ReadThrough(left, *free), "125");
    ASSERT_TRUE(Write(*locked, 260, "false"));
    EXPECT_EQ(WriteAndRead(setter, getter, *locked, text), "|50");
    ASSERT_TRUE(Write(*locked, 274, "10"));
    EXPECT_EQ(ReadThrough(left, *locked), "120");
}

TEST_F(PropertySiteTest, WritesThroughTheSiteRedrawAsTheGeneralPathDoes)
{
    struct Row
    {
        const char *name;
        uint32_t property;
        const char *text;
    };
    const Row rows[] = {
        {"border width", 275, "3"},
        {"shadow offset", 267, "6"},
        {"blend level", 520, "40"},
        {"left", 258, "30"},
        {"width", 274, "9"},
        {"flag", 263, "false"},
        {"flag unchanged", 227, "true"},
        {"colour", 239, "red"},
    };
    const RyRectangle rect = {10, 10, 20, 20};
    stack->OpenWindow(kRyStackModeTopLevel);
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TestControl *general = Add();
        general->SetRect(rect);
        stack->ClearPendingUpdate();
        ASSERT_TRUE(Write(*general, row.property, row.text));
        bool redrawn = stack->GetPendingUpdate().width != 0;
        TestControl *through_site = Add();
        through_site->SetRect(rect);
        std::string before = Read(*through_site, row.property);
        RyOwned<RyString> text = MakeString(row.text);
        RyPropertySite setter(row.property, false);
        // The first run keeps the constant; after the object is put back as it was, the
        // second applies what was kept.
        for (int run = 0; run < 2; run++)
        {
            stack->ClearPendingUpdate();
            context.SetStatus(kRyExecStatusNormal);
            RyExecValue value = Literal(text);
            EXPECT_TRUE(setter.Set(context, *through_site, 0, value));
            RyExecValueRelease(value);
            EXPECT_EQ(stack->GetPendingUpdate().width != 0, redrawn) << "run " << run;
            EXPECT_EQ(Read(*through_site, row.property), Read(*general, row.property));
            ASSERT_TRUE(Write(*through_site, row.property, before.c_str()));
            through_site->SetRect(rect);
        }
    }
}

} // namespace
