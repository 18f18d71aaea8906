// The menu shown at a point of the screen with no button under it: it opens there, grabs the
// pointer for its own window, hears the window's input through the root in screen coordinates
// and answers the pick once it has closed, a submenu item's as its path; a press outside, or
// Escape, closes it with nothing.
#include "controls/button/popup_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "controls/button/button.h"
#include "objects/appearance/geometry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/mouse_state.h"
#include "stack/tests/pointer_test_support.h"
#include "testing/test_text.h"

namespace
{

constexpr RyPoint kAt = {200, 150};
constexpr uint32_t kEscape = 0xFF1B;

// A screen whose waits play the test's steps, one a wait, the pointer starting where the menu
// opens.
class StepScreen : public PointerScreen
{
  public:
    std::string grabs;
    std::function<bool()> step;
    uint32_t waits = 0;
    uint16_t GetWidth() override { return 1024; }
    uint16_t GetHeight() override { return 768; }
    void GrabPointer(const RyPlatformWindow &) override { grabs += "grab "; }
    void ReleasePointer() override { grabs += "release "; }
    void QueryMouse(int16_t &r_x, int16_t &r_y) override
    {
        r_x = kAt.x;
        r_y = kAt.y;
    }
    bool Wait(double, bool, bool) override
    {
        waits++;
        // Past the steps the wait is aborted, which closes the menu.
        return step == nullptr || !step();
    }
};

struct Row
{
    const char *name;
    const char *text;
    // Steps: "over N" moves over item N of the menu, "sub N" over item N of the open submenu,
    // "out" away from the menus; "press", "release", "escape".
    const char *steps;
    // What the run answers, "<none>" when nothing was picked.
    const char *pick;
};

class PopupMenuTest : public PointerFixture, public ::testing::WithParamInterface<Row>
{
  protected:
    StepScreen steps;
    void SetUp() override
    {
        PointerFixture::SetUp();
        RyScreenContextSet(&steps);
        ASSERT_EQ(RyDispatcher, nullptr);
        RyDispatcher = new RyDispatch;
        RyCurrentTool = kRyToolBrowse;
        RyLookAndFeel = kRyLookWindows95;
        RyInputState.last_event_time = 1000;
        RyInputState.double_click_delta = 4;
    }
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
        RyMenuDepth = 0;
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyScreenContextSet(&screen);
        PointerFixture::TearDown();
    }
    static RyButton *Shown()
    {
        return dynamic_cast<RyButton *>(RyDispatcher->GetScreenMenuButton());
    }
    static RyButton *Item(RyStack *menu, uint32_t index)
    {
        RyCardControlRef *ref = menu->GetCurrentCard()->GetControls();
        for (uint32_t i = 0; i < index; i++)
            ref = ref->GetNext();
        return dynamic_cast<RyButton *>(ref->GetControl());
    }
    // The menu's open submenu.
    static RyStack *Submenu(RyStack *menu)
    {
        RyCardControlRef *first = menu->GetCurrentCard()->GetControls(), *ref = first;
        do
        {
            auto *item = dynamic_cast<RyButton *>(ref->GetControl());
            if (item != nullptr && item->HasState(kRyButtonStateMenuOpen))
                return item->GetMenuStack();
            ref = ref->GetNext();
        } while (ref != first);
        return nullptr;
    }
    // A move to the screen point, told in the pixels of the menu's window, which holds the grab.
    static void MoveTo(RyStack &menu, int32_t x, int32_t y)
    {
        RyDispatcher->MouseMove(*menu.GetWindow(), int16_t(x - menu.GetRect().x),
                                int16_t(y - menu.GetRect().y));
    }
    static void MoveOver(RyStack &window, RyStack &menu, uint32_t index)
    {
        RyRectangle item = Item(&menu, index)->GetRect();
        MoveTo(window, menu.GetRect().x + item.x + item.width / 2,
               menu.GetRect().y + item.y + item.height / 2);
    }
    // Plays one step; false when the steps are over.
    static bool Play(std::istringstream &script)
    {
        std::string word;
        if (!(script >> word)) return false;
        RyButton *button = Shown();
        if (button == nullptr) return false;
        RyStack &menu = *button->GetMenuStack();
        const RyPlatformWindow &window = *menu.GetWindow();
        uint32_t index = 0;
        if (word == "over" && script >> index)
            MoveOver(menu, menu, index);
        else if (word == "sub" && script >> index && Submenu(&menu) != nullptr)
            MoveOver(menu, *Submenu(&menu), index);
        else if (word == "out")
            MoveTo(menu, 900, 700);
        else if (word == "press")
            RyDispatcher->MouseDown(window, 1);
        else if (word == "release")
            RyDispatcher->MouseUp(window, 1);
        else if (word == "escape")
            (void)RyDispatcher->KeyDown(window, "", kEscape);
        else
            ADD_FAILURE() << "no step " << word;
        return true;
    }
};

TEST_P(PopupMenuTest, AnswersWhatWasPickedOnceTheMenuHasClosed)
{
    const Row &row = GetParam();
    std::istringstream script(row.steps);
    RyRectangle opened = {};
    steps.step = [&]
    {
        if (RyButton *button = Shown(); button != nullptr && opened.width == 0)
            opened = button->GetMenuStack()->GetRect();
        return Play(script);
    };
    RyOwned<RyString> pick;
    bool picked = RyPopupMenuRun(MakeString(row.text), kAt, pick.out());
    EXPECT_EQ(picked ? Utf8(pick.get()) : "<none>", row.pick);
    EXPECT_EQ(opened.x, kAt.x);
    EXPECT_EQ(opened.y, kAt.y);
    EXPECT_GT(opened.height, 0);
    EXPECT_EQ(steps.grabs, "grab release ");
    EXPECT_EQ(RyDispatcher->GetScreenMenuButton(), nullptr);
    EXPECT_EQ(RyDispatcher->GetMenuStack(), nullptr);
    EXPECT_EQ(RyMenuDepth, 0u);
    EXPECT_FALSE(RyErrorIsPending());
}

const Row kRows[] = {
    {"a release over an item picks it", "Alpha\nBeta\nGamma", "over 1 press release", "Beta"},
    {"a tag is what a pick reports", "Alpha/|a\n-\nOmega/|z", "over 0 press release", "a"},
    {"a submenu item picks its path", "Alpha\nFile\n\tNew\n\tOpen", "over 1 sub 1 press release",
     "File|Open"},
    {"the release where the menu opened keeps it open", "Alpha\nBeta",
     "release over 1 press release", "Beta"},
    {"a greyed item picks nothing and the menu stays", "Alpha\n(Beta",
     "over 1 press release over 0 press release", "Alpha"},
    {"a press outside closes it with nothing", "Alpha\nBeta", "out press release", "<none>"},
    {"escape closes it with nothing", "Alpha\nBeta", "over 1 escape", "<none>"},
    {"an aborted wait closes it with nothing", "Alpha\nBeta", "over 1", "<none>"},
};

INSTANTIATE_TEST_SUITE_P(Rows, PopupMenuTest, ::testing::ValuesIn(kRows),
                         [](const auto &info)
                         {
                             std::string name;
                             for (const char *c = info.param.name; *c != 0; c++)
                                 if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(PopupMenuTest, NoMenuTextShowsNothing)
{
    RyOwned<RyString> pick;
    EXPECT_FALSE(RyPopupMenuRun(kRyEmptyString, kAt, pick.out()));
    EXPECT_EQ(steps.waits, 0u);
    EXPECT_EQ(steps.grabs, "");
    EXPECT_FALSE(RyErrorIsPending());
}

} // namespace
