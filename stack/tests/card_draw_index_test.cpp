// The card's drawing index: a redraw of a small rectangle offers it to the few controls near
// it, and after every kind of change (adds, removes, moves, resizes, layer changes, visibility,
// groups, focus rings, effects) the controls a redraw reaches are exactly those whose drawn
// area meets it, in layer order, as walking every control finds them.
#include <algorithm>
#include <string>
#include <vector>

#include "objects/appearance/geometry.h"
#include "stack/card/draw_index.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/tests/group_test_support.h"
#include "stack/tests/null_context.h"
#include "stack/window/engine_view.h"

namespace
{

std::vector<const RyControl *> &Drawn()
{
    static std::vector<const RyControl *> drawn;
    return drawn;
}

// A control that notes each time it is drawn.
class NotingControl : public TestControl
{
  public:
    explicit NotingControl(uint32_t type = kRyTypeButton) : TestControl(type) {}
    void Draw(RyContext &, const RyRectangle &, bool, bool) override { Drawn().push_back(this); }
};

constexpr int kColumns = 8, kRows = 6;

class CardDrawIndexTest : public GroupFixture
{
  public:
    using GroupFixture::card;
    std::vector<NotingControl *> grid;
    NullContext context;
    uint32_t saved_look = 0;

    void SetUp() override
    {
        GroupFixture::SetUp();
        saved_look = RyLookAndFeel;
        card->SetRect({0, 0, 800, 600});
        for (int i = 0; i < kColumns * kRows; i++)
            grid.push_back(AddNoting(
                {int16_t(i % kColumns * 100 + 2), int16_t(i / kColumns * 100 + 2), 96, 96}));
        stack->OpenWindow(kRyStackModeTopLevel);
    }
    void TearDown() override
    {
        RyLookAndFeel = saved_look;
        GroupFixture::TearDown();
    }
    NotingControl *AddNoting(RyRectangle rect)
    {
        auto *control = new NotingControl;
        control->SetId(stack->NextObjectId());
        control->SetRect(rect);
        card->AttachControl(control, nullptr);
        if (card->GetOpenCount() != 0) (void)control->Open();
        return control;
    }
    // What walking every control of the card finds for the rectangle: the open, shown ones
    // whose drawn area meets it, bottom first; groups, which note nothing themselves, are left
    // out.
    std::vector<const RyControl *> Expected(const RyRectangle &dirty)
    {
        std::vector<const RyControl *> expected;
        RyCardControlRef *head = card->GetControls(), *entry = head;
        if (head != nullptr) do
            {
                RyControl *control = entry->GetControl();
                RyRectangle meet = RyRectangleIntersect(dirty, control->GetEffectiveRect());
                if (control->GetType() != kRyTypeGroup && control->GetOpenCount() != 0 &&
                    control->IsVisible(false) && meet.width != 0 && meet.height != 0)
                    expected.push_back(control);
                entry = entry->GetNext();
            } while (entry != head);
        return expected;
    }
    // The controls the card drew for the rectangle, outermost only (a group's children are
    // left out).
    std::vector<const RyControl *> DrawnFor(const RyRectangle &dirty)
    {
        Drawn().clear();
        card->Draw(context, dirty);
        std::vector<const RyControl *> drawn;
        for (const RyControl *control : Drawn())
            if (control->GetOwner() == card) drawn.push_back(control);
        return drawn;
    }
    // Small rectangles swept over the whole card, each drawn twice (the second draw finding
    // the card unchanged and so served by the index), against what walking finds.
    // and a pixel just inside each corner of every control's drawn area.
    void ExpectEveryRectangleRight(const std::string &label)
    {
        std::vector<RyRectangle> probes;
        for (int16_t y = -20; y < 640; y += 23)
            for (int16_t x = -20; x < 840; x += 37)
                probes.push_back({x, y, 9, 7});
        RyCardControlRef *head = card->GetControls(), *entry = head;
        do
        {
            RyRectangle r = entry->GetControl()->GetEffectiveRect();
            int16_t right = int16_t(r.x + r.width - 1), bottom = int16_t(r.y + r.height - 1);
            for (RyPoint corner : {RyPoint{r.x, r.y}, RyPoint{right, r.y}, RyPoint{r.x, bottom},
                                   RyPoint{right, bottom}})
                probes.push_back({corner.x, corner.y, 1, 1});
            entry = entry->GetNext();
        } while (entry != head);
        for (const RyRectangle &dirty : probes)
        {
            std::vector<const RyControl *> expected = Expected(dirty);
            for (int pass = 0; pass < 2; pass++)
                ASSERT_EQ(DrawnFor(dirty), expected)
                    << label << " at " << dirty.x << "," << dirty.y << " pass " << pass;
        }
    }
    // Draws the card twice as it is, so that the index is made and serves.
    void Settle()
    {
        (void)DrawnFor({0, 0, 10, 10});
        (void)DrawnFor({0, 0, 10, 10});
    }
    // The controls whose drawn area meets the rectangle, from the index alone.
    std::vector<RyCardControlRef *> Found(RyCardDrawIndex &index, const RyRectangle &dirty)
    {
        std::vector<RyCardControlRef *> found;
        EXPECT_TRUE(index.Find(dirty, found));
        return found;
    }
};

TEST_F(CardDrawIndexTest, ASmallRectangleIsOfferedOnlyToTheControlsNearIt)
{
    RyCardDrawIndex index;
    EXPECT_FALSE(index.Prepare(*card));
    index.Finish(false);
    ASSERT_TRUE(index.Prepare(*card));
    // Inside the middle of one control, and across the corner where four meet.
    EXPECT_EQ(Found(index, {240, 240, 10, 10}).size(), 1u);
    EXPECT_EQ(Found(index, {195, 195, 10, 10}).size(), 4u);
    // A rectangle over most of the card is left to the walk.
    std::vector<RyCardControlRef *> found;
    EXPECT_FALSE(index.Find({0, 0, 800, 600}, found));
    // Any change anywhere makes it stale.
    grid[5]->SetRect({500, 0, 96, 96});
    EXPECT_FALSE(index.Prepare(*card));
}

struct ChangeRow
{
    const char *name;
    void (*apply)(CardDrawIndexTest &t);
};

class CardDrawIndexChangeTest : public CardDrawIndexTest,
                                public testing::WithParamInterface<ChangeRow>
{
};

TEST_P(CardDrawIndexChangeTest, LeavesTheDrawnControlsThoseTheRectangleMeets)
{
    Settle();
    GetParam().apply(*this);
    ExpectEveryRectangleRight(GetParam().name);
}

const ChangeRow kChanges[] = {
    {"AddedOnTopOverOthers",
     [](CardDrawIndexTest &t) {
         t.AddNoting({150, 150, 100, 100});
     }},
    {"Removed",
     [](CardDrawIndexTest &t)
     {
         ASSERT_TRUE(t.grid[9]->Delete(false));
         t.grid[9]->ScheduleDeletion(false);
     }},
    {"Moved",
     [](CardDrawIndexTest &t) {
         t.grid[0]->SetRect({352, 452, 40, 40});
     }},
    {"Resized",
     [](CardDrawIndexTest &t) {
         t.grid[1]->SetRect({102, 2, 300, 250});
     }},
    {"ToTheBottomLayer",
     [](CardDrawIndexTest &t)
     {
         t.grid[20]->SetRect({2, 2, 300, 300});
         t.Settle();
         ASSERT_TRUE(t.card->SetControlLayer(t.grid[20], 1));
     }},
    {"ToTheTopLayer",
     [](CardDrawIndexTest &t)
     {
         t.grid[0]->SetRect({2, 2, 300, 300});
         t.Settle();
         t.card->MoveControl(t.grid[0], nullptr);
     }},
    {"HiddenThenShown",
     [](CardDrawIndexTest &t)
     {
         t.grid[3]->SetFlag(false, kRyObjectFlagVisible);
         t.Settle();
         t.ExpectEveryRectangleRight("hidden");
         t.grid[3]->SetFlag(true, kRyObjectFlagVisible);
     }},
    {"FocusRingGrown",
     [](CardDrawIndexTest &t)
     {
         // Its top-left corner on the corner of a cell of the index, so that the ring reaches
         // into other cells.
         t.grid[10]->SetRect({226, 130, 60, 60});
         t.Settle();
         RyLookAndFeel = kRyLookMotif;
         t.grid[10]->SetState(true, kRyControlStateFocused);
     }},
    {"DropShadowAdded",
     [](CardDrawIndexTest &t)
     {
         RyBitmapEffects effects;
         effects.mask = 1u << kRyEffectDropShadow;
         // Size 5, at 45 degrees, 30 pixels away.
         effects.effects[kRyEffectDropShadow] = {0xFF000000, 5 << 7 | 45u << 23, 30, 0};
         t.grid[12]->SetBitmapEffects(new RyBitmapEffects(effects));
     }},
    {"FarOutsideTheCard",
     [](CardDrawIndexTest &t) {
         t.AddNoting({-30000, 30000, 20, 20});
     }},
    {"OneOverEverything",
     [](CardDrawIndexTest &t) {
         t.AddNoting({-10, -10, 900, 700});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, CardDrawIndexChangeTest, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeRow> &info)
                         { return std::string(info.param.name); });

TEST_F(CardDrawIndexTest, AGroupIsFoundWhereItsChildrenNowReach)
{
    RyGroup *group = AddGroup();
    auto *child = new NotingControl;
    child->SetId(stack->NextObjectId());
    child->SetRect({10, 10, 20, 20});
    group->AppendControl(child);
    (void)group->ComputeRect(false);
    (void)group->Open();
    Settle();
    // Off the grid, right of the card's controls, where nothing is yet.
    const RyRectangle there = {905, 15, 5, 5};
    EXPECT_EQ(DrawnFor(there), (std::vector<const RyControl *>{}));
    child->SetRect({900, 10, 20, 20});
    (void)group->ComputeRect(false);
    for (int pass = 0; pass < 2; pass++)
    {
        Drawn().clear();
        card->Draw(context, there);
        EXPECT_EQ(Drawn(), (std::vector<const RyControl *>{child})) << "pass " << pass;
    }
    ExpectEveryRectangleRight("widened group");
}

} // namespace
