// The card's own press under the editing tools, driven as the window's events come: the
// pointer on empty space draws out a rubber band that selects what it passes over, and a
// creation tool makes a control of its kind at the press that the drag sizes.
#include <string>
#include <vector>

#include "objects/geometry.h"
#include "pointer_test_support.h"
#include "stack/engine_view.h"
#include "stack/group.h"
#include "stack/templates.h"

namespace
{

using Lines = std::vector<std::string>;

class CardToolsTest : public PointerFixture
{
  protected:
    PointerControl *left = nullptr;
    PointerControl *right = nullptr;

    void SetUp() override
    {
        PointerFixture::SetUp();
        left = AddPointerControl({100, 100, 40, 20});
        right = AddPointerControl({200, 100, 40, 20});
        MessageLog().clear();
    }
    // What the card and its stack passed on, in order.
    static Lines CardHeard()
    {
        Lines lines;
        for (const std::string &line : MessageLog())
            if (line.rfind("root ", 0) == 0 && line.rfind("root mouseMove", 0) != 0)
                lines.push_back(line.substr(5));
        return lines;
    }
};

TEST_F(CardToolsTest, TheRubberBandSelectsWhatItPassesOverAndLetsGoWhatItLeaves)
{
    Press(90, 90);
    EXPECT_TRUE(card->IsRubberBanding());
    (void)card->MouseMove(150, 150);
    EXPECT_TRUE(left->HasState(kRyControlStateSelected));
    EXPECT_FALSE(right->HasState(kRyControlStateSelected));
    (void)card->MouseMove(250, 150);
    EXPECT_TRUE(right->HasState(kRyControlStateSelected));
    (void)card->MouseMove(95, 95);
    EXPECT_FALSE(left->HasState(kRyControlStateSelected)) << "the band drew back off it";
    (void)card->MouseMove(250, 150);
    EXPECT_TRUE(card->MouseUp(1, false));
    EXPECT_FALSE(card->IsRubberBanding());
    EXPECT_EQ(RySelection->Count(), 2u);
    EXPECT_EQ(CardHeard(), (Lines{"mouseDown 1", "objectSelectionStarted", "objectSelectionEnded",
                                  "mouseUp 1"}));
}

TEST_F(CardToolsTest, APressThatStartsABandOrNot)
{
    struct Row
    {
        const char *name;
        RyExecStatus answer;
        uint16_t modifiers;
        bool band;
        size_t selected_after;
    };
    const Row rows[] = {
        {"a new band replaces the selection", kRyExecStatusNotHandled, 0, true, 1},
        {"Shift adds to it", kRyExecStatusNotHandled, 1, true, 2},
        {"a handler that takes mouseDown starts none", kRyExecStatusNormal, 0, false, 1},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RySelection->Clear(false);
        ASSERT_TRUE(RySelection->Add(left, false));
        root.answer = row.answer;
        screen.modifiers = row.modifiers;
        Press(190, 90);
        EXPECT_EQ(card->IsRubberBanding(), row.band);
        (void)card->MouseMove(250, 150);
        (void)card->MouseUp(1, false);
        EXPECT_EQ(RySelection->Count(), row.selected_after);
        EXPECT_EQ(right->HasState(kRyControlStateSelected), row.band);
    }
}

TEST_F(CardToolsTest, TheSelectionModeAndGroupedControlsDecideWhatTheBandTakes)
{
    RyGroup *group = AddGroup();
    group->SetRect({300, 100, 100, 50});
    TestControl *inner = AddChild(group, {310, 110, 20, 20});
    TestControl *outer = AddChild(group, {360, 110, 20, 20});
    struct Row
    {
        const char *name;
        uint32_t mode;
        bool grouped;
        bool group_selects_children;
        RyRectangle band;
        Lines selected;
    };
    const Row rows[] = {
        {"intersect takes what the band touches",
         kRySelectionIntersect,
         false,
         true,
         {90, 90, 30, 25},
         {"left"}},
        {"surround leaves what the band only touches",
         kRySelectionSurround,
         false,
         true,
         {90, 90, 30, 25},
         {}},
        {"surround takes what the band encloses",
         kRySelectionSurround,
         false,
         true,
         {90, 90, 160, 40},
         {"left", "right"}},
        {"a group is one control",
         kRySelectionIntersect,
         false,
         true,
         {305, 105, 30, 30},
         {"group"}},
        {"grouped controls: the children the band reaches",
         kRySelectionIntersect,
         true,
         true,
         {305, 105, 30, 30},
         {"inner"}},
        {"grouped controls in surround mode",
         kRySelectionSurround,
         true,
         true,
         {290, 90, 200, 80},
         {"inner", "outer"}},
        {"a group that keeps its children to itself",
         kRySelectionIntersect,
         true,
         false,
         {305, 105, 30, 30},
         {}},
    };
    auto names = [&]
    {
        Lines lines;
        const std::pair<RyControl *, const char *> all[] = {
            {left, "left"}, {right, "right"}, {group, "group"}, {inner, "inner"}, {outer, "outer"}};
        for (const auto &[control, name] : all)
            if (control->HasState(kRyControlStateSelected)) lines.push_back(name);
        return lines;
    };
    for (const Row &row : rows)
    {
        RySelectionMode = row.mode;
        RySelectGroupedControls = row.grouped;
        group->SetFlag(!row.group_selects_children, kRyGroupFlagNotSelectGrouped);
        Press(row.band.x, row.band.y);
        (void)card->MouseMove(int16_t(row.band.x + row.band.width - 1),
                              int16_t(row.band.y + row.band.height - 1));
        (void)card->MouseUp(1, false);
        EXPECT_EQ(names(), row.selected) << row.name;
    }
    RySelectionMode = kRySelectionIntersect;
    RySelectGroupedControls = false;
}

TEST_F(CardToolsTest, ABandOverNothingSendsNoSelectionMessages)
{
    Press(10, 10);
    (void)card->MouseMove(50, 50);
    (void)card->MouseUp(1, false);
    EXPECT_EQ(CardHeard(), (Lines{"mouseDown 1", "mouseUp 1"}));
    EXPECT_EQ(RySelection->Count(), 0u);
}

TEST_F(CardToolsTest, TheButtonToolMakesAButtonThatTheDragSizes)
{
    RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new PointerControl; });
    ASSERT_TRUE(RyTemplateReset(kRyTemplateButton));
    RyCurrentTool = kRyToolButton;
    Press(20, 30);
    RyControl *made = card->GetMouseControl();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, left);
    EXPECT_NE(made, right);
    EXPECT_TRUE(made->HasState(kRyControlStateCreating));
    EXPECT_TRUE(made->HasState(kRyControlStateSelected));
    EXPECT_EQ(card->FindControlByLayer(3), made) << "on top of the card";
    (void)card->MouseMove(80, 60);
    EXPECT_EQ(Show(made->GetRect()), "20,30,61,31");
    MessageLog().clear();
    EXPECT_TRUE(card->MouseUp(1, false));
    EXPECT_FALSE(made->HasState(kRyControlStateCreating | kRyControlStateResizing));
    Lines heard;
    for (const std::string &line : MessageLog())
        if (line.rfind("root ", 0) != 0) heard.push_back(line);
    EXPECT_EQ(heard, (Lines{"newbutton", "mouseUp 1"}));
    RyControlKindRegister(kRyKindButton, nullptr);
    (void)RyTemplateReset(kRyTemplateButton);
}

} // namespace
