// The rules of a native view, over a view that records what it is asked to do: when geometry is
// applied at once, when it waits, and what the tool and visibility do to the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/interface/native_view.h"

namespace
{

class Owner : public RyNativeViewOwner
{
  public:
    uint64_t GetNativeViewWindow() override { return 1; }
    // Rectangles are mapped unchanged, so the x a test sets is the x the view applies and logs.
    RyRectangle MapNativeViewRect(const RyRectangle &rect) override { return rect; }
    void RedrawNativeViewOwner() override { redraws++; }
    uint32_t GetNativeViewTool() override { return tool; }
    int redraws = 0;
    uint32_t tool = 1;
};

// Each operation that matters for order adds one entry to the calls, so a test can count the moves
// or look at the last thing that happened.
class RecordingView : public RyNativeView
{
  public:
    using RyNativeView::RyNativeView;
    uint64_t GetNativeView() const override { return 7; }
    std::vector<std::string> calls;
    RyRectangle applied = {0, 0, 0, 0};
    bool shown = false;

  protected:
    void DoAttach() override { calls.push_back("attach"); }
    void DoDetach() override { calls.push_back("detach"); }
    bool DoPaint(RyGContext *) override
    {
        calls.push_back("paint");
        return true;
    }
    // Visibility is kept as a state and not logged, so it never adds an entry between the others.
    void DoSetVisible(bool visible) override { shown = visible; }
    void DoSetRect(const RyRectangle &rect) override
    {
        applied = rect;
        calls.push_back("rect " + std::to_string(rect.x));
    }
    void DoSetContentRect(const RyRectangle &) override { calls.push_back("content"); }
    void DoSyncLayer(RyNativeView *) override { calls.push_back("layer"); }
    bool DoIsHeldIn(uint64_t) const override { return false; }
};

RyRectangle At(int16_t x)
{
    return {x, 0, 50, 20};
}

// Counts by the start of an entry: "rect" matches both "rect 0" and "rect 999", whatever x was
// applied.
size_t Count(const std::vector<std::string> &calls, const std::string &prefix)
{
    size_t n = 0;
    for (const std::string &call : calls)
        n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

TEST(NativeView, HiddenRenderableViewWaitsAndCatchesUpWhenShown)
{
    Owner owner;
    RecordingView view(&owner);
    view.Open();
    // A thousand moves while hidden leave only the last one pending. Showing the view then applies
    // one rectangle, the one with x = 999.
    for (int16_t x = 0; x < 1000; x++)
        view.SetRect(At(x));
    EXPECT_EQ(Count(view.calls, "rect"), 0u) << "a hidden view that can be drawn is not moved";
    view.SetVisible(true);
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(Count(view.calls, "rect"), 1u);
    EXPECT_EQ(view.applied.x, 999);
    // Cleared so that the count below covers the ten visible moves alone, without the one made on
    // showing.
    view.calls.clear();
    for (int16_t x = 0; x < 10; x++)
        view.SetRect(At(x));
    EXPECT_EQ(Count(view.calls, "rect"), 10u) << "a visible one follows every move";
    view.SetVisible(false);
    view.SetRect(At(500));
    EXPECT_EQ(view.applied.x, 9) << "hidden again: the move waits";
    // The recording view never looks at the context, so null will do. The pending x = 500 replaces
    // 9 although the view is still hidden.
    EXPECT_TRUE(view.Paint(nullptr));
    EXPECT_EQ(view.applied.x, 500) << "painting catches up first";
}

TEST(NativeView, ViewThatCannotRenderTakesEveryChangeAtOnce)
{
    Owner owner;
    RecordingView view(&owner);
    view.SetCanRenderToContext(false);
    // Drops whatever the switch itself logged, so that the five entries counted come from the five
    // moves. The view is neither opened nor shown, yet each move is applied.
    view.calls.clear();
    for (int16_t x = 0; x < 5; x++)
        view.SetRect(At(x));
    EXPECT_EQ(Count(view.calls, "rect"), 5u);
    EXPECT_FALSE(view.shown);
}

TEST(NativeView, PointerToolHidesAndBrowseShowsAtTheRectSetMeanwhile)
{
    Owner owner;
    RecordingView view(&owner);
    view.Open();
    view.SetVisible(true);
    view.SetRect(At(10));
    owner.tool = 8;
    // The call names no view: the open view is reached by itself and asks its owner for the tool.
    // The owner's tool must therefore be set before the call.
    RyNativeViewsToolChanged();
    EXPECT_FALSE(view.shown);
    EXPECT_EQ(owner.redraws, 1);
    // Set while the tool hides the view, so x stays 10 until the browse tool shows it again, and
    // then goes straight to 40.
    view.SetRect(At(40));
    EXPECT_EQ(view.applied.x, 10);
    owner.tool = 1;
    RyNativeViewsToolChanged();
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.applied.x, 40);
    owner.tool = 10;
    RyNativeViewsToolChanged();
    EXPECT_TRUE(view.shown) << "the help tool shows views too";
    view.Close();
    EXPECT_EQ(view.calls.back(), "detach");
}

} // namespace
