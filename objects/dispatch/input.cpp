// Window input reaching the root: the window's stack takes it, unless a menu is open, whose
// stack takes the mouse and the keys wherever they happen, or whose button does when it has no
// stack (at points of the screen: the window's place and the point in it). A move also makes the
// window's stack the stack under the mouse, so that the stack the mouse left hears of it first.
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/globals.h"
#include "objects/object/handle.h"
#include "objects/system/clipboard.h"
#include "platform/interface/screen_context.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

namespace
{

constexpr uint16_t kAltModifier = 4;
constexpr uint32_t kDragActionNone = 0;
// Copy, which a drag offers unless a script allows more.
constexpr uint32_t kDragActionsDefault = 2;

// The result is null when no menu stack is open and the window belongs to no stack, so callers
// test it. A menu that is a button without a stack does not show up here, which is why the input
// methods ask GetScreenMenuButton before they call this.
RyStack *Target(const RyDispatch &root, const RyPlatformWindow &window)
{
    RyStack *menu = root.GetMenuStack();
    return menu != nullptr ? menu : root.FindStackByWindowId(window);
}

// The stack the debugger stopped in hears neither: its handlers must not run meanwhile.
void TellMouseLeft(RyObject *stack)
{
    // The handle can hold any object or none, as on the first move of all, so the type is checked
    // before the cast.
    if (stack != nullptr && stack->GetType() == kRyTypeStack && !RyIsDebuggerStack(stack))
        static_cast<RyStack *>(stack)->MouseLeave();
}

void TellMouseEntered(RyStack *stack)
{
    if (!RyIsDebuggerStack(stack)) stack->EnterWindow();
}

} // namespace

void RyDispatch::MouseMove(const RyPlatformWindow &window, int16_t x, int16_t y)
{
    RyStack *stack = FindStackByWindowId(window);
    if (stack == nullptr) return;
    // The button hears screen points, the stack's place plus the point in its window: with the
    // stack at 200,100 a move to 15,30 reaches it as 215,130. This path sends no leave or enter
    // messages, and the record keeps the window's point as it came.
    if (RyControl *button = GetScreenMenuButton())
    {
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, stack);
        RyInputState.mouse_x = x;
        RyInputState.mouse_y = y;
        const RyRectangle &at = stack->GetRect();
        (void)button->MouseMove(int16_t(at.x + x), int16_t(at.y + y));
        return;
    }
    RyObject *previous = RyObjectHandle::Get(RyInputState.mouse_stack);
    // The stack hears points of its card, whatever its view's scale and scroll.
    RyPoint at = stack->WindowToStackLoc({x, y});
    // A press reports where it happened; the stack has heard of that point already.
    if (previous == stack && at.x == RyInputState.mouse_x && at.y == RyInputState.mouse_y) return;
    // The handle changes before the messages go out, so whatever they run already finds the new
    // stack under the mouse. The recorded point follows after them, and during both messages it is
    // still the old one.
    if (previous != stack)
    {
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, stack);
        TellMouseLeft(previous);
        TellMouseEntered(stack);
    }
    RyInputState.mouse_x = at.x;
    RyInputState.mouse_y = at.y;
    // The target is looked up afresh here, after the leave and enter messages have run, and with a
    // menu open it is the menu's stack although the record names the window's.
    if (RyStack *target = Target(*this, window)) target->MouseMove(at.x, at.y);
}

// The reset is skipped while a menu stack is open or a drag is running. DoDragSource keeps
// m_drag_source set for the whole of the drag, and a press arriving then would otherwise empty the
// board that the drag is still carrying.
void RyDispatch::MouseDown(const RyPlatformWindow &window, uint32_t button)
{
    // A press begins anew what a drag from here may carry.
    if (GetMenuStack() == nullptr && !m_drag_source)
    {
        RyDragAction = kDragActionNone;
        RyDragImage = 0;
        RyDragImageOffsetX = RyDragImageOffsetY = 0;
        RyAllowableDragActions = kDragActionsDefault;
        if (RyDragBoard != nullptr) RyDragBoard->Clear();
    }
    if (RyControl *free = GetScreenMenuButton())
    {
        (void)free->MouseDown(button);
        return;
    }
    if (RyStack *target = Target(*this, window))
    {
        // A press brings no point of its own, so the click takes the one the last move recorded.
        // It is stored before the stack hears the press, so that code run by MouseDown can already
        // read it.
        RyObjectHandle::AssignFromObject(RyInputState.click_stack, target);
        RyInputState.click_x = RyInputState.mouse_x;
        RyInputState.click_y = RyInputState.mouse_y;
        target->MouseDown(button);
    }
}

void RyDispatch::MouseUp(const RyPlatformWindow &window, uint32_t button)
{
    if (RyControl *free = GetScreenMenuButton())
    {
        (void)free->MouseUp(button, false);
        return;
    }
    if (RyStack *target = Target(*this, window)) target->MouseUp(button, false);
}

// A button menu takes the second press as an ordinary one. Unlike MouseDown, this neither resets
// the drag settings nor records a new click point.
void RyDispatch::DoubleDown(const RyPlatformWindow &window, uint32_t button)
{
    if (RyControl *free = GetScreenMenuButton())
    {
        (void)free->MouseDown(button);
        return;
    }
    if (RyStack *target = Target(*this, window)) target->DoubleDown(button);
}

void RyDispatch::DoubleUp(const RyPlatformWindow &window, uint32_t button)
{
    if (RyControl *free = GetScreenMenuButton())
    {
        (void)free->MouseUp(button, false);
        return;
    }
    if (RyStack *target = Target(*this, window)) target->DoubleUp(button);
}

bool RyDispatch::KeyDown(const RyPlatformWindow &window, const char *text, uint32_t key)
{
    bool alt = (RyInputState.modifiers & kAltModifier) != 0;
    // The flag makes the redraw happen once, at the first key pressed with the modifier down, and
    // not again for each repeat. It runs ahead of the menu test, so the display changes whoever
    // takes the key.
    if (alt && !m_show_accelerators)
    {
        m_show_accelerators = true;
        RyRedrawDirtyAllStacks();
    }
    if (RyControl *free = GetScreenMenuButton()) return free->KeyDown(text, key);
    RyStack *target = Target(*this, window);
    if (target != nullptr && target->KeyDown(text, key)) return true;
    // Accelerators come last: they are tried when the modifier is down and the target refused the
    // key or there was no target. A button menu has returned before this point, so its keys never
    // get here.
    return alt && RyOpenStacks != nullptr && RyOpenStacks->HandleAccelerator(key);
}

bool RyDispatch::KeyUp(const RyPlatformWindow &window, const char *text, uint32_t key)
{
    // What counts is the modifier state, not which key was released: letting go of another key
    // with the modifier still down keeps the accelerators showing.
    if ((RyInputState.modifiers & kAltModifier) == 0 && m_show_accelerators)
    {
        m_show_accelerators = false;
        RyRedrawDirtyAllStacks();
    }
    if (RyControl *free = GetScreenMenuButton()) return free->KeyUp(text, key);
    RyStack *target = Target(*this, window);
    return target != nullptr && target->KeyUp(text, key);
}

// Focus goes to the window's own stack even while a menu is open, unlike keys and presses.
void RyDispatch::WindowFocusIn(const RyPlatformWindow &window)
{
    if (RyStack *stack = FindStackByWindowId(window)) stack->KeyFocusIn();
}

void RyDispatch::WindowFocusOut(const RyPlatformWindow &window)
{
    if (RyStack *stack = FindStackByWindowId(window)) stack->KeyFocusOut();
}

// The wheel names no window; it goes to the stack last recorded under the mouse and is dropped
// when there is none.
void RyDispatch::MouseWheel(uint32_t key)
{
    RyObject *object = RyObjectHandle::Get(RyInputState.mouse_stack);
    if (object == nullptr || object->GetType() != kRyTypeStack) return;
    static_cast<RyStack *>(object)->WheelStep(key);
}

// Returns false when the window has no stack. Otherwise the stack becomes the one under the mouse,
// with the same leave and enter messages as a move, but the recorded point is left alone.
bool RyDispatch::WindowSetCursor(const RyPlatformWindow &window)
{
    RyStack *stack = FindStackByWindowId(window);
    if (stack == nullptr) return false;
    RyObject *previous = RyObjectHandle::Get(RyInputState.mouse_stack);
    RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, stack);
    RyStackResetCursor(stack, false);
    if (previous == stack) return true;
    TellMouseLeft(previous);
    TellMouseEntered(stack);
    return true;
}

// Tells whether the pointer is still within the window of the recorded stack. The right and bottom
// edges are outside: a window at x 100 with width 200 holds 100 to 299. A stack with no window, or
// one whose geometry cannot be read, counts as left.
bool RyDispatch::TrackMouse()
{
    RyObject *object = RyObjectHandle::Get(RyInputState.mouse_stack);
    if (object == nullptr || object->GetType() != kRyTypeStack) return false;
    auto *stack = static_cast<RyStack *>(object);
    RyRectangle rect = {};
    int16_t x = 0, y = 0;
    RyScreenContext &screen = RyScreenContextGet();
    screen.QueryMouse(x, y);
    if (const RyPlatformWindow *window = stack->GetWindow())
        if (screen.GetWindowGeometry(*window, rect) && x >= rect.x && y >= rect.y &&
            x < rect.x + rect.width && y < rect.y + rect.height)
            return true;
    // The record is cleared before the stack hears of it, so later calls return false at once and
    // the leave message is not sent again.
    RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
    TellMouseLeft(stack);
    return false;
}

void RyDispatch::WindowReshape(const RyPlatformWindow &window)
{
    if (RyStack *stack = FindStackByWindowId(window)) stack->Reconfigure();
}

void RyDispatch::WindowExposed(const RyPlatformWindow &window, const RyRectangle &rect)
{
    // The exposed area comes in window coordinates and is converted first, since the stack marks
    // dirty areas in its own.
    if (RyStack *stack = FindStackByWindowId(window))
        stack->DirtyRect(stack->WindowRectToStack(rect));
}

void RyDispatch::WindowIconify(const RyPlatformWindow &window)
{
    if (RyStack *stack = FindStackByWindowId(window)) stack->Iconify();
}

void RyDispatch::WindowUniconify(const RyPlatformWindow &window)
{
    if (RyStack *stack = FindStackByWindowId(window)) stack->Uniconify();
}

void RyDispatch::WindowCloseRequest(const RyPlatformWindow &window)
{
    if (RyStack *stack = FindStackByWindowId(window)) stack->CloseRequest();
}
