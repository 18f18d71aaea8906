// A group under a native theme that draws group boxes: the box takes the place of a 3-D border
// of width 2, as the background of an opaque group and in the border pass of one that is not,
// in the kind for its place (nested in a bordered group or not) and its state, leaving a gap
// for the label, whose text the engine draws; any other border, or a theme without the box,
// keeps the plain drawing.
#include <string>
#include <vector>

#include "graphics/context.h"
#include "objects/appearance/font_cache.h"
#include "platform/interface/native_theme.h"
#include "stack/core/decorations.h"
#include "stack/group/group.h"
#include "stack/tests/group_test_support.h"
#include "stack/tests/logging_context.h"
#include "stack/window/engine_view.h"

namespace
{

// Writes each box it is asked for into the context's log.
class BoxTheme : public RyNativeTheme
{
  public:
    // The switches let a test make the theme refuse one kind of drawing. This one works through
    // IsSupported; draws_menu_bars and draws_metal make the drawing call itself return false.
    bool supports = true;
    bool draws_menu_bars = true;
    // Borrowed from the context of the draw in progress; GroupThemeTest::Drawn sets it before each
    // draw.
    std::vector<std::string> *log = nullptr;
    // Holds one entry for each box drawn, kept apart from the log so that the expected lines need
    // not mention the state.
    std::vector<uint32_t> states;
    bool IsSupported(uint32_t type) override
    {
        // The range check relies on the group box kinds having consecutive values. Other widget
        // types are refused even while supports is true.
        return supports && type >= kRyWidgetGroupBox && type <= kRyWidgetGroupBoxPlain;
    }
    // A box is logged as "box 56 10,20,100,80", the type and then the rectangle, followed by " gap
    // " and a second rectangle when part of the frame is to be left out.
    bool DrawWidgetInRect(RyGContext *context, const RyWidgetInfo &info,
                          const RyRectangle &rect) override
    {
        EXPECT_NE(context, nullptr);
        std::string line = "box " + std::to_string(info.type) + " " + ShowDrawn(rect);
        // data is an untyped pointer and may be read as a rectangle only when data_kind says that
        // it is one.
        if (info.data_kind == kRyWidgetDataLeaveOut)
            line += " gap " + ShowDrawn(*static_cast<const RyRectangle *>(info.data));
        log->push_back(line);
        states.push_back(info.state);
        return true;
    }
    bool draws_metal = true;
    bool DrawMetalBackground(RyGContext *context, const RyRectangle &dirty,
                             const RyRectangle &rect) override
    {
        EXPECT_NE(context, nullptr);
        // Refuses without logging, so the log then shows nothing but what the engine draws in its
        // place.
        if (!draws_metal) return false;
        // Logs the area being redrawn first and the group's rectangle second, so a test notices if
        // the two are swapped.
        log->push_back("metal " + ShowDrawn(dirty) + " " + ShowDrawn(rect));
        return true;
    }
    bool DrawMenuBarBackground(RyGContext *context, const RyRectangle &rect, bool current) override
    {
        EXPECT_NE(context, nullptr);
        if (!draws_menu_bars) return false;
        // The suffix records whether the engine passed this menu bar as the one in use.
        log->push_back("menu bar " + ShowDrawn(rect) + (current ? " current" : ""));
        return true;
    }
};

// Logs as the plain logging context does, and hands the theme a real graphics context.
class ThemedContext : public LoggingContext
{
  public:
    RyGContextRef graphics = nullptr;
    // The small size is enough, as BoxTheme draws nothing into the context and merely checks that
    // it was given one.
    ThemedContext() { EXPECT_TRUE(RyGContextCreate(4, 4, false, graphics)); }
    ~ThemedContext() override { RyGContextRelease(graphics); }
    bool LockGraphicsContext(RyGContext *&r_context) override
    {
        // Lends the pointer without adding a reference; this object keeps ownership and releases
        // it in its destructor.
        r_context = graphics;
        return true;
    }
    // Logs every call, even one that changes nothing, and returns the former value so that a
    // caller can put it back. That is why expected logs show "opaque" and then "not opaque".
    bool ChangeOpaque(bool opaque) override
    {
        log.push_back(opaque ? "opaque" : "not opaque");
        bool was = m_opaque;
        m_opaque = opaque;
        return was;
    }

  private:
    bool m_opaque = false;
};

class GroupThemeTest : public FontFixture
{
  protected:
    BoxTheme theme;
    uint32_t look = 0;

    // Saves the emulated look before changing it, since it is a global that other tests read as
    // well. A non-zero look makes the theme count as active; one of the tests sets 0 to turn it
    // off.
    void SetUp() override
    {
        FontFixture::SetUp();
        stack->SetFontAttributes(kRyObjectFontSize, nullptr, 16, 0);
        look = RyThemeEmulatedLook;
        RyThemeEmulatedLook = 5;
        RyNativeThemeSet(&theme);
    }
    // Undoes SetUp in reverse order. The theme is a member of this fixture, so the engine's
    // pointer to it has to be cleared before the fixture is destroyed.
    void TearDown() override
    {
        RyNativeThemeSet(nullptr);
        RyThemeEmulatedLook = look;
        FontFixture::TearDown();
    }
    // Builds the one combination that brings out the theme's box, a 3-D border of width 2, at
    // 10,20 with a size of 100 by 80. With an owner the group is nested in it. Tests start from
    // here and change what they are about.
    RyGroup *BoxedGroup(RyGroup *owner = nullptr)
    {
        RyGroup *group = owner != nullptr ? AddNestedGroup(owner) : AddGroup();
        group->SetFlag(true, kRyGroupFlagLockLocation);
        group->SetRect({10, 20, 100, 80});
        group->SetFlag(true, kRyObjectFlagShowBorder | kRyObjectFlagThreeD);
        group->SetBorderWidth(2);
        return group;
    }
    // What the group logs in a whole draw, the theme's boxes among it.
    std::vector<std::string> Drawn(RyGroup *group)
    {
        ThemedContext context;
        // Has to come before Draw, because the theme writes through this pointer. Theme and
        // context then share one log, which keeps their entries in the order of drawing.
        theme.log = &context.log;
        // Forgets the states of earlier draws, so states describes this draw alone.
        theme.states.clear();
        group->Draw(context, {0, 0, 200, 200}, true, false);
        // The log is returned as a copy because the context ends with this call.
        return context.log;
    }
    static size_t Count(const std::vector<std::string> &log, const std::string &prefix)
    {
        size_t n = 0;
        for (const std::string &line : log)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Keeps backgrounds, boxes, text and opacity changes in their order and drops the rest, such
    // as "lines" and "stroke". A test that cares about those has to count them in the full log.
    static std::vector<std::string> Boxes(const std::vector<std::string> &log)
    {
        std::vector<std::string> boxes;
        for (const std::string &line : log)
            if (line.rfind("box", 0) == 0 || line == "text" || line.rfind("fill", 0) == 0 ||
                line.rfind("menu bar", 0) == 0 || line.rfind("metal", 0) == 0 ||
                line.find("opaque") != std::string::npos)
                boxes.push_back(line);
        return boxes;
    }
};

TEST_F(GroupThemeTest, TheBoxIsTheBackgroundOrTheBorderAndLeavesTheLabelAGap)
{
    // A group with the same name and font settings as those under test, used just to measure. No
    // label is set on them, so it is the name that is shown and measured.
    RyGroup *probe = AddGroup();
    probe->SetName(MakeName("Options"));
    RyFont *font = probe->GetFont();
    int32_t ascent = int32_t(RyFontGetAscent(font)), descent = int32_t(RyFontGetDescent(font));
    int32_t width = RyFontMeasureTextRounded(font, RyNameGetString(probe->GetName()),
                                             RyGAffineTransformMakeIdentity());
    RyFontRelease(font);
    if (ascent == 0) GTEST_SKIP() << "no face for text on this machine";
    // The box hangs from the middle of the label's ascent; the gap starts 8 pixels in.
    std::string shifted =
        ShowDrawn({10, int16_t(20 + ascent / 2), 100, uint16_t(80 - ascent / 2 - 1)});
    // The left edge is 10 + 2 + 6 = 18 and the top 20 + 1 - 2 = 19, slightly above the group. With
    // an ascent of 15, a descent of 4 and a name 50 wide, the gap is 18,19,54,19 and the box
    // 10,27,100,72.
    std::string gap = ShowDrawn({18, 19, uint16_t(width + 4), uint16_t(ascent + descent)});
    // The expected type starts at 56 and gains 1 for an opaque group and 2 for a nested one, so
    // opaque and nested gives 59. Where the box is the background, no opacity change is expected
    // in the log.
    const struct
    {
        const char *name;
        bool opaque, labelled, nested;
        std::vector<std::string> drawn;
    } rows[] = {
        {"a transparent group: the box in the border pass",
         false,
         true,
         false,
         {"box 56 " + shifted + " gap " + gap, "text"}},
        {"an opaque group: the box as its background, no fill",
         true,
         true,
         false,
         {"box 57 " + shifted + " gap " + gap, "text"}},
        {"nested in a bordered group",
         false,
         true,
         true,
         {"box 58 " + shifted + " gap " + gap, "text"}},
        {"opaque and nested", true, true, true, {"box 59 " + shifted + " gap " + gap, "text"}},
        {"without a label: the whole rectangle, no gap",
         false,
         false,
         false,
         {"box 56 10,20,100,80"}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGroup *outer = nullptr;
        // The outer group needs a visible border for the inner one to count as nested.
        if (row.nested)
        {
            outer = AddGroup();
            outer->SetFlag(true, kRyGroupFlagLockLocation);
            outer->SetFlag(true, kRyObjectFlagShowBorder);
            outer->SetRect({0, 0, 200, 200});
        }
        // Each row adds a group to the same stack. Those of earlier rows stay but do not disturb
        // the log, since Drawn draws just the group it is given.
        RyGroup *group = BoxedGroup(outer);
        group->SetName(MakeName("Options"));
        group->SetFlag(row.labelled, kRyGroupFlagShowName);
        group->SetFlag(row.opaque, kRyObjectFlagOpaque);
        std::vector<std::string> log = Drawn(group);
        EXPECT_EQ(Boxes(log), row.drawn);
        // The theme's box replaces the engine's own frame.
        EXPECT_EQ(Count(log, "lines"), 0u);
        EXPECT_EQ(Count(log, "stroke"), 0u);
    }
}

TEST_F(GroupThemeTest, OtherBordersAndAThemeWithoutTheBoxDrawThePlainGroup)
{
    // Every row departs in one setting from the combination that gives a box, so each condition is
    // tested by itself.
    const struct
    {
        const char *name;
        uint16_t border_width;
        bool three_d, supports;
        uint32_t look;
    } rows[] = {
        {"a border of 1", 1, true, true, 5},   {"a border of 3", 3, true, true, 5},
        {"a flat border", 2, false, true, 5},  {"a theme without group boxes", 2, true, false, 5},
        {"no theme active", 2, true, true, 0},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGroup *group = BoxedGroup();
        group->SetBorderWidth(row.border_width);
        group->SetFlag(row.three_d, kRyObjectFlagThreeD);
        // Opaque, so that the engine's own background fill can be looked for as well.
        group->SetFlag(true, kRyObjectFlagOpaque);
        theme.supports = row.supports;
        // The last row leaves the look at 0; TearDown restores the saved value.
        RyThemeEmulatedLook = row.look;
        std::vector<std::string> log = Drawn(group);
        EXPECT_EQ(Count(log, "box"), 0u);
        EXPECT_EQ(Count(log, "fill 10,20,100,80"), 1u) << "the plain background";
        // The background already accounts for one fill, so the sum must exceed 1 to show that a
        // border was drawn too. One fill and one line entry, for example, give 2.
        EXPECT_GT(Count(log, "lines") + Count(log, "stroke") + Count(log, "polygon") +
                      Count(log, "fill"),
                  1u)
            << "the plain border";
    }
}

TEST_F(GroupThemeTest, TheGroupTheMenubarNamesHasTheThemesMenuBarBackground)
{
    // The rows use "BAR" and "bar" for a group named "Bar", so the match must ignore case. In the
    // last row the group is the current menu bar but the stack names another, and it gets the
    // plain fill: the name decides, and being current just adds the suffix.
    const struct
    {
        const char *name;
        const char *menubar;
        bool current, draws;
        std::vector<std::string> drawn;
    } rows[] = {
        {"the menu bar in use, over children drawn opaque",
         "BAR",
         true,
         true,
         {"menu bar 10,20,100,80 current", "opaque", "not opaque"}},
        {"a menu bar not in use",
         "bar",
         false,
         true,
         {"menu bar 10,20,100,80", "opaque", "not opaque"}},
        {"a theme without menu bars: the plain background",
         "bar",
         true,
         false,
         {"fill 10,20,100,80", "opaque", "not opaque"}},
        {"the menubar names another group",
         "other",
         true,
         true,
         {"fill 10,20,100,80", "opaque", "not opaque"}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGroup *group = AddGroup();
        group->SetFlag(true, kRyGroupFlagLockLocation);
        group->SetRect({10, 20, 100, 80});
        group->SetName(MakeName("Bar"));
        group->SetFlag(true, kRyObjectFlagOpaque);
        stack->SetMenubar(MakeName(row.menubar).get());
        // Set for every row, to nothing when the bar is not in use, so that no row inherits the
        // group of the one before.
        RyObjectHandle::AssignFromObject(RyMenubar, row.current ? group : nullptr);
        theme.draws_menu_bars = row.draws;
        EXPECT_EQ(Boxes(Drawn(group)), row.drawn);
    }
    // Clears the handle and the stack's menubar so that neither still refers to the last row's
    // group after the test.
    RyObjectHandle::AssignFromObject(RyMenubar, nullptr);
    stack->SetMenubar(nullptr);
}

// Under a background colour of its own an opaque group fills it, and the box is its border.
TEST_F(GroupThemeTest, AGroupsOwnBackgroundIsFilledAndTheBoxDrawnOverIt)
{
    RyGroup *group = BoxedGroup();
    group->SetFlag(true, kRyObjectFlagOpaque);
    // This is what moves the box: an opaque group without a colour of its own gets type 57 as its
    // background, while here it gets 56, the border kind, after the fill and the children.
    group->SetColor(kRyColorBack, {0xFFFF, 0, 0}, nullptr);
    EXPECT_EQ(Boxes(Drawn(group)), (std::vector<std::string>{"fill 10,20,100,80", "opaque",
                                                             "not opaque", "box 56 10,20,100,80"}));
}

TEST_F(GroupThemeTest, AnOpaqueGroupOfAMetalStackTakesTheThemesMetalBackground)
{
    // In the first row the theme is given the whole redrawn area, 0,0,200,200, as well as the
    // group's rectangle. When it refuses, or the stack is not metal, the same place in the log
    // holds the engine's fill.
    const struct
    {
        const char *name;
        bool metal, draws;
        std::vector<std::string> drawn;
    } rows[] = {
        {"metal", true, true, {"metal 0,0,200,200 10,20,100,80", "opaque", "not opaque"}},
        {"a theme without metal", true, false, {"fill 10,20,100,80", "opaque", "not opaque"}},
        {"a stack without the metal look",
         false,
         true,
         {"fill 10,20,100,80", "opaque", "not opaque"}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGroup *group = BoxedGroup();
        // A flat border: no group box.
        group->SetFlag(false, kRyObjectFlagThreeD);
        group->SetFlag(true, kRyObjectFlagOpaque);
        // Both choices keep the title, so the metal bit is the one difference. The cast is there
        // because combining enumerators with | can yield a wider integer.
        stack->SetDecorations(row.metal ? uint16_t(kRyDecorationTitle | kRyDecorationMetal)
                                        : uint16_t(kRyDecorationTitle));
        theme.draws_metal = row.draws;
        EXPECT_EQ(Boxes(Drawn(group)), row.drawn);
    }
}

TEST_F(GroupThemeTest, ADisabledGroupsBoxIsDrawnDisabled)
{
    RyGroup *group = BoxedGroup();
    group->SetFlag(true, kRyObjectFlagDisabled);
    (void)Drawn(group);
    // Stops the test before it would index an empty list, and also requires exactly one box for
    // each draw.
    ASSERT_EQ(theme.states.size(), 1u);
    // Compares the whole value, so any further state bit set along with the disabled one would
    // fail.
    EXPECT_EQ(theme.states[0], uint32_t(kRyWidgetStateDisabled));
    group->SetFlag(false, kRyObjectFlagDisabled);
    (void)Drawn(group);
    // Still 1 and not 2, because Drawn clears the states first; the entry read next belongs to the
    // enabled group.
    ASSERT_EQ(theme.states.size(), 1u);
    EXPECT_EQ(theme.states[0], 0u);
}

} // namespace
