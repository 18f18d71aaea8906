// Events reaching widgets through the host control and the router: targets while an event
// bubbles, click counts, several buttons, dragging off and back, releases outside, the wheel,
// touches and their ids, hiding, the pointer tool, and handlers that take the tree apart
// mid-event.
#include <functional>

#include "foundation/values/name.h"
#include "modules/widget/event_router.h"
#include "objects/engine/event_queue.h"
#include "objects/object/handle.h"
#include "objects/system/clipboard.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/card/card.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "stack/window/tool_tip.h"
#include "testing/test_text.h"

namespace
{

class WidgetRouterTest : public WidgetTest
{
  protected:
    RyWidget *host = nullptr;
    RyCustomValueRef root = nullptr, a = nullptr, b = nullptr;
    std::map<RyCustomValueRef, std::string> names;

    // The container at {100, 100, 200, 150}: A covers card points 110-169 by 110-149, B (on
    // top) 140-189 by 120-169.
    void SetUp() override
    {
        WidgetTest::SetUp();
        LoadModule(ContainerModule());
        host = AddWidget("test.container");
        (void)host->Open();
        root = host->GetWidget();
        std::vector<RyCustomValueRef> children = Children(root);
        ASSERT_EQ(children.size(), 2u);
        a = children[0];
        b = children[1];
        names = {{root, "root"}, {a, "A"}, {b, "B"}};
        RyInputState.last_event_time = 10000;
    }
    void TearDown() override
    {
        if (host != nullptr) (void)host->Close();
        WidgetTest::TearDown();
    }
    // Moves onto the point and starts a fresh log.
    void MoveTo(int16_t x, int16_t y)
    {
        (void)host->MouseMove(x, y);
        recorder.calls.clear();
    }
    void Click(uint32_t time)
    {
        RyInputState.last_event_time = time;
        (void)host->MouseDown(1);
        (void)host->MouseUp(1, false);
    }
};

TEST_F(WidgetRouterTest, TheChildSeesNoTargetAndTheParentSeesTheChild)
{
    MoveTo(115, 115);
    recorder.passes[{a, "OnMouseDown"}] = true;
    EXPECT_TRUE(host->MouseDown(1));
    EXPECT_EQ(Log(names, true),
              (std::vector<std::string>{"A OnMouseDown <null>", "root OnMouseDown <A>"}));
    recorder.calls.clear();
    // Not passed on: the parent hears nothing of the release.
    EXPECT_TRUE(host->MouseUp(1, false));
    EXPECT_EQ(Log(names, true),
              (std::vector<std::string>{"A OnMouseUp <null>", "A OnClick <null>"}));
    // Outside any dispatch the target is nothing.
    EXPECT_EQ(RyWidgetRouter->GetTarget(), nullptr);
}

// A kind without the input handlers (the painter) is passed over without a call, and its
// ancestors hear every event with it as the target.
TEST_F(WidgetRouterTest, AKindWithoutTheHandlersPassesEveryEventToItsAncestors)
{
    LoadModule(PainterModule());
    RyOwned<RyCustomValue> painter;
    ASSERT_TRUE(RyWidgetRef::CreateChild(RyOwned<RyName>(RyNAME("test.painter")), painter.out()));
    ASSERT_TRUE(RyWidgetRef::SetFrame(painter, {0, 0, 20, 20}));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, painter, nullptr, false));
    names[painter] = "P";
    MoveTo(300, 300);
    (void)host->MouseMove(105, 105);
    (void)host->MouseMove(106, 105);
    EXPECT_TRUE(host->MouseDown(1));
    EXPECT_TRUE(host->MouseUp(1, false));
    EXPECT_EQ(Log(names, true),
              (std::vector<std::string>{"root OnMouseEnter <P>", "root OnMouseMove <P>",
                                        "root OnMouseMove <P>", "root OnMouseDown <P>",
                                        "root OnMouseUp <P>", "root OnClick <P>"}));
}

// The handlers of one event share the host's set-up: each runs with the host as the target,
// even after one before it left another, and the target from outside is back afterwards.
TEST_F(WidgetRouterTest, EachHandlerOfAnEventRunsAsTheHostAndTheTargetOutsideComesBack)
{
    MoveTo(115, 115);
    RyObjectPartHandle outside(card, 0);
    outside.Swap(RyTarget);
    std::vector<std::string> seen;
    recorder.actions["OnMouseMove"] = [&](RyCustomValueRef widget)
    {
        uint32_t part = 0;
        RyObject *target = RyTarget.Resolve(part);
        seen.push_back(names[widget] + (target == host && part == 0 ? " host" : " other"));
        // A target left behind by the child's handler.
        if (widget == a)
        {
            RyObjectPartHandle left(stack, 0);
            left.Swap(RyTarget);
        }
    };
    (void)host->MouseMove(116, 115);
    EXPECT_EQ(seen, (std::vector<std::string>{"A host", "root host"}));
    uint32_t part = 7;
    EXPECT_EQ(RyTarget.Resolve(part), card);
    EXPECT_EQ(part, 0u);
    outside.Swap(RyTarget);
}

TEST_F(WidgetRouterTest, ClickCountsWithinTheIntervalAndTheDistance)
{
    MoveTo(115, 115);
    struct Row
    {
        int16_t x;
        uint32_t time;
        uint32_t count;
    } rows[] = {
        {115, 20000, 1},
        {115, 20200, 2},
        {115, 20450, 3},
        {119, 20600, 4},
        // Five pixels from the last counted press starts again.
        {124, 20700, 1},
        // And so does a press after the interval.
        {124, 21000, 1},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.time);
        (void)host->MouseMove(row.x, 115);
        Click(row.time);
        EXPECT_EQ(RyWidgetRouter->GetClickCount(), row.count);
    }
}

TEST_F(WidgetRouterTest, ASecondButtonAddsNothingToThePress)
{
    MoveTo(115, 115);
    (void)host->MouseDown(1);
    (void)host->MouseDown(3);
    (void)host->MouseUp(3, false);
    (void)host->MouseUp(1, false);
    EXPECT_EQ(Log(names), (std::vector<std::string>{"A OnMouseDown", "A OnMouseUp", "A OnClick"}));
    EXPECT_EQ(RyWidgetRouter->GetClickButton(), 0u);
}

TEST_F(WidgetRouterTest, DraggingOffAndBackTellsThePressedWidget)
{
    MoveTo(115, 115);
    (void)host->MouseDown(1);
    recorder.calls.clear();
    // Off A, onto the container alone: A and its ancestors hear the leave, the moves still
    // go to A.
    (void)host->MouseMove(250, 240);
    EXPECT_EQ(Log(names), (std::vector<std::string>{"A OnMouseLeave", "root OnMouseLeave",
                                                    "A OnMouseMove", "root OnMouseMove"}));
    recorder.calls.clear();
    (void)host->MouseMove(116, 115);
    EXPECT_EQ(Log(names), (std::vector<std::string>{"A OnMouseEnter", "root OnMouseEnter",
                                                    "A OnMouseMove", "root OnMouseMove"}));
    recorder.calls.clear();
    // The same position again moves nothing.
    (void)host->MouseMove(116, 115);
    EXPECT_TRUE(Log(names).empty());
    // Released outside the control: cancelled, no click.
    (void)host->MouseUp(1, true);
    EXPECT_EQ(Log(names), (std::vector<std::string>{"A OnMouseCancel"}));
}

TEST_F(WidgetRouterTest, TheWheelScrollsUntilAWidgetKeepsIt)
{
    MoveTo(150, 130);
    struct Row
    {
        uint32_t key;
        const char *delta;
    } rows[] = {
        {65308, "[0.000000, 1.000000]"},
        {65309, "[0.000000, -1.000000]"},
        {65310, "[1.000000, 0.000000]"},
        {65311, "[-1.000000, 0.000000]"},
    };
    // B, on top, passes the wheel on; its parent keeps it.
    recorder.passes[{b, "OnMouseScroll"}] = true;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.key);
        recorder.calls.clear();
        // The control's own key handling still sees the key.
        (void)host->KeyDown("", row.key);
        std::string expected = std::string(" OnMouseScroll ") + row.delta;
        EXPECT_EQ(Log(names), (std::vector<std::string>{"B" + expected, "root" + expected}));
    }
    recorder.calls.clear();
    (void)host->KeyDown("a", 'a');
    EXPECT_TRUE(Log(names).empty());
}

TEST_F(WidgetRouterTest, TouchIdsStartAtOneWithEachGesture)
{
    std::vector<uint32_t> seen;
    for (RyCustomValueRef child : {a, b})
        recorder.passes[{child, "OnTouchStart"}] = true;
    recorder.actions["OnTouchStart"] = [&](RyCustomValueRef widget)
    {
        // Asked once per touch, by the widget the touch started on.
        if (widget == root) return;
        uint32_t id = 0;
        EXPECT_TRUE(RyWidgetRouter->GetCurrentTouchId(id));
        seen.push_back(id);
    };
    EXPECT_TRUE(RyWidgetRouter->Touch(*host, 501, 0, 115, 115));
    // The second finger lands elsewhere, but the gesture's widget takes it.
    EXPECT_TRUE(RyWidgetRouter->Touch(*host, 502, 0, 250, 240));
    EXPECT_EQ(RyWidgetRouter->GetTouchIds(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(RyWidgetRouter->GetNumberOfTouches(), 2u);
    // A start for an active id, or a move of an unknown one, is refused.
    EXPECT_FALSE(RyWidgetRouter->Touch(*host, 501, 0, 115, 115));
    EXPECT_FALSE(RyWidgetRouter->Touch(*host, 999, 1, 115, 115));
    EXPECT_TRUE(RyWidgetRouter->Touch(*host, 501, 2, 115, 115));
    EXPECT_EQ(RyWidgetRouter->GetTouchIds(), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(RyWidgetRouter->Touch(*host, 502, 2, 115, 115));
    EXPECT_TRUE(RyWidgetRouter->GetTouchIds().empty());
    EXPECT_TRUE(RyWidgetRouter->Touch(*host, 503, 0, 150, 130));
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 1}));
    uint32_t id = 0;
    EXPECT_FALSE(RyWidgetRouter->GetCurrentTouchId(id));
    std::vector<std::string> starts;
    for (const std::string &line : Log(names))
        if (line.find("OnTouchStart") != std::string::npos) starts.push_back(line);
    EXPECT_EQ(starts, (std::vector<std::string>{"A OnTouchStart", "root OnTouchStart",
                                                "A OnTouchStart", "root OnTouchStart",
                                                "B OnTouchStart", "root OnTouchStart"}));
}

TEST_F(WidgetRouterTest, HidingCancelsTheTouches)
{
    ASSERT_TRUE(RyWidgetRouter->Touch(*host, 7, 0, 115, 115));
    ASSERT_TRUE(RyWidgetRouter->Touch(*host, 8, 0, 116, 115));
    recorder.passes[{a, "OnTouchCancel"}] = false;
    recorder.calls.clear();
    RyWidgetRouter->VisibilityChanged(*host, false);
    EXPECT_EQ(Log(names), (std::vector<std::string>{"A OnTouchCancel", "A OnTouchCancel",
                                                    "root OnVisibilityChanged false"}));
    EXPECT_EQ(RyWidgetRouter->GetNumberOfTouches(), 0u);
}

TEST_F(WidgetRouterTest, UnderThePointerToolNoWidgetHearsAnything)
{
    (void)host->Close();
    stack->OpenWindow(kRyStackModeEditable);
    RyCurrentTool = kRyToolPointer;
    recorder.calls.clear();
    (void)host->MouseMove(115, 115);
    (void)host->KeyDown("", 65308);
    EXPECT_FALSE(RyWidgetRouter->Touch(*host, 1, 0, 115, 115));
    std::vector<std::string> heard;
    for (const std::string &line : Log(names))
        if (line.find("OnStartEditing") == std::string::npos) heard.push_back(line);
    EXPECT_TRUE(heard.empty()) << heard.front();
    RyCurrentTool = kRyToolBrowse;
    stack->CloseWindow();
    host = nullptr;
}

TEST_F(WidgetRouterTest, HandlersMayTakeTheTreeApartMidEvent)
{
    // A child C inside A: C's press unplaces A from the container, C's release deletes the
    // host. The router holds what it tracks by reference.
    RyCustomValueRef c = nullptr;
    ASSERT_TRUE(RyWidgetRef::CreateChild(RyOwned<RyName>(RyNAME("test.recorder")), c));
    ASSERT_TRUE(RyWidgetRef::SetFrame(c, {0, 0, 20, 20}));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(a, c, nullptr, false));
    RyValueRelease(c);
    names[c] = "C";
    MoveTo(112, 112);
    recorder.actions["OnMouseDown"] = [&](RyCustomValueRef widget)
    {
        if (widget == c)
        {
            EXPECT_TRUE(RyWidgetRef::UnplaceChild(root, a));
        }
    };
    RyWidget *doomed = host;
    recorder.actions["OnMouseUp"] = [&](RyCustomValueRef) { EXPECT_TRUE(doomed->Delete(false)); };
    (void)host->MouseDown(1);
    (void)host->MouseUp(1, false);
    host = nullptr;
    std::vector<std::string> log = Log(names);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "C OnMouseDown");
}

TEST_F(WidgetRouterTest, ADragCarryingSomethingCancelsThePressAndLeavesTheWidgets)
{
    ASSERT_TRUE(RyClipboardsCreate());
    for (bool carries : {false, true})
    {
        SCOPED_TRACE(carries ? "something on the drag board" : "nothing on the drag board");
        MoveTo(115, 115);
        ASSERT_TRUE(host->MouseDown(1));
        recorder.calls.clear();
        if (carries)
        {
            ASSERT_TRUE(RyDragBoard->AddText(TestString("carried")));
        }
        host->DragStart();
        EXPECT_EQ(Log(names), carries
                                  ? (std::vector<std::string>{"A OnMouseCancel", "A OnMouseLeave",
                                                              "root OnMouseLeave"})
                                  : std::vector<std::string>{});
        RyDragBoard->Clear();
        RyObjectHandle::AssignFromObject(RyDragSource, nullptr);
        (void)host->MouseUp(1, false);
    }
    RyClipboardsFree();
}

TEST_F(WidgetRouterTest, ThePointerOnANewWidgetStartsTheHostsTipWaiting)
{
    ASSERT_TRUE(RyToolTipCreate());
    RyToolTip *tip = RyToolTipGet();
    host->SetToolTip(TestString("Hello"));
    MoveTo(115, 115);
    EXPECT_EQ(tip->GetTarget(), host);
    EXPECT_EQ(Utf8(tip->GetText()), "Hello");
    tip->Clear();
    // Onto B: the tip waits again for the same host.
    MoveTo(185, 165);
    EXPECT_EQ(tip->GetTarget(), host);
    EXPECT_EQ(Utf8(tip->GetText()), "Hello");
    RyToolTipFree();
}

TEST_F(WidgetRouterTest, ASelectedHostsResizeHandlesCountAsItsRoot)
{
    // The top-left handle sticks out of the rectangle at {100, 100}.
    int16_t x = int16_t(100 - RySelectionHandleSize / 2 + 1);
    for (bool selected : {false, true})
    {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        if (selected) host->Select();
        MoveTo(300, 300);
        EXPECT_EQ(host->MouseMove(x, x), selected);
        EXPECT_EQ(Log(names),
                  selected ? (std::vector<std::string>{"root OnMouseEnter", "root OnMouseMove"})
                           : std::vector<std::string>{});
    }
    host->Deselect();
}

TEST_F(WidgetRouterTest, TheHostsOwnChangesReachTheRoot)
{
    auto *other = new RyWidget;
    ASSERT_TRUE(other->AttachAsNew(*card, *stack, false));
    struct Row
    {
        const char *change;
        std::function<void()> make;
        std::vector<std::string> heard;
    } rows[] = {
        {"a new rectangle",
         [&] {
             host->SetRect({100, 100, 210, 150});
         },
         {"root OnGeometryChanged"}},
        {"the same rectangle",
         [&] {
             host->SetRect({100, 100, 210, 150});
         },
         {}},
        {"hidden", [&] { host->SetVisibleProperty(false); }, {"root OnVisibilityChanged false"}},
        {"hidden again", [&] { host->SetVisibleProperty(false); }, {}},
        {"shown", [&] { host->SetVisibleProperty(true); }, {"root OnVisibilityChanged true"}},
        {"raised to the top", [&] { card->MoveControl(host, nullptr); }, {"root OnLayerChanged"}},
        {"left on top", [&] { card->MoveControl(host, nullptr); }, {}},
    };
    for (const Row &row : rows)
    {
        recorder.calls.clear();
        row.make();
        EXPECT_EQ(Log(names), row.heard) << row.change;
    }
}

TEST_F(WidgetRouterTest, ChoosingAToolTellsTheOpenHostsAndBrowseFiresADeferredTimer)
{
    // Only an editable stack lets the pointer tool take effect.
    (void)host->Close();
    stack->OpenWindow(kRyStackModeEditable);
    ASSERT_TRUE(host->IsOpenHost());
    RyExecContext context(host);
    recorder.calls.clear();
    RyChooseTool(context, nullptr, kRyToolPointer);
    EXPECT_EQ(Log(names), (std::vector<std::string>{"root OnStartEditing", "A OnStartEditing",
                                                    "B OnStartEditing"}));
    RyWidgetRef::ScheduleTimer(root, 0);
    RyWidgetRouter->Timer(*host, RyOwned<RyName>(RyNAME("internal")), RyValueOf(root));
    EXPECT_EQ(RyWidgetRef::Node(root)->flags, kRyWidgetTimerDeferred);
    recorder.calls.clear();
    RyChooseTool(context, nullptr, kRyToolBrowse);
    EXPECT_TRUE(Log(names).empty());
    EXPECT_EQ(RyWidgetRef::Node(root)->flags, kRyWidgetTimerPending);
    RyWidgetRouter->Timer(*host, RyOwned<RyName>(RyNAME("internal")), RyValueOf(root));
    EXPECT_EQ(Log(names), (std::vector<std::string>{"root OnTimer"}));
    stack->CloseWindow();
    host = nullptr;
}

} // namespace
