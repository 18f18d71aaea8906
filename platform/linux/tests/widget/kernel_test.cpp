// The widget kernel with assembled widget modules hosted on a card: the order of the lifecycle
// handlers, placing children, hit tests on the frame's edges, the one timer of a widget,
// frames, a parent destroyed under its children, and a failing "OnCreate".
#include <cmath>
#include <functional>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "modules/widget/event_router.h"
#include "modules/widget/module.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "testing/caught_error.h"

namespace
{

// Adds helpers to WidgetTest, whose recorder logs the handler calls the tests compare. Children
// lists a widget's children from the bottom up, which the expected texts below rely on.
class WidgetKernelTest : public WidgetTest
{
  protected:
    // The container's root and its two children, named for the log.
    std::map<RyCustomValueRef, std::string> NamesOf(RyWidget &host)
    {
        std::map<RyCustomValueRef, std::string> names;
        names[host.GetWidget()] = "root";
        std::vector<RyCustomValueRef> children = Children(host.GetWidget());
        // The names follow the stacking order, so A is the lower child and B the upper one.
        // Without exactly two children only the root is named, and nothing is read past the end of
        // the list.
        if (children.size() == 2)
        {
            names[children[0]] = "A";
            names[children[1]] = "B";
        }
        return names;
    }

    // The reference handed back belongs to the caller, which is why the tests wrap it in RyOwned.
    // EXPECT_TRUE is used because ASSERT_TRUE cannot return from a function with a result, so a
    // failed creation is reported and null comes back.
    RyCustomValueRef NewChild()
    {
        RyCustomValueRef child = nullptr;
        EXPECT_TRUE(RyWidgetRef::CreateChild(RyOwned<RyName>(RyNAME("test.recorder")), child));
        return child;
    }
};

TEST_F(WidgetKernelTest, OpeningGoesDownTheTreeAndClosingComesBackUp)
{
    LoadModule(ContainerModule());
    RyWidget *host = AddWidget("test.container");
    ASSERT_NE(host->GetWidget(), nullptr);
    // The recorder keeps widget references and Log turns them into names when asked, so the calls
    // made during creation can still be named here, after the widgets exist.
    auto names = NamesOf(*host);
    // Made: each child's "OnCreate" and frame while the container's own "OnCreate" runs.
    EXPECT_EQ(Log(names),
              (std::vector<std::string>{"A OnCreate", "A OnGeometryChanged", "B OnCreate",
                                        "B OnGeometryChanged", "root OnCreate"}));
    // Emptied before each phase, so that a list holds the calls of that phase alone and its order
    // can be compared whole.
    recorder.calls.clear();
    (void)host->Open();
    // The root opens before its children, which open from the bottom up, and the root's "OnAttach"
    // comes after the whole tree has opened.
    EXPECT_EQ(Log(names),
              (std::vector<std::string>{"root OnOpen", "A OnOpen", "B OnOpen", "root OnAttach"}));
    recorder.calls.clear();
    (void)host->Close();
    // The children go from the top down, B before A, and each is detached before it is closed. The
    // root is detached first but closed last, so its children close while it is still open.
    EXPECT_EQ(Log(names), (std::vector<std::string>{"root OnDetach", "B OnDetach", "B OnClose",
                                                    "A OnDetach", "A OnClose", "root OnClose"}));
}

// The module defines no handlers at all, so opening, painting and closing all meet missing ones. A
// missing handler has to count as success and must not leave an error pending for the next call to
// trip over.
TEST_F(WidgetKernelTest, AModuleWithoutOpenOrPaintHandlersOpensAndPaints)
{
    LoadModule("module test.empty widget\nuse __builtin__\n");
    RyWidget *host = AddWidget("test.empty");
    ASSERT_NE(host->GetWidget(), nullptr);
    (void)host->Open();
    RyGContextRef context = nullptr;
    // A row is 40 bytes, ten pixels of four bytes, so the 100 entries of the vector cover the ten
    // rows exactly. The vector has to stay alive and unresized until the context is released,
    // since the raster holds a bare pointer into it.
    RyGRaster raster = {kRyGRasterFormatARGB, 10, 10, 40, nullptr};
    std::vector<uint32_t> pixels(100, 0);
    raster.pixels = pixels.data();
    ASSERT_TRUE(RyGContextCreateWithRaster(raster, context));
    EXPECT_TRUE(RyWidgetRef::Paint(host->GetWidget(), context));
    RyGContextRelease(context);
    EXPECT_FALSE(RyErrorIsPending());
    (void)host->Close();
}

TEST_F(WidgetKernelTest, PlacingAboveAtTheBottomAndMovingWithinTheList)
{
    RyWidget *host = AddWidget("test.recorder");
    RyCustomValueRef root = host->GetWidget();
    RyOwned<RyCustomValue> a(NewChild()), b(NewChild()), c(NewChild());
    std::map<RyCustomValueRef, std::string> names = {{a, "a"}, {b, "b"}, {c, "c"}};
    // Reads the children afresh at each call and spells them from bottom to top, so "ab" means
    // that b lies over a.
    auto order = [&]()
    {
        std::string text;
        for (RyCustomValueRef child : Children(root))
            text += names[child];
        return text;
    };
    // A null relative widget stands for the whole list: with false as the last argument the child
    // goes to the top, with true to the bottom.
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, a, nullptr, false));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, b, nullptr, false));
    EXPECT_EQ(order(), "ab");
    // Above a, not below: directly above it.
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, c, a, false));
    EXPECT_EQ(order(), "acb");
    // At the bottom.
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, b, nullptr, true));
    EXPECT_EQ(order(), "bac");
    // A move above a widget higher than its old place lands directly above that widget.
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, b, a, false));
    EXPECT_EQ(order(), "abc");
    // Relative to itself: nothing.
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, b, b, true));
    EXPECT_EQ(order(), "abc");

    // Inside another widget: refused, both trees unchanged.
    RyWidget *other = AddWidget("test.recorder", {0, 0, 50, 50});
    // Moving a child between parents takes an explicit unplacing first. The refusal returns false
    // with an error, and a stays where it was under root.
    EXPECT_FALSE(RyWidgetRef::PlaceChild(other->GetWidget(), a, nullptr, false));
    EXPECT_EQ(TakeErrorMessage(), "Widget is already placed inside another widget");
    EXPECT_TRUE(Children(other->GetWidget()).empty());
    EXPECT_FALSE(RyWidgetRef::UnplaceChild(other->GetWidget(), a));
    EXPECT_EQ(TakeErrorMessage(), "Widget is not a child of this widget");
    // This child has no parent, so it gets past the check for another parent and reaches the check
    // of the relative widget, which fails because a is a child of root and not of other.
    RyOwned<RyCustomValue> loose(NewChild());
    EXPECT_FALSE(RyWidgetRef::PlaceChild(other->GetWidget(), loose, a, false));
    EXPECT_EQ(TakeErrorMessage(), "Relative widget is not a child of this widget");
    EXPECT_EQ(order(), "abc");
}

TEST_F(WidgetKernelTest, TheRightAndBottomEdgesAreOutside)
{
    // The frame starts at 100,100 and is 200 by 150, so it holds x from 100 up to but not
    // including 300, and y from 100 up to but not including 250. The points are in the coordinates
    // the frame is given in, not relative to the widget's corner.
    RyWidget *host = AddWidget("test.recorder", {100, 100, 200, 150});
    RyCustomValueRef root = host->GetWidget();
    struct Row
    {
        float x, y;
        bool inside;
    } rows[] = {
        {100, 100, true},  {299.5f, 249.5f, true}, {300, 120, false},
        {120, 250, false}, {99.9f, 120, false},    {120, 99.9f, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        // A miss is not a failure: the call still returns true and the null reference tells that
        // nothing was hit.
        RyCustomValueRef hit = nullptr;
        ASSERT_TRUE(RyWidgetRef::HitTest(root, {row.x, row.y}, hit));
        EXPECT_EQ(hit != nullptr, row.inside);
    }
}

// The hit test follows every change of the children: a new frame, a move to the top or the
// bottom, an unplacing and a placing again, each step asked at the same two points.
TEST_F(WidgetKernelTest, HitsFollowTheChildrenAsTheyChange)
{
    RyWidget *host = AddWidget("test.recorder", {0, 0, 100, 100});
    RyCustomValueRef root = host->GetWidget();
    RyOwned<RyCustomValue> a(NewChild()), b(NewChild());
    std::map<RyCustomValueRef, std::string> names = {{root, "root"}, {a, "a"}, {b, "b"}};
    // Child a covers 0 to 50 on both axes and b covers 25 to 75, so 30,30 lies in both and shows
    // which is on top. The point 60,10 lies in neither at first and shows when a frame grows or
    // moves over it.
    ASSERT_TRUE(RyWidgetRef::SetFrame(a, {0, 0, 50, 50}));
    ASSERT_TRUE(RyWidgetRef::SetFrame(b, {25, 25, 50, 50}));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, a, nullptr, false));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, b, nullptr, false));
    auto hits = [&]
    {
        std::string seen;
        for (RyWidgetPoint point : {RyWidgetPoint{30, 30}, RyWidgetPoint{60, 10}})
        {
            RyCustomValueRef hit = nullptr;
            EXPECT_TRUE(RyWidgetRef::HitTest(root, point, hit));
            seen += (seen.empty() ? "" : ",") + names[hit];
        }
        return seen;
    };
    // The steps build on each other, each starting from the tree the previous one left, so a row
    // cannot be moved or dropped without changing the answers after it. After the last step b
    // spans x 60 to 70 and y 0 to 20, and so takes 60,10 on its left edge.
    struct Row
    {
        const char *step;
        std::function<bool()> make;
        const char *hits;
    } rows[] = {
        {"as placed", [] { return true; }, "b,root"},
        {"a on top", [&] { return RyWidgetRef::PlaceChild(root, a, nullptr, false); }, "a,root"},
        {"a wider",
         [&] {
             return RyWidgetRef::SetFrame(a, {0, 0, 70, 50});
         },
         "a,a"},
        {"a at the bottom", [&] { return RyWidgetRef::PlaceChild(root, a, nullptr, true); }, "b,a"},
        {"b unplaced", [&] { return RyWidgetRef::UnplaceChild(root, b); }, "a,a"},
        {"b placed again, moved away",
         [&]
         {
             return RyWidgetRef::SetFrame(b, {60, 0, 10, 20}) &&
                    RyWidgetRef::PlaceChild(root, b, nullptr, false);
         },
         "a,b"},
    };
    for (const Row &row : rows)
    {
        ASSERT_TRUE(row.make()) << row.step;
        EXPECT_EQ(hits(), row.hits) << row.step;
    }
}

// The child hit last is hit again only while no child above it that meets it holds the point;
// a point outside every child hits the parent, and a NaN point, inside every frame, the top one.
TEST_F(WidgetKernelTest, ARepeatedHitGivesWayToTheChildrenAboveIt)
{
    RyWidget *host = AddWidget("test.recorder", {0, 0, 100, 100});
    RyCustomValueRef root = host->GetWidget();
    RyOwned<RyCustomValue> a(NewChild()), b(NewChild()), c(NewChild());
    std::map<RyCustomValueRef, std::string> names = {{root, "root"}, {a, "a"}, {b, "b"}, {c, "c"}};
    // Child b lies over the lower right corner of a, while c stands apart from both. So b can take
    // a point away from a, and c can never share an ordinary point with it.
    ASSERT_TRUE(RyWidgetRef::SetFrame(a, {0, 0, 60, 60}));
    ASSERT_TRUE(RyWidgetRef::SetFrame(b, {40, 40, 20, 20}));
    ASSERT_TRUE(RyWidgetRef::SetFrame(c, {70, 0, 20, 20}));
    for (RyCustomValueRef child : {a.get(), b.get(), c.get()})
        ASSERT_TRUE(RyWidgetRef::PlaceChild(root, child, nullptr, false));
    float nan = std::nanf("");
    std::string seen;
    // The order of the points matters, since each is asked after the hit before it. At 45,45 the
    // last hit is a, but b above it takes the point; 60,10 is on a's right edge and falls to the
    // root. The NaN point follows a hit on a and must still give c, the top child, which a search
    // among the children overlapping a would miss.
    for (RyWidgetPoint point : {RyWidgetPoint{10, 10},
                                {20, 20},
                                {45, 45},
                                {30, 30},
                                {75, 5},
                                {10, 10},
                                {60, 10},
                                {95, 95},
                                {10, 10},
                                {nan, nan},
                                {10, 10}})
    {
        RyCustomValueRef hit = nullptr;
        EXPECT_TRUE(RyWidgetRef::HitTest(root, point, hit));
        seen += (seen.empty() ? "" : ",") + names[hit];
    }
    EXPECT_EQ(seen, "a,a,b,a,c,a,root,root,a,c,a");
}

// A point goes down every level in that level's own coordinates to the deepest widget holding
// it, and again the same way after points that stopped higher up or missed the root.
TEST_F(WidgetKernelTest, HitsGoDownEveryLevelInItsOwnCoordinates)
{
    RyWidget *host = AddWidget("test.recorder", {0, 0, 100, 100});
    RyCustomValueRef root = host->GetWidget();
    RyOwned<RyCustomValue> a(NewChild()), b(NewChild()), c(NewChild()), d(NewChild());
    std::map<RyCustomValueRef, std::string> names = {{nullptr, "none"}, {root, "root"}, {a, "a"},
                                                     {b, "b"},          {c, "c"},       {d, "d"}};
    // In the host's coordinates a spans 10 to 60, b 15 to 35, c 40 to 50 and d 17 to 21. For d the
    // origins add up as 10 + 5 + 2 = 17.
    ASSERT_TRUE(RyWidgetRef::SetFrame(a, {10, 10, 50, 50}));
    ASSERT_TRUE(RyWidgetRef::SetFrame(b, {5, 5, 20, 20}));
    ASSERT_TRUE(RyWidgetRef::SetFrame(c, {30, 30, 10, 10}));
    ASSERT_TRUE(RyWidgetRef::SetFrame(d, {2, 2, 4, 4}));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, a, nullptr, false));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(a, b, nullptr, false));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(a, c, nullptr, false));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(b, d, nullptr, false));
    std::string seen;
    // The point 18,18 becomes 8,8 in a and 3,3 in b, inside d's span of 2 to 6. At 16,16 it is 1,1
    // in b, short of d, and 21,18 is on d's right edge, so both stop at b. The point 105,5 misses
    // the root and gives null, named "none".
    for (RyWidgetPoint point : {RyWidgetPoint{18, 18},
                                {18, 18},
                                {16, 16},
                                {20.9f, 20.9f},
                                {21, 18},
                                {45, 45},
                                {55, 55},
                                {65, 65},
                                {18, 18},
                                {105, 5},
                                {18, 18}})
    {
        RyCustomValueRef hit = nullptr;
        EXPECT_TRUE(RyWidgetRef::HitTest(root, point, hit));
        seen += (seen.empty() ? "" : ",") + names[hit];
    }
    EXPECT_EQ(seen, "d,d,b,d,b,c,a,root,d,none,d");
}

// A grandchild's host is its root's, through every change of the tree above it, and none once
// the root has gone with its host.
TEST_F(WidgetKernelTest, AGrandchildFindsItsHostThroughEveryChangeOfItsTree)
{
    RyWidget *host = AddWidget("test.recorder", {0, 0, 100, 100});
    RyOwned<RyCustomValue> child(NewChild()), grandchild(NewChild());
    // Looked up again at each call, so a host remembered from before a change in the tree would
    // show up as a wrong answer.
    auto host_of = [&] { return RyWidgetRef::Node(grandchild)->GetHost(); };
    ASSERT_TRUE(RyWidgetRef::PlaceChild(child, grandchild, nullptr, false));
    EXPECT_EQ(host_of(), nullptr);
    ASSERT_TRUE(RyWidgetRef::PlaceChild(host->GetWidget(), child, nullptr, false));
    EXPECT_EQ(host_of(), host);
    ASSERT_TRUE(RyWidgetRef::UnplaceChild(host->GetWidget(), child));
    EXPECT_EQ(host_of(), nullptr);
    ASSERT_TRUE(RyWidgetRef::PlaceChild(host->GetWidget(), child, nullptr, false));
    // Here the link is cut below the child, which itself stays placed, so the grandchild alone
    // loses its host.
    ASSERT_TRUE(RyWidgetRef::UnplaceChild(child, grandchild));
    EXPECT_EQ(host_of(), nullptr);
    ASSERT_TRUE(RyWidgetRef::PlaceChild(child, grandchild, nullptr, false));
    EXPECT_EQ(host_of(), host);
    // The root goes with its host while the test still owns the child. The child's parent link has
    // to be cleared then, or the grandchild's way up to a host would lead through a destroyed
    // widget.
    ASSERT_TRUE(host->Delete(false));
    delete host;
    EXPECT_EQ(RyWidgetRef::Node(child)->GetParent(), nullptr);
    EXPECT_EQ(RyWidgetRef::Node(child)->GetHost(), nullptr);
    EXPECT_EQ(host_of(), nullptr);
}

TEST_F(WidgetKernelTest, ASecondTimerReplacesTheFirstAndIsDueInSeconds)
{
    RyWidget *host = AddWidget("test.recorder");
    (void)host->Open();
    RyCustomValueRef root = host->GetWidget();
    RyScreenContext &screen = RyScreenContextGet();
    // The clock is read on both sides of the scheduling, so the due time must lie between the two
    // readings plus 0.25, however slowly the test runs.
    double before = RyScreenGetCurrentTime();
    RyWidgetRef::ScheduleTimer(root, 5);
    RyWidgetRef::ScheduleTimer(root, 0.25);
    double after = RyScreenGetCurrentTime();
    uint32_t count = 0;
    double due = 0;
    // A timer is a pending message aimed at the host control, not at the widget. Had the first
    // timer been kept, the count would be 2.
    for (const RyPendingMessage &message : screen.GetTimedMessages())
        if (message.target == host->GetHandle())
        {
            count++;
            due = message.fire_time;
        }
    EXPECT_EQ(count, 1u);
    // A quarter of a second on the screen's clock, not 250 seconds.
    EXPECT_GE(due, before + 0.25);
    EXPECT_LE(due, after + 0.25);
    EXPECT_EQ(RyWidgetRef::Node(root)->flags, kRyWidgetTimerPending);
    RyWidgetRef::CancelTimer(root);
    // This counts the pending messages of the whole screen, so it also shows that the replaced
    // timer left nothing behind.
    EXPECT_EQ(screen.PendingMessageCount(), 0u);
    EXPECT_EQ(RyWidgetRef::Node(root)->flags, 0);
    (void)host->Close();
}

// A timer that comes due under the pointer tool runs no handler. Its flag goes from pending to
// deferred, the change to browse makes it pending again, and the next delivery runs "OnTimer".
TEST_F(WidgetKernelTest, ATimerUnderThePointerToolWaitsForBrowse)
{
    // Only an editable stack lets the pointer tool take effect.
    stack->OpenWindow(kRyStackModeEditable);
    RyWidget *host = AddWidget("test.recorder");
    ASSERT_TRUE(host->IsOpenHost());
    RyCustomValueRef root = host->GetWidget();
    std::map<RyCustomValueRef, std::string> names = {{root, "root"}};
    recorder.calls.clear();
    RyCurrentTool = kRyToolPointer;
    RyWidgetRef::ScheduleTimer(root, 0);
    // Delivered as the pending message would be.
    RyWidgetRouter->Timer(*host, RyOwned<RyName>(RyNAME("internal")), RyValueOf(root));
    EXPECT_TRUE(Log(names).empty());
    EXPECT_EQ(RyWidgetRef::Node(root)->flags, kRyWidgetTimerDeferred);
    // The tool is switched before the widget is told, so that the delivery below finds the browse
    // tool in force.
    RyCurrentTool = kRyToolBrowse;
    EXPECT_TRUE(RyWidgetRef::ToolChanged(root, kRyToolBrowse));
    EXPECT_EQ(RyWidgetRef::Node(root)->flags, kRyWidgetTimerPending);
    RyWidgetRouter->Timer(*host, RyOwned<RyName>(RyNAME("internal")), RyValueOf(root));
    EXPECT_EQ(Log(names), (std::vector<std::string>{"root OnTimer"}));
    stack->CloseWindow();
}

TEST_F(WidgetKernelTest, AnEqualFrameSendsNoGeometryChange)
{
    RyOwned<RyCustomValue> child(NewChild());
    std::map<RyCustomValueRef, std::string> names = {{child, "c"}};
    recorder.calls.clear();
    ASSERT_TRUE(RyWidgetRef::SetFrame(child, {1, 2, 3, 4}));
    // Setting the same frame or the same disabled state again succeeds but sends nothing, so four
    // calls leave two entries in the log.
    ASSERT_TRUE(RyWidgetRef::SetFrame(child, {1, 2, 3, 4}));
    ASSERT_TRUE(RyWidgetRef::SetDisabled(child, true));
    ASSERT_TRUE(RyWidgetRef::SetDisabled(child, true));
    EXPECT_EQ(Log(names),
              (std::vector<std::string>{"c OnGeometryChanged", "c OnParentPropertyChanged"}));
}

TEST_F(WidgetKernelTest, ChildrenOutliveADestroyedParentWithNoParent)
{
    RyOwned<RyCustomValue> parent(NewChild()), child(NewChild());
    ASSERT_TRUE(RyWidgetRef::PlaceChild(parent, child, nullptr, false));
    EXPECT_EQ(RyWidgetRef::Node(child)->GetParent(), parent.get());
    recorder.calls.clear();
    // Drops the test's reference to the parent, which destroys it at once, as the recorded
    // "OnDestroy" shows. The child lives on through the test's own reference, with its parent link
    // cleared and its instance intact.
    parent.reset(nullptr);
    EXPECT_EQ(RyWidgetRef::Node(child)->GetParent(), nullptr);
    EXPECT_NE(RyWidgetRef::Node(child)->instance, nullptr);
    // The parent heard "OnDestroy", with no current widget to reach.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].event, "OnDestroy");
    EXPECT_EQ(recorder.calls[0].widget, nullptr);
}

TEST_F(WidgetKernelTest, AFailingCreateLeavesNoInstanceAndTheControlNoWidget)
{
    recorder.failing = {"OnCreate"};
    RyWidget *host = AddWidget("test.recorder");
    // The control outlives the failed "OnCreate" and keeps its kind, but has no widget, and the
    // error is not left pending. CreateChild below differs: it returns false and leaves the
    // handler's error to its caller.
    EXPECT_EQ(host->GetWidget(), nullptr);
    EXPECT_TRUE(RyNameIsEqualToCaseless(host->GetKind(), RyOwned<RyName>(RyNAME("test.recorder"))));
    EXPECT_FALSE(RyErrorIsPending());
    RyCustomValueRef child = nullptr;
    EXPECT_FALSE(RyWidgetRef::CreateChild(RyOwned<RyName>(RyNAME("test.recorder")), child));
    EXPECT_EQ(TakeErrorMessage(), "recorded failure");
    // An unknown kind, and a library taken for a widget.
    EXPECT_FALSE(RyWidgetRef::CreateChild(RyOwned<RyName>(RyNAME("no.such.module")), child));
    EXPECT_EQ(TakeErrorMessage(), "unknown module 'no.such.module'");
    EXPECT_FALSE(RyWidgetRef::CreateChild(RyOwned<RyName>(RyNAME("com.vantrel.string")), child));
    EXPECT_EQ(TakeErrorMessage(), "'com.vantrel.string' is not a widget module");
}

} // namespace
