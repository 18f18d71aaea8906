// The window title a stack builds from its name, label, mode, cards and the background being
// edited, and that the screen hears of a title only when it changed.
#include <string>
#include <vector>

#include "stack/tests/display_screen.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/redraw.h"

namespace
{

// Keeps each title the screen is given, in order and as UTF-8, so a test can check how often the
// screen was told as well as what it heard.
class TitleScreen : public DisplayScreen
{
  public:
    std::vector<std::string> titles;
    void SetWindowTitle(const RyPlatformWindow &, RyStringRef title) override
    {
        titles.push_back(Utf8(TextOf(title)));
    }
};

class WindowTitleTest : public StackFixture
{
  protected:
    TitleScreen screen;

    void SetUp() override
    {
        // The recording screen goes in before the base fixture sets up, so that it is already the
        // current one for whatever that step does.
        RyScreenContextSet(&screen);
        StackFixture::SetUp();
        stack->SetName(MakeName("Main"));
    }
    void TearDown() override
    {
        // The window closes while the stack and the screen are both still there; the screen is a
        // member of this fixture, so the global pointer to it must not outlive the test.
        stack->CloseWindow();
        StackFixture::TearDown();
        RyScreenContextSet(nullptr);
        RyScreenDirty = false;
    }
    // The stack with that many cards in all, the given one current.
    void Cards(uint32_t count, uint32_t current)
    {
        // Counting starts at 1 because the stack already has a card: Cards(3, 2) adds two, then
        // takes one Next() from the first to reach the second. Cards(1, 1) adds none.
        for (uint32_t i = 1; i < count; i++)
        {
            RyCard *more = new RyCard;
            more->SetId(stack->NextObjectId());
            stack->AddCard(more);
        }
        RyCard *at = stack->GetCards();
        for (uint32_t i = 1; i < current; i++)
            at = static_cast<RyCard *>(at->Next());
        stack->SetCurrentCard(at);
    }
    std::string Title()
    {
        // Marks the title stale first, so that the build below has work to do even when nothing
        // else changed.
        stack->InvalidateTitle();
        stack->BuildWindowTitle();
        return Text(stack->GetWindowTitle());
    }
};

TEST_F(WindowTitleTest, TheTitleTellsTheCardAndWhetherTheStackIsEditable)
{
    // The number appears only with more than one card and the asterisk only when editable; a label
    // replaces both, and a palette shows the bare name.
    const struct
    {
        const char *label;
        uint32_t cards, current;
        RyStackWindowMode mode;
        const char *title_label;
        const char *title;
    } rows[] = {
        {"editable, on the second of three", 3, 2, kRyStackModeEditable, nullptr, "Main (2) *"},
        {"top-level", 3, 2, kRyStackModeTopLevel, nullptr, "Main (2)"},
        {"a label, editable", 3, 2, kRyStackModeEditable, "Hello", "Hello"},
        {"a label, top-level", 3, 2, kRyStackModeTopLevel, "Hello", "Hello"},
        {"a label, modeless", 3, 2, kRyStackModeModeless, "Hello", "Hello"},
        {"one card, editable", 1, 1, kRyStackModeEditable, nullptr, "Main *"},
        {"one card, top-level", 1, 1, kRyStackModeTopLevel, nullptr, "Main"},
        {"a palette shows the name", 3, 3, kRyStackModePalette, nullptr, "Main"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.label);
        // Each row gets a fresh stack, so no cards or label carry over; the last row's stack is
        // left for the framework's own TearDown.
        TearDown();
        SetUp();
        Cards(row.cards, row.current);
        if (row.title_label != nullptr) stack->SetTitle(MakeString(row.title_label));
        stack->OpenWindow(row.mode);
        EXPECT_EQ(Title(), row.title);
    }
}

TEST_F(WindowTitleTest, AnEditedBackgroundIsNamedInTheTitle)
{
    TestControl *group = Add(kRyTypeGroup);
    group->SetName(MakeName("g"));
    stack->OpenWindow(kRyStackModeEditable);
    stack->SetEditingGroup(group);
    EXPECT_EQ(Title(), "Main (background \"g\")");
}

TEST_F(WindowTitleTest, TheScreenHearsOnlyOfAChangedTitle)
{
    Cards(2, 1);
    stack->OpenWindow(kRyStackModeTopLevel);
    // Opening the window has already sent one title.
    ASSERT_EQ(screen.titles, std::vector<std::string>{"Main (1)"});
    EXPECT_EQ(Title(), "Main (1)");
    EXPECT_EQ(screen.titles.size(), 1u) << "the same title again";
    stack->SetCurrentCard(static_cast<RyCard *>(stack->GetCards()->Next()));
    stack->InvalidateTitle();
    // Invalidating only marks the title; the screen hears nothing until Update builds it.
    EXPECT_TRUE((stack->GetState() & kRyStackStateTitleStale) != 0);
    stack->Update();
    EXPECT_EQ(screen.titles, (std::vector<std::string>{"Main (1)", "Main (2)"}))
        << "the screen update builds a stale title";
    EXPECT_FALSE((stack->GetState() & kRyStackStateTitleStale) != 0);
}

TEST_F(WindowTitleTest, AClosedStackBuildsNoTitle)
{
    EXPECT_EQ(Title(), "");
    EXPECT_TRUE(screen.titles.empty());
}

} // namespace
