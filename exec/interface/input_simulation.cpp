// The script acting as the user: click, drag and type enter the default stack through the same
// entry points as real input, with the engine's modifier and button state set as a user's
// would be and put back on every way out; focus and grab move the keyboard and the mouse onto a
// control; move starts a motion along a path. Every wait can be cut short by the abort key,
// which ends the command after its release has gone out.
#include "exec/interface/interface.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "objects/engine/event_queue.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/chunk_level.h"
#include "script/error_numbers.h"
#include "script/syntax_node.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

#include <cmath>

// Milliseconds from one typed character to the next, as ExecType counts them; 0 types without a
// pause.
uint16_t RyTypingRate = 100;
bool RyInputSimulating = false;
// ExecDrag and ExecType read the time through this pointer, so another clock can be put in its
// place; the waits themselves still go through the screen context.
double (*RyInputSimulationClock)() = RyScreenGetCurrentTime;

namespace
{

RyStack *DefaultStack()
{
    // The handle may name any object or none; its stack is taken, and the type is checked before
    // the cast.
    RyObject *object = RyObjectHandle::Get(RyDefaultStack);
    RyObject *stack = object != nullptr ? object->GetStack() : nullptr;
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

uint16_t ButtonBit(uint32_t button)
{
    // Button 1 gives bit 0 and button 3 gives 4. A number outside 1 to 16 gives 0, which leaves
    // the button state unchanged when it is set or cleared, and keeps the shift within the 16
    // bits.
    return button >= 1 && button <= 16 ? uint16_t(1u << (button - 1)) : 0;
}

// The modifier and button state, and the simulating flag, for the length of one command.
class SimulatedInput
{
  public:
    // The state is saved before the flag goes up. The flag's former value is kept rather than
    // assumed false, so a command run from inside another leaves it up for the outer one.
    SimulatedInput()
        : m_modifiers(RyInputState.modifiers), m_buttons(RyInputState.buttons),
          m_simulating(RyInputSimulating)
    {
        RyInputSimulating = true;
    }
    // Running in the destructor, this also covers early returns such as the one ExecType takes on
    // an abort.
    ~SimulatedInput()
    {
        RyInputState.modifiers = m_modifiers;
        RyInputState.buttons = m_buttons;
        RyInputSimulating = m_simulating;
    }
    // A copy would put the saved state back a second time, at the wrong moment.
    SimulatedInput(const SimulatedInput &) = delete;
    SimulatedInput &operator=(const SimulatedInput &) = delete;

  private:
    uint16_t m_modifiers;
    uint16_t m_buttons;
    bool m_simulating;
};

// The key code a typed code point is sent with.
uint32_t KeyCodeOf(uint32_t codepoint)
{
    // The line feed must be tested before the general rule for control characters, which would
    // make it 0xFF0A; a tab, for instance, goes through that rule and becomes 0xFF09.
    if (codepoint == 10) return 0xFF0D;
    if (codepoint < 32) return 0xFF00 + codepoint;
    if (codepoint <= 127 || (codepoint >= 160 && codepoint <= 255)) return codepoint;
    uint8_t byte = 0;
    // What is left is 128 to 159 and everything above 255. Those with a place in the upper half of
    // Windows-1252 are sent as that byte, so the euro sign U+20AC becomes 0x80; the rest are
    // offset, so U+4E2D becomes 0x1004E2D.
    if (codepoint <= 0xFFFF && RyUnicodeMapToWindows1252(codepoint, byte) && byte >= 128)
        return byte;
    return 0x1000000 + codepoint;
}

// The code point's text as UTF-8; a lone surrogate keeps its one unit.
void EncodeUTF8(uint32_t codepoint, char r_text[5])
{
    // At most four bytes and the terminator are written, which is why the buffer has five. U+00E9
    // becomes C3 A9, and U+1F600 becomes F0 9F 98 80.
    int n = 0;
    if (codepoint < 0x80)
        r_text[n++] = char(codepoint);
    else if (codepoint < 0x800)
    {
        r_text[n++] = char(0xC0 | (codepoint >> 6));
        r_text[n++] = char(0x80 | (codepoint & 0x3F));
    }
    else if (codepoint < 0x10000)
    {
        r_text[n++] = char(0xE0 | (codepoint >> 12));
        r_text[n++] = char(0x80 | ((codepoint >> 6) & 0x3F));
        r_text[n++] = char(0x80 | (codepoint & 0x3F));
    }
    else
    {
        r_text[n++] = char(0xF0 | (codepoint >> 18));
        r_text[n++] = char(0x80 | ((codepoint >> 12) & 0x3F));
        r_text[n++] = char(0x80 | ((codepoint >> 6) & 0x3F));
        r_text[n++] = char(0x80 | (codepoint & 0x3F));
    }
    r_text[n] = '\0';
}

} // namespace

void RyExecInterface::GetTypingRate(RyExecContext &, uint16_t &r_value)
{
    r_value = RyTypingRate;
}

void RyExecInterface::SetTypingRate(RyExecContext &, uint16_t value)
{
    RyTypingRate = value;
}

void RyExecInterface::GetSyncRate(RyExecContext &, uint16_t &r_value)
{
    r_value = RySyncRate;
}

void RyExecInterface::SetSyncRate(RyExecContext &, uint16_t value)
{
    RySyncRate = value;
}

void RyExecInterface::GetDragSpeed(RyExecContext &, uint16_t &r_value)
{
    r_value = RyDragSpeed;
}

void RyExecInterface::SetDragSpeed(RyExecContext &, uint16_t value)
{
    RyDragSpeed = value;
}

void RyExecInterface::GetMoveSpeed(RyExecContext &, uint16_t &r_value)
{
    r_value = RyMoveSpeed;
}

void RyExecInterface::SetMoveSpeed(RyExecContext &, uint16_t value)
{
    RyMoveSpeed = value;
}

void RyExecInterface::ExecClick(RyExecContext &context, uint32_t button, RyPoint point,
                                uint16_t modifiers)
{
    RyStack *stack = DefaultStack();
    // A click needs an open window and throws without a stack or a window, whereas ExecDrag and
    // ExecType return silently when there is no default stack.
    if (stack == nullptr || stack->GetWindow() == nullptr)
    {
        context.Throw(kRyExecErrorClickNotOpen);
        return;
    }
    // Handlers run by the simulated input may delete the stack. The handle tells whether it still
    // exists, so it is asked again before each further call on the pointer.
    RyOwnedHandle held = RyOwnedHandle::Retaining(stack->GetHandle());
    // A handle of its own is needed, since RyInputState.mouse_stack is pointed at the clicked
    // stack below.
    RyOwnedHandle mouse_stack = RyOwnedHandle::Retaining(RyInputState.mouse_stack);
    int16_t mouse_x = RyInputState.mouse_x;
    int16_t mouse_y = RyInputState.mouse_y;
    bool aborted = false;
    {
        // The block ends before the pointer is moved back, so the former stack's MouseMove already
        // sees the modifiers and buttons from before the click.
        SimulatedInput simulated;
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, stack);
        RyInputState.mouse_x = point.x;
        RyInputState.mouse_y = point.y;
        RyInputState.modifiers = modifiers;
        // The button is added to those already held; position and buttons are set before the
        // messages go out, so that handlers reading the state find them.
        RyInputState.buttons |= ButtonBit(button);
        stack->MouseMove(point.x, point.y);
        if (held.IsValid()) stack->MouseDown(button);
        RyScreenContext &screen = RyScreenContextGet();
        (void)screen.FlushPaintMessages();
        // The press is painted and held for 0.2 seconds. An abort is only noted here, because
        // returning now would leave the stack with a press that never gets its release.
        aborted = screen.Wait(0.2, false, false);
        if (held.IsValid())
        {
            RyObjectHandle::AssignFromObject(RyInputState.click_stack, stack);
            RyInputState.click_x = point.x;
            RyInputState.click_y = point.y;
            // Set again because whatever ran during the wait may have changed the modifiers.
            RyInputState.modifiers = modifiers;
            RyInputState.buttons &= uint16_t(~ButtonBit(button));
            stack->MouseUp(button, false);
        }
    }
    // The mouse goes back where it was, over the stack it was over while that is open.
    auto *was = static_cast<RyStack *>(mouse_stack.Resolve());
    RyInputState.mouse_x = mouse_x;
    RyInputState.mouse_y = mouse_y;
    // A stack that was deleted or closed meanwhile gets no message, and the mouse is then recorded
    // as over no stack.
    if (was != nullptr && was->GetOpenCount() > 0)
    {
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, was);
        was->MouseMove(mouse_x, mouse_y);
    }
    else
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
    // Thrown last, once the release has gone out and the mouse state is back.
    if (aborted) context.Throw(kRyExecErrorClickAborted);
}

void RyExecInterface::ExecDrag(RyExecContext &context, uint32_t button, RyPoint from, RyPoint to,
                               uint16_t modifiers)
{
    RyStack *stack = DefaultStack();
    if (stack == nullptr) return;
    RyOwnedHandle held = RyOwnedHandle::Retaining(stack->GetHandle());
    int16_t mouse_x = RyInputState.mouse_x;
    int16_t mouse_y = RyInputState.mouse_y;
    bool aborted = false;
    {
        SimulatedInput simulated;
        RyInputState.modifiers = modifiers;
        RyInputState.mouse_x = from.x;
        RyInputState.mouse_y = from.y;
        RyInputState.buttons = ButtonBit(button);
        stack->MouseMove(from.x, from.y);
        if (held.IsValid()) stack->MouseDown(button);
        // Taken in 32 bits, as two 16-bit coordinates can lie up to 65535 apart.
        int32_t dx = std::abs(int32_t(to.x) - from.x);
        int32_t dy = std::abs(int32_t(to.y) - from.y);
        if (held.IsValid() && (dx != 0 || dy != 0))
        {
            // Speed 0 means no motion in between: the mouse jumps to the end in a single move.
            if (RyDragSpeed == 0)
            {
                RyInputState.mouse_x = to.x;
                RyInputState.mouse_y = to.y;
                stack->MouseMove(to.x, to.y);
            }
            else
            {
                RyScreenContext &screen = RyScreenContextGet();
                (void)screen.FlushPaintMessages();
                int32_t sx = to.x > from.x ? 1 : to.x < from.x ? -1 : 0;
                int32_t sy = to.y > from.y ? 1 : to.y < from.y ? -1 : 0;
                // The speed is in pixels a second: from 0,0 to 30,40 is 50 pixels, which at speed
                // 100 takes 0.5 seconds. It cannot be zero here, since a drag without distance was
                // excluded above.
                double total = std::sqrt(double(dx) * dx + double(dy) * dy) / RyDragSpeed;
                // This flag has no guard object, so every way out of the loop must reach the line
                // that puts it back; a return from inside would leave it set.
                bool was_dragging = RyScriptedDrag;
                RyScriptedDrag = true;
                double start = RyInputSimulationClock();
                double now = start;
                RyPoint last = from;
                while (held.IsValid() && (last.x != to.x || last.y != to.y))
                {
                    double elapsed = now - start;
                    // The position follows from the elapsed time, not from a count of steps, so
                    // slow handlers make the steps larger and not the drag longer. In the example
                    // above, 0.25 seconds gives 15,20. The time is the one read before this turn's
                    // wait, so the first turn yields the starting point and sends no move.
                    RyPoint next = {int16_t(from.x + int32_t(elapsed * dx / total) * sx),
                                    int16_t(from.y + int32_t(elapsed * dy / total) * sy)};
                    // RySyncRate is in milliseconds, the wait in seconds. An abort only leaves the
                    // loop, so the flag is restored and the button released below.
                    if (screen.Wait(RySyncRate / 1000.0, false, true))
                    {
                        aborted = true;
                        break;
                    }
                    now = RyInputSimulationClock();
                    // The fractions are cut off above, so the end is set outright once the time is
                    // up; this is also what makes the loop finish.
                    if (now >= start + total) next = to;
                    // Turns that land on the same pixel as the last send no further move.
                    if (next.x != last.x || next.y != last.y)
                    {
                        RyInputState.mouse_x = next.x;
                        RyInputState.mouse_y = next.y;
                        stack->MouseMove(next.x, next.y);
                        last = next;
                    }
                }
                RyScriptedDrag = was_dragging;
            }
        }
        // A drag from a point to itself is a press and a release.
        if (held.IsValid()) stack->MouseUp(button, false);
    }
    RyInputState.mouse_x = mouse_x;
    RyInputState.mouse_y = mouse_y;
    if (aborted) context.Throw(kRyExecErrorDragAborted);
}

void RyExecInterface::ExecType(RyExecContext &context, RyStringRef text, uint16_t modifiers)
{
    RyStack *stack = DefaultStack();
    if (stack == nullptr || text == nullptr) return;
    RyOwnedHandle held = RyOwnedHandle::Retaining(stack->GetHandle());
    SimulatedInput simulated;
    RyInputState.modifiers = modifiers;
    stack->KeyFocusIn();
    RyScreenContext &screen = RyScreenContextGet();
    // The moment the next key is due, moved on by a fixed step for each character.
    double due = RyInputSimulationClock();
    uint32_t length = RyStringGetLength(text);
    for (uint32_t i = 0; i < length && held.IsValid();)
    {
        uint32_t codepoint = RyStringGetCharAtIndex(text, i++);
        // A high surrogate followed by a low one is joined into one key press: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. Without its partner, as at the end of the text, the
        // unit is sent alone.
        if (codepoint >= 0xD800 && codepoint <= 0xDBFF && i < length)
        {
            uint32_t low = RyStringGetCharAtIndex(text, i);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                codepoint = 0x10000 + ((codepoint - 0xD800) << 10) + (low - 0xDC00);
                i++;
            }
        }
        char utf8[5] = {};
        // Control characters go out with an empty text, so the receiver has only the key code to
        // tell them by.
        if (codepoint >= 32) EncodeUTF8(codepoint, utf8);
        uint32_t key = KeyCodeOf(codepoint);
        stack->KeyDown(utf8, key);
        if (held.IsValid()) stack->KeyUp(utf8, key);
        // Time spent in handlers comes off the wait: at a rate of 100, a key that took 30 ms is
        // followed by a wait of 70. When typing has fallen behind, the wait is 0 but still made,
        // so the abort key keeps working.
        due += RyTypingRate / 1000.0;
        double wait = due - RyInputSimulationClock();
        if (screen.Wait(wait > 0 ? wait : 0, false, false))
        {
            context.Throw(kRyExecErrorTypeAborted);
            return;
        }
    }
}

void RyExecInterface::ExecFocusOnNothing(RyExecContext &)
{
    // This concerns the stack that has the focus, which need not be the default stack.
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyFocusedStack));
    if (stack != nullptr && stack->GetCurrentCard() != nullptr)
        stack->GetCurrentCard()->KeyFocusOut();
}

void RyExecInterface::ExecFocusOnObject(RyExecContext &context, const RyObjectPart &object)
{
    // The cast to a control rests on the order of the type numbers: those below kRyTypeGroup are
    // not taken for controls.
    if (object.object == nullptr || object.object->GetType() < kRyTypeGroup) return;
    auto *control = static_cast<RyControl *>(object.object);
    if ((control->GetFlags() & kRyObjectFlagTraversalOn) == 0)
    {
        context.Throw(kRyExecErrorFocusObject);
        return;
    }
    // A control may sit inside nested groups, so the owners are followed up to the card, which
    // keeps the focus; a control on no card is left alone.
    RyObject *owner = control->GetOwner();
    while (owner != nullptr && owner->GetType() != kRyTypeCard)
        owner = owner->GetOwner();
    auto *card = static_cast<RyCard *>(owner);
    if (card == nullptr) return;
    RyOwnedHandle held = RyOwnedHandle::Retaining(control->GetHandle());
    RyControl *focused = card->GetFocusedControl();
    // A control that already has the focus gets neither message.
    if (focused == control) return;
    if (focused != nullptr) focused->KeyFocusOut();
    // Losing the focus may run a handler that deletes the control about to receive it.
    if (!held.IsValid()) return;
    card->SetFocusedControl(control);
    control->KeyFocusIn();
}

void RyExecInterface::ExecGrab(RyExecContext &, const RyObjectPart &object)
{
    // Only a press on the control can be taken over.
    if (object.object == nullptr || object.object->GetType() < kRyTypeGroup) return;
    auto *control = static_cast<RyControl *>(object.object);
    if ((control->GetState() & kRyControlStatePressed) != 0) control->BeginGrab();
}

void RyExecInterface::MoveObjectAlongPath(RyExecContext &context, RyObject *object,
                                          const RyPoint *points, uint16_t count, double duration,
                                          uint32_t units, bool wait, bool messages)
{
    if (object == nullptr || count < 2) return;
    // 90 ticks and 1500 milliseconds both give 1.5 seconds; any other unit is taken as seconds
    // already.
    double seconds = units == RyStatement::kTimeUnitMilliseconds ? duration / 1000.0
                     : units == RyStatement::kTimeUnitTicks      ? duration / 60.0
                                                                 : duration;
    RyScreenContext &screen = RyScreenContextGet();
    RyOwnedHandle held = RyOwnedHandle::Retaining(object->GetHandle());
    // A motion that cannot be started is dropped without a script error.
    if (!screen.AddMove(held, points, count, seconds, !messages))
    {
        RyErrorReset();
        return;
    }
    // Without waiting, the command ends here while the motion goes on.
    if (!wait) return;
    if (screen.Wait(seconds, messages, false))
    {
        context.Throw(kRyExecErrorMoveAborted);
        return;
    }
    // Handlers may have deleted the object during the wait, so the handle is checked before the
    // motion is ended.
    if (held.IsValid()) screen.StopMove(held, true);
}

void RyExecInterface::ExecMoveObjectBetween(RyExecContext &context, RyObject *object, RyPoint from,
                                            RyPoint to, double duration, uint32_t units, bool wait,
                                            bool messages)
{
    const RyPoint path[2] = {from, to};
    MoveObjectAlongPath(context, object, path, 2, duration, units, wait, messages);
}

void RyExecInterface::ExecMoveObjectAlong(RyExecContext &context, RyObject *object,
                                          const RyPoint *points, uint16_t count, bool relative,
                                          double duration, uint32_t units, bool wait, bool messages)
{
    if (object == nullptr || count == 0) return;
    if (count > 1)
    {
        MoveObjectAlongPath(context, object, points, count, duration, units, wait, messages);
        return;
    }
    const RyRectangle &rect = object->GetRect();
    // Paths run through the object's centre, not its corner. A single point gives only the
    // destination, so the present centre is added as the start: an object at x 10 with width 20
    // starts from 20, and a relative 5 takes it to 25.
    RyPoint centre = {int16_t(rect.x + rect.width / 2), int16_t(rect.y + rect.height / 2)};
    RyPoint end = points[0];
    if (relative) end = {int16_t(end.x + centre.x), int16_t(end.y + centre.y)};
    const RyPoint path[2] = {centre, end};
    MoveObjectAlongPath(context, object, path, 2, duration, units, wait, messages);
}
