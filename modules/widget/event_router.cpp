// How input reaches widgets. A press goes to the widget under the pointer and bubbles up its
// ancestors until a handler keeps it; a move sends leave, enter and move to the widgets concerned
// and all their ancestors; the wheel arrives as key codes; touches of one gesture all go to the
// widget the first one started on. The target is saved and restored around every dispatch, since
// handlers may re-enter the router.
#include "modules/widget/event_router.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/widget/host_control.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/event_queue.h"
#include "stack/window/engine_view.h"

RyWidgetEventRouter *RyWidgetRouter = nullptr;

namespace
{

// The wheel's key codes.
enum : uint32_t
{
    kWheelDown = 65308,
    kWheelUp = 65309,
    kWheelLeft = 65310,
    kWheelRight = 65311,
};

// A null widget and a widget without a host both give null, so callers need just one check.
RyWidget *HostOf(RyCustomValueRef widget)
{
    return widget != nullptr ? RyWidgetRef::Node(widget)->GetHost() : nullptr;
}

bool OnResizeHandle(RyWidget &host, int16_t x, int16_t y)
{
    RyRectangle handles[8];
    RyControl::GetHandleRects(host.GetRect(), handles);
    return std::any_of(std::begin(handles), std::end(handles),
                       [&](const RyRectangle &handle)
                       { return RyRectangleContainsPoint(handle, x, y); });
}

} // namespace

// The starting positions lie where no 16-bit pointer coordinate can be. The first move therefore
// counts as movement, and the first press is far from any earlier click.
RyWidgetEventRouter::RyWidgetEventRouter(uint32_t double_click_interval,
                                         float double_click_distance)
    : m_mouse{FLT_MIN, FLT_MAX}, m_click{FLT_MIN, FLT_MAX},
      m_double_click_interval(double_click_interval), m_double_click_distance(double_click_distance)
{
}

// The three slots own references, and assigning null gives each one back.
RyWidgetEventRouter::~RyWidgetEventRouter()
{
    Assign(m_focus, nullptr);
    Assign(m_pressed, nullptr);
    Assign(m_touch_widget, nullptr);
}

// The new widget is retained before the old one is released, so assigning the widget a slot
// already holds cannot destroy it. The slot shows the new value by the time the old one goes.
void RyWidgetEventRouter::Assign(RyCustomValueRef &x_slot, RyCustomValueRef widget)
{
    RyCustomValueRef old = x_slot;
    x_slot = widget != nullptr ? static_cast<RyCustomValueRef>(RyValueRetain(widget)) : nullptr;
    RyValueRelease(old);
}

bool RyWidgetEventRouter::BelongsTo(RyCustomValueRef widget, RyWidget &host)
{
    return widget != nullptr && HostOf(widget) == &host;
}

// Swaps the target without retaining or releasing either value. The caller can put the returned
// one back later, and must see to it that the target outlives its use here.
RyValueRef RyWidgetEventRouter::SetTarget(RyValueRef target)
{
    RyValueRef previous = m_target;
    m_target = target;
    return previous;
}

// A failing handler counts as one that let the event pass: its error is reset and the walk goes
// on, but the result is false. A handler that keeps the event ends the walk without making the
// result false.
bool RyWidgetEventRouter::DispatchBubbling(RyCustomValueRef widget, RyWidgetEvent event,
                                           RyValueRef *arguments, uint32_t count)
{
    RyOwned<RyCustomValue> current(static_cast<RyCustomValueRef>(RyValueRetain(widget)));
    RyWidgetHostRun run(HostOf(widget));
    RyValueRef remembered = m_target;
    m_target = RyValueOf(widget);
    bool ok = true;
    while (current)
    {
        // The widget the event starts at sees null as the target; each ancestor sees the child the
        // event came up from. For a button in a group in a root, the button sees null, the group
        // sees the button and the root sees the group.
        if (m_target == RyValueOf(current.get())) m_target = RyValueOf(kRyNull);
        bool bubble = true;
        if (!RyWidgetRef::SendEvent(current, event, arguments, count, bubble))
        {
            RyErrorReset();
            bubble = true;
            ok = false;
        }
        if (!bubble) break;
        m_target = RyValueOf(current.get());
        // The parent is read after the handler has run, so a handler that moves the widget changes
        // the rest of the path. The reference in current keeps the node alive for this.
        RyCustomValueRef parent = RyWidgetRef::Node(current)->GetParent();
        current.reset(parent != nullptr ? static_cast<RyCustomValueRef>(RyValueRetain(parent))
                                        : nullptr);
    }
    // Reached after a kept event as well as after the root, so both ways out restore the target.
    m_target = remembered;
    return ok;
}

// Unlike bubbling, no handler can stop this walk, and a failing one does not cut it short. The
// target runs the same way: null for the widget itself, then the child below for each ancestor.
bool RyWidgetEventRouter::DispatchToAncestors(RyCustomValueRef widget, RyWidgetEvent event)
{
    RyOwned<RyCustomValue> current(static_cast<RyCustomValueRef>(RyValueRetain(widget)));
    RyWidgetHostRun run(HostOf(widget));
    RyValueRef remembered = m_target;
    m_target = RyValueOf(kRyNull);
    bool ok = true;
    while (current)
    {
        if (!RyWidgetRef::SendEvent(current, event))
        {
            RyErrorReset();
            ok = false;
        }
        m_target = RyValueOf(current.get());
        RyCustomValueRef parent = RyWidgetRef::Node(current)->GetParent();
        current.reset(parent != nullptr ? static_cast<RyCustomValueRef>(RyValueRetain(parent))
                                        : nullptr);
    }
    m_target = remembered;
    return ok;
}

void RyWidgetEventRouter::MouseEnterWidget(RyCustomValueRef widget)
{
    (void)DispatchToAncestors(widget, kRyWidgetEventMouseEnter);
    // The widget is used again after its handlers have run, so callers must hold a reference to
    // it. The host's mouse control changes only when the widget itself is the root, not when the
    // walk merely passes through the root.
    if (RyWidgetRef::Node(widget)->IsRoot())
        if (RyWidget *host = HostOf(widget)) host->SetMouseControl(true);
}

void RyWidgetEventRouter::MouseLeaveWidget(RyCustomValueRef widget)
{
    (void)DispatchToAncestors(widget, kRyWidgetEventMouseLeave);
    if (RyWidgetRef::Node(widget)->IsRoot())
        if (RyWidget *host = HostOf(widget)) host->SetMouseControl(false);
}

void RyWidgetEventRouter::HostOpened(RyWidget &host)
{
    RyCustomValueRef root = host.GetWidget();
    if (root == nullptr) return;
    // A host opened again while still listed is not added twice, which would make it hear each
    // tool change twice.
    if (std::none_of(m_open_hosts.begin(), m_open_hosts.end(),
                     [&](const RyOwnedHandle &open) { return open.Resolve() == &host; }))
    {
        // Without room to list it, the host only misses the tool changes.
        try
        {
            // The list keeps handles instead of plain pointers, so a host that has since gone can
            // be recognised and dropped.
            m_open_hosts.push_back(RyOwnedHandle::Retaining(host.GetHandle()));
        }
        catch (const std::bad_alloc &)
        {
        }
    }
    (void)RyWidgetRef::Open(root);
    // The tool is reported after the opening, and only when it is not browse.
    if (RyCurrentTool != kRyToolBrowse) (void)RyWidgetRef::ToolChanged(root, RyCurrentTool);
}

bool RyWidgetEventRouter::MouseLeave(RyWidget &host)
{
    // The press is cancelled before the focus is left, so the pressed widget hears the cancel
    // first and the leave message follows.
    if (BelongsTo(m_pressed, host))
    {
        RyOwned<RyCustomValue> pressed(static_cast<RyCustomValueRef>(RyValueRetain(m_pressed)));
        (void)CancelPress(pressed);
    }
    if (BelongsTo(m_focus, host))
    {
        RyOwned<RyCustomValue> focus(static_cast<RyCustomValueRef>(RyValueRetain(m_focus)));
        // The slot is emptied before the message goes out, so a handler that re-enters the router
        // no longer finds this focus. The local reference keeps the widget alive meanwhile.
        Assign(m_focus, nullptr);
        MouseLeaveWidget(focus);
    }
    return true;
}

void RyWidgetEventRouter::HostClosed(RyWidget &host)
{
    // Handles that no longer resolve are dropped along with the closing host.
    std::erase_if(m_open_hosts, [&](const RyOwnedHandle &open)
                  { return !open.IsValid() || open.Resolve() == &host; });
    (void)MouseLeave(host);
    // The root is read after the leave messages, since their handlers may have changed it. Press,
    // focus and touches are all ended before the close, so widgets hear of them first.
    RyCustomValueRef root = host.GetWidget();
    if (root == nullptr) return;
    RyOwned<RyCustomValue> keep(static_cast<RyCustomValueRef>(RyValueRetain(root)));
    CancelTouches(root);
    (void)RyWidgetRef::Close(root);
}

bool RyWidgetEventRouter::MouseMove(RyWidget &host, int16_t x, int16_t y)
{
    return host.IsInteractive() && MouseMoveInteractive(host, x, y);
}

bool RyWidgetEventRouter::MouseMoveInteractive(RyWidget &host, int16_t x, int16_t y)
{
    RyCustomValueRef root = host.GetWidget();
    if (root == nullptr) return false;
    RyCustomValueRef hit = nullptr;
    if (!RyWidgetRef::HitTest(root, {float(x), float(y)}, hit))
    {
        // A failed hit test is treated as a miss, and its error goes no further.
        RyErrorReset();
        hit = nullptr;
    }
    // A selected host's resize handles stick out of its rectangle; over them the root is hit.
    if (hit == nullptr && host.HasState(kRyObjectStateSelected) && OnResizeHandle(host, x, y))
        hit = root;
    // Handlers run below may delete the widget that was hit; this reference keeps it alive until
    // the move is finished.
    RyOwned<RyCustomValue> hit_widget(
        hit != nullptr ? static_cast<RyCustomValueRef>(RyValueRetain(hit)) : nullptr);
    // A miss in this host must not disturb a focus or press that belongs to another one. The
    // stored pointer position is left alone too.
    if (hit == nullptr && ((m_focus != nullptr && !BelongsTo(m_focus, host)) ||
                           (m_pressed != nullptr && !BelongsTo(m_pressed, host))))
        return false;
    // The widget under the pointer can change while the pointer stands still, as when WidgetPlaced
    // replays the last position. Enter and leave are then sent, but no move.
    bool moved = m_mouse.x != float(x) || m_mouse.y != float(y);
    m_mouse = {float(x), float(y)};
    if (m_pressed != nullptr)
    {
        RyOwned<RyCustomValue> pressed(static_cast<RyCustomValueRef>(RyValueRetain(m_pressed)));
        // While a button is held, the pressed widget alone gets the messages. Press on A and move
        // onto B: A hears leave and the focus becomes B, which hears nothing. Moving back onto A
        // sends A an enter.
        if (hit != m_focus)
        {
            if (hit != pressed.get())
                MouseLeaveWidget(pressed);
            else
                MouseEnterWidget(pressed);
        }
        Assign(m_focus, hit);
        // The pressed widget goes on hearing moves outside its own area, which is what lets it
        // follow a drag.
        if (moved) (void)DispatchToAncestors(pressed, kRyWidgetEventMouseMove);
        return true;
    }
    if (hit != nullptr)
    {
        if (hit != m_focus)
        {
            // The old widget hears leave while it still is the focus; the new one hears enter once
            // the slot has changed.
            if (m_focus != nullptr)
            {
                RyOwned<RyCustomValue> old(static_cast<RyCustomValueRef>(RyValueRetain(m_focus)));
                MouseLeaveWidget(old);
            }
            Assign(m_focus, hit);
            MouseEnterWidget(hit);
            if (host.GetEffectiveTool() == kRyToolBrowse) host.RearmToolTip();
        }
        // The focus is checked again because an enter or leave handler may have cleared or
        // replaced it.
        if (moved && m_focus != nullptr)
        {
            RyOwned<RyCustomValue> focus(static_cast<RyCustomValueRef>(RyValueRetain(m_focus)));
            (void)DispatchToAncestors(focus, kRyWidgetEventMouseMove);
        }
        return true;
    }
    // Nothing was hit and no press is held. The check for other hosts above has returned already,
    // so this focus belongs to the given host.
    if (m_focus != nullptr)
    {
        RyOwned<RyCustomValue> old(static_cast<RyCustomValueRef>(RyValueRetain(m_focus)));
        Assign(m_focus, nullptr);
        MouseLeaveWidget(old);
    }
    return false;
}

bool RyWidgetEventRouter::MouseDown(RyWidget &host, uint32_t button)
{
    // A press carries no position: it goes to the focus set by an earlier move and uses the
    // pointer position stored then.
    if (!BelongsTo(m_focus, host)) return false;
    RyOwned<RyCustomValue> focus(static_cast<RyCustomValueRef>(RyValueRetain(m_focus)));
    return Press(focus, button);
}

bool RyWidgetEventRouter::Press(RyCustomValueRef widget, uint32_t button)
{
    // One bit per button, with numbers wrapping at 32, so button 33 shares the bit of button 1.
    uint32_t mask = 1u << (button % 32);
    if ((m_pressed_buttons & mask) != 0) return true;
    // The first button down chooses the widget and the click button. Buttons pressed while it is
    // held only add their bits.
    if (m_pressed_buttons == 0)
    {
        Assign(m_pressed, widget);
        m_click_button = button;
    }
    m_pressed_buttons |= mask;
    RyWidget *host = HostOf(widget);
    if (host != nullptr) host->ChangeState(true, kRyControlStatePressed);
    // The press is recorded even when the host is not interactive; what is skipped is the click
    // count and the handlers.
    if (host == nullptr || !host->IsInteractive()) return false;
    // A further button during a press counts as handled but sends no message.
    if (button != m_click_button) return true;
    uint32_t now = RyInputState.last_event_time;
    // With an interval of 500 and the last press at 1000, a press at 1500 raises the count and one
    // at 1501 starts again at 1. The sum is made in 64 bits so that a late time does not wrap. The
    // distance is tested on each axis by itself.
    if (uint64_t(m_click_time) + m_double_click_interval >= now &&
        std::fabs(m_mouse.x - m_click.x) <= m_double_click_distance &&
        std::fabs(m_mouse.y - m_click.y) <= m_double_click_distance)
        m_click_count++;
    else
        m_click_count = 1;
    // Time and place are measured from the latest press, not the first of the series, so a third
    // quick press raises the count to 3.
    m_click = m_mouse;
    m_click_time = now;
    m_click_button = button;
    (void)DispatchBubbling(widget, kRyWidgetEventMouseDown, nullptr, 0);
    return true;
}

bool RyWidgetEventRouter::MouseUp(RyWidget &host, uint32_t button, bool released_outside)
{
    if (!BelongsTo(m_pressed, host)) return false;
    RyOwned<RyCustomValue> pressed(static_cast<RyCustomValueRef>(RyValueRetain(m_pressed)));
    // The release goes to the widget that took the press, whatever the pointer is over now. A
    // release outside turns into a cancel, without mouse up or click.
    return released_outside ? CancelPress(pressed) : Release(pressed, button);
}

bool RyWidgetEventRouter::Release(RyCustomValueRef widget, uint32_t button)
{
    uint32_t mask = 1u << (button % 32);
    // An up for a button that is not recorded as held counts as handled and changes nothing.
    if ((m_pressed_buttons & mask) == 0) return true;
    m_pressed_buttons &= ~mask;
    // The press ends with the last button. With buttons 1 and 3 down the bits are 2 and 8; letting
    // go of 1 leaves 8, and no message is sent yet.
    if (m_pressed_buttons != 0) return true;
    RyOwned<RyCustomValue> keep(static_cast<RyCustomValueRef>(RyValueRetain(widget)));
    // The slot is emptied before the handlers run, so one that re-enters the router finds no
    // press. The reference above keeps the widget alive once the slot lets go.
    Assign(m_pressed, nullptr);
    RyWidget *host = HostOf(widget);
    if (host != nullptr) host->ChangeState(false, kRyControlStatePressed);
    if (host == nullptr || !host->IsInteractive()) return false;
    (void)DispatchBubbling(widget, kRyWidgetEventMouseUp, nullptr, 0);
    (void)DispatchBubbling(widget, kRyWidgetEventClick, nullptr, 0);
    // Left as it was until both messages are delivered, so it is not cleared under the mouse up
    // and click handlers.
    m_click_button = 0;
    return true;
}

bool RyWidgetEventRouter::CancelPress(RyCustomValueRef widget)
{
    RyOwned<RyCustomValue> keep(static_cast<RyCustomValueRef>(RyValueRetain(widget)));
    m_click_button = 0;
    // All held buttons are forgotten together, so no later release can complete this press as a
    // click.
    m_pressed_buttons = 0;
    // The pressed state is cleared on the host of the widget that holds the press, while the
    // message goes to the widget passed in. WidgetUnplaced passes an ancestor, so the two can
    // differ.
    RyWidget *host = HostOf(m_pressed);
    if (host != nullptr) host->ChangeState(false, kRyControlStatePressed);
    Assign(m_pressed, nullptr);
    host = HostOf(widget);
    if (host == nullptr || !host->IsInteractive()) return false;
    (void)DispatchBubbling(widget, kRyWidgetEventMouseCancel, nullptr, 0);
    return true;
}

bool RyWidgetEventRouter::MouseDoubleDown(RyWidget &host, uint32_t button)
{
    // The second press of a pair is handled like any other; the click count made in Press tells
    // them apart.
    return MouseDown(host, button);
}

bool RyWidgetEventRouter::MouseDoubleUp(RyWidget &host, uint32_t button)
{
    if (!BelongsTo(m_pressed, host)) return false;
    RyOwned<RyCustomValue> pressed(static_cast<RyCustomValueRef>(RyValueRetain(m_pressed)));
    return Release(pressed, button);
}

bool RyWidgetEventRouter::KeyDown(RyWidget &host, uint32_t key)
{
    if (!BelongsTo(m_focus, host) || !host.IsInteractive()) return false;
    // Each wheel key is one step: down and left give 1, up and right give -1, with the other axis
    // at 0.
    double dx = 0, dy = 0;
    switch (key)
    {
    case kWheelDown:
        dy = 1;
        break;
    case kWheelUp:
        dy = -1;
        break;
    case kWheelLeft:
        dx = 1;
        break;
    case kWheelRight:
        dx = -1;
        break;
    default:
        return false;
    }
    RyOwned<RyNumber> x, y;
    // If the numbers cannot be made, the step is dropped and its error reset.
    if (!RyNumberCreateWithReal(dx, x.out()) || !RyNumberCreateWithReal(dy, y.out()))
    {
        RyErrorReset();
        return false;
    }
    // These are borrowed from x and y, which live until the function returns and so outlast the
    // dispatch.
    RyValueRef arguments[2] = {RyValueOf(x.get()), RyValueOf(y.get())};
    RyOwned<RyCustomValue> focus(static_cast<RyCustomValueRef>(RyValueRetain(m_focus)));
    (void)DispatchBubbling(focus, kRyWidgetEventMouseScroll, arguments, 2);
    // The host's own key handling still sees the wheel.
    return false;
}

void RyWidgetEventRouter::Timer(RyWidget &, RyNameRef name, RyValueRef parameter)
{
    RyOwned<RyName> timer(RyNAME("internal"));
    // Timers with another name, compared without regard to case, are ignored. The parameter must
    // be tested as a widget before the cast below.
    if (!RyNameIsEqualToCaseless(name, timer) || !RyWidgetRef::IsWidget(parameter)) return;
    if (!RyWidgetRef::DeliverTimer(reinterpret_cast<RyCustomValueRef>(parameter))) RyErrorReset();
}

void RyWidgetEventRouter::GeometryChanged(RyWidget &host)
{
    if (RyCustomValueRef root = host.GetWidget()) (void)RyWidgetRef::GeometryChanged(root);
}

void RyWidgetEventRouter::LayerChanged(RyWidget &host)
{
    if (RyCustomValueRef root = host.GetWidget()) (void)RyWidgetRef::LayerChanged(root);
}

void RyWidgetEventRouter::ToolChanged()
{
    // A handler may open or close hosts meanwhile: the hosts of this moment hear it, once.
    std::erase_if(m_open_hosts, [](const RyOwnedHandle &open) { return !open.IsValid(); });
    // Handlers that open or close hosts change m_open_hosts, which would break a loop running over
    // it directly. The loop that sends the messages therefore runs over this copy.
    std::vector<RyOwnedHandle> hosts;
    try
    {
        // Reserving the full size first means the copying below cannot run out of room halfway.
        // Without memory for the copy, no host is told.
        hosts.reserve(m_open_hosts.size());
    }
    catch (const std::bad_alloc &)
    {
        return;
    }
    for (const RyOwnedHandle &open : m_open_hosts)
        hosts.push_back(RyOwnedHandle::Retaining(open.get()));
    for (const RyOwnedHandle &open : hosts)
    {
        auto *host = static_cast<RyWidget *>(open.Resolve());
        // A handler of an earlier host may have closed or destroyed this one since the copy was
        // made.
        if (host == nullptr || !host->IsOpenHost()) continue;
        RyOwned<RyCustomValue> root(
            static_cast<RyCustomValueRef>(RyValueRetain(host->GetWidget())));
        // Each host is given its own effective tool, not the global one.
        if (root && !RyWidgetRef::ToolChanged(root, host->GetEffectiveTool())) RyErrorReset();
    }
}

void RyWidgetEventRouter::VisibilityChanged(RyWidget &host, bool visible)
{
    RyCustomValueRef root = host.GetWidget();
    if (root == nullptr) return;
    // Touches are cancelled before the widgets hear that they are hidden. Focus and press are not
    // changed here.
    if (!visible) CancelTouches(root);
    (void)RyWidgetRef::VisibilityChanged(root, visible);
}

RyWidget *RyWidgetEventRouter::HitTestHost(RyWidget &host, int16_t x, int16_t y)
{
    RyCustomValueRef root = host.GetWidget();
    if (root == nullptr) return nullptr;
    RyCustomValueRef hit = nullptr;
    if (!RyWidgetRef::HitTest(root, {float(x), float(y)}, hit))
    {
        RyErrorReset();
        // A failed hit test counts as a hit on the host here, whereas a pointer move takes it as a
        // miss.
        return &host;
    }
    return hit != nullptr ? &host : nullptr;
}

void RyWidgetEventRouter::WidgetPlaced(RyCustomValueRef child)
{
    // Only a child placed inside the focused widget can take the focus from it here. Replaying the
    // last position finds it without waiting for the pointer to move.
    if (m_focus == nullptr || !RyWidgetRef::IsAncestorOf(m_focus, child)) return;
    if (RyWidget *host = HostOf(child))
        (void)MouseMove(*host, int16_t(m_mouse.x), int16_t(m_mouse.y));
}

void RyWidgetEventRouter::WidgetUnplaced(RyCustomValueRef child)
{
    // The handlers called below may drop the last other reference to the child, which is still
    // needed in the later steps.
    RyOwned<RyCustomValue> keep(static_cast<RyCustomValueRef>(RyValueRetain(child)));
    if (m_focus != nullptr && RyWidgetRef::IsAncestorOf(child, m_focus))
    {
        RyOwned<RyCustomValue> old(static_cast<RyCustomValueRef>(RyValueRetain(m_focus)));
        Assign(m_focus, nullptr);
        MouseLeaveWidget(old);
    }
    // The cancel message starts at the unplaced widget and bubbles up from there, even when a
    // descendant holds the press.
    if (m_pressed != nullptr && RyWidgetRef::IsAncestorOf(child, m_pressed))
        (void)CancelPress(child);
    CancelTouches(child);
}

// The returned pointer leads into the table and holds only until the table next grows, so Touch
// turns it into an index at once.
RyWidgetEventRouter::TouchRecord *RyWidgetEventRouter::AllocateTouch()
{
    TouchRecord *record = nullptr;
    // Ended records are used again before the table grows.
    for (TouchRecord &slot : m_touches)
        if (!slot.active)
        {
            record = &slot;
            break;
        }
    if (record == nullptr)
    {
        // Without room for a record the touch is ignored; nothing half made is kept.
        try
        {
            m_touches.push_back({false, 0, 0, 0, 0});
        }
        catch (const std::bad_alloc &)
        {
            return nullptr;
        }
        record = &m_touches.back();
    }
    record->active = true;
    // Ids rise from 1 within a gesture and are not reused in it. With touches 1 and 2 down, if 1
    // ends and another starts, the new one takes the free slot but gets id 3.
    record->widget_id = ++m_last_touch_id;
    m_active_touches++;
    return record;
}

void RyWidgetEventRouter::EndTouch(TouchRecord &record)
{
    record.active = false;
    if (m_active_touches > 0) m_active_touches--;
    // The last touch to end closes the gesture: the receiver is let go and the next gesture
    // numbers its touches from 1 again.
    if (m_active_touches == 0)
    {
        Assign(m_touch_widget, nullptr);
        m_last_touch_id = 0;
    }
}

bool RyWidgetEventRouter::Touch(RyWidget &host, uint32_t engine_id, uint32_t phase, float x,
                                float y)
{
    // Indexed by phase: 0 start, 1 move, 2 finish, 3 cancel. The check below refuses larger
    // phases, which would read past the end.
    static const RyWidgetEvent kHandlers[] = {kRyWidgetEventTouchStart, kRyWidgetEventTouchMove,
                                              kRyWidgetEventTouchFinish, kRyWidgetEventTouchCancel};
    if (!host.IsInteractive() || phase > 3) return false;
    RyOwned<RyCustomValue> receiver;
    if (m_touch_widget != nullptr)
        receiver.reset(static_cast<RyCustomValueRef>(RyValueRetain(m_touch_widget)));
    else
    {
        RyCustomValueRef root = host.GetWidget();
        RyCustomValueRef hit = nullptr;
        // Only a start may choose the receiver. A move, finish or cancel without a running gesture
        // is refused.
        if (phase != 0 || root == nullptr || !RyWidgetRef::HitTest(root, {x, y}, hit) ||
            hit == nullptr)
        {
            RyErrorReset();
            return false;
        }
        receiver.reset(static_cast<RyCustomValueRef>(RyValueRetain(hit)));
    }
    // The receiver or one of its ancestors must handle touches; otherwise the touch is refused
    // before any record is made.
    bool handles = false;
    for (RyCustomValueRef at = receiver; at != nullptr && !handles;
         at = RyWidgetRef::Node(at)->GetParent())
        handles = RyWidgetRef::HandlesTouches(at);
    if (!handles) return false;
    auto found = std::find_if(m_touches.begin(), m_touches.end(),
                              [&](const TouchRecord &record)
                              { return record.active && record.engine_id == engine_id; });
    // Kept as an index because adding a record may move the table, which would leave the iterator
    // dangling.
    size_t index = size_t(found - m_touches.begin());
    if (phase == 0)
    {
        // A second start for a touch that is still active is refused, so one engine id has at most
        // one active record.
        if (found != m_touches.end()) return false;
        TouchRecord *record = AllocateTouch();
        if (record == nullptr) return false;
        record->engine_id = engine_id;
        index = size_t(record - m_touches.data());
    }
    else if (found == m_touches.end())
        return false;
    Assign(m_touch_widget, receiver);
    // The position is stored before the dispatch, so handlers asking for it get the new one.
    m_touches[index].x = x;
    m_touches[index].y = y;
    m_dispatching_touch = engine_id;
    (void)DispatchBubbling(receiver, kHandlers[phase], nullptr, 0);
    m_dispatching_touch = 0;
    // The table may have changed under the handlers; the record is found again by its id.
    if (phase >= 2)
        for (TouchRecord &record : m_touches)
            if (record.active && record.engine_id == engine_id)
            {
                // The record ends after the handlers have run, so a finish or cancel handler can
                // still read the touch's id and position.
                EndTouch(record);
                break;
            }
    return true;
}

void RyWidgetEventRouter::CancelTouches(RyCustomValueRef widget)
{
    // Touches are left alone unless their receiver lies under the given widget.
    if (m_touch_widget == nullptr || !RyWidgetRef::IsAncestorOf(widget, m_touch_widget)) return;
    // Ending the last touch empties the slot, so the loop works from its own reference.
    RyOwned<RyCustomValue> touch_widget(
        static_cast<RyCustomValueRef>(RyValueRetain(m_touch_widget)));
    // Handlers may grow the table, so the loop goes by index and reads the size afresh each time.
    for (size_t i = 0; i < m_touches.size(); i++)
    {
        if (!m_touches[i].active) continue;
        // Looked up again for each touch, since the handler of the one before may have changed the
        // widget's host.
        RyWidget *host = HostOf(touch_widget);
        if (host != nullptr && host->IsInteractive() && RyWidgetRef::HandlesTouches(touch_widget))
        {
            m_dispatching_touch = m_touches[i].engine_id;
            (void)DispatchBubbling(touch_widget, kRyWidgetEventTouchCancel, nullptr, 0);
            m_dispatching_touch = 0;
        }
        // The handler may already have ended this record; ending it twice would lower the active
        // count once too often.
        if (i < m_touches.size() && m_touches[i].active) EndTouch(m_touches[i]);
    }
}

bool RyWidgetEventRouter::GetCurrentTouchId(uint32_t &r_id) const
{
    // Zero means that no touch message is being delivered, so there is no current touch.
    if (m_dispatching_touch == 0) return false;
    for (const TouchRecord &record : m_touches)
        if (record.active && record.engine_id == m_dispatching_touch)
        {
            // Callers get the gesture's own id, the one GetTouchPosition takes, not the engine's.
            r_id = record.widget_id;
            return true;
        }
    return false;
}

bool RyWidgetEventRouter::GetTouchPosition(uint32_t id, RyWidgetPoint &r_position) const
{
    for (const TouchRecord &record : m_touches)
        if (record.active && record.widget_id == id)
        {
            // Fractions are cut off towards zero, so 12.7 gives 12 and -3.6 gives -3.
            r_position = {float(int16_t(record.x)), float(int16_t(record.y))};
            return true;
        }
    return false;
}

std::vector<uint32_t> RyWidgetEventRouter::GetTouchIds() const
{
    std::vector<uint32_t> ids;
    for (const TouchRecord &record : m_touches)
        if (record.active) ids.push_back(record.widget_id);
    // Slots are reused, so table order is not starting order. With id 3 in the first slot and 2 in
    // the second, sorting gives 2, 3.
    std::sort(ids.begin(), ids.end());
    return ids;
}
