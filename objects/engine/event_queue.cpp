// A singly linked FIFO with head and tail. Records are all of one shape, so a record can be
// reused for any event and purging needs no type switch beyond what a record holds.
//
// Input events that concern a stack window keep the engine's input state here (buttons, click
// counting, modifiers, the last mouse position) and then go to the stack's own mouse and key
// operations, or to the open menu's stack while a menu is shown.
#include "objects/engine/event_queue.h"

#include <cstring>
#include <new>
#include <unordered_map>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/utf16.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/notification_queue.h"
#include "objects/engine/predefined_names.h"
#include "objects/modes/variant_input.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "platform/interface/wait_state.h"
#include "script/parameter.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/field_control.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

RyObject *(*RyEventQueueCurrentCardOfDefaultStack)() = nullptr;

RyEngineInputState RyInputState = {nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, 250, 4, 4};

namespace
{

// Both are null when the queue is empty. Records are linked both ways, so one can leave from the
// middle without a walk.
RyEventQueueEvent *s_head = nullptr;
RyEventQueueEvent *s_tail = nullptr;

// The notes that make coalescing cost the same however long the queue: for each stack with one
// queued, its newest mouse record (focus, press, wheel or move) and its reshape. A note always
// names a queued record; taking that record out moves the note to the stack's previous mouse
// record, or drops it.
std::unordered_map<const RyObjectHandle *, RyEventQueueEvent *> s_last_mouse;
// The keys are not retained by the maps: the record a note names holds a reference to the same
// handle, so the note must move or go before that record is destroyed.
std::unordered_map<const RyObjectHandle *, RyEventQueueEvent *> s_reshape;

// A range test, so it depends on the order of the enumerators: a new stack event type has to lie
// between these two to be swept by RyEventQueueRemoveForObject.
bool IsStackEvent(uint32_t type)
{
    return type >= kRyEventWindowReshape && type <= kRyEventImeCompose;
}

// Also a range over the enumerators: focus, press, wheel and move must stay next to each other.
bool IsMouseEvent(uint32_t type)
{
    return type >= kRyEventMouseFocus && type <= kRyEventMousePosition;
}

// The braces zero every field, so Destroy can take a record that was filled only in part.
RyEventQueueEvent *NewEvent(RyEventQueueEventType type)
{
    RyEventQueueEvent *event = new (std::nothrow) RyEventQueueEvent{};
    if (event != nullptr) event->type = type;
    return event;
}

// The exported posts come from compiled modules: a record for no stack is refused.
RyEventQueueEvent *NewStackEvent(RyEventQueueEventType type, RyObject *stack)
{
    if (stack == nullptr) return nullptr;
    RyEventQueueEvent *event = NewEvent(type);
    if (event != nullptr) event->handle = RyObjectHandle::Retain(stack->GetHandle());
    return event;
}

// Frees whatever the record owns, whichever type it is; the fields a type does not use are null.
// The record must be out of the list and out of the notes by now. A notify record's context is not
// touched.
void Destroy(RyEventQueueEvent *event)
{
    delete[] event->composed;
    RyObjectHandle::Release(event->handle);
    if (event->text != nullptr) RyValueRelease(event->text);
    delete event->custom;
    delete event;
}

// Makes the record its stack's newest of its kind; false, with nothing noted, when out of memory.
bool Note(RyEventQueueEvent *event)
{
    // Inserting a new key may allocate and throw. For a stack that already has a note the entry is
    // only overwritten, so nothing is allocated.
    try
    {
        if (IsMouseEvent(event->type))
            s_last_mouse[event->handle] = event;
        else if (event->type == kRyEventWindowReshape)
            s_reshape[event->handle] = event;
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

// The record leaves the queue: the notes that named it move on.
void Forget(RyEventQueueEvent *event)
{
    if (event->type == kRyEventWindowReshape)
    {
        // The note may already name a newer record: a coalescing post redirects it before removing
        // the old one, and then it must stay as it is.
        auto found = s_reshape.find(event->handle);
        if (found != s_reshape.end() && found->second == event) s_reshape.erase(found);
        return;
    }
    if (!IsMouseEvent(event->type)) return;
    auto found = s_last_mouse.find(event->handle);
    if (found == s_last_mouse.end() || found->second != event) return;
    // Walks back to the same stack's previous mouse record, so the event must still be linked.
    // With a move for A, a press for B and a press for A queued, removing the last one sets A's
    // note back to the move.
    RyEventQueueEvent *earlier = event->previous;
    while (earlier != nullptr && !(IsMouseEvent(earlier->type) && earlier->handle == event->handle))
        earlier = earlier->previous;
    if (earlier != nullptr)
        found->second = earlier;
    else
        s_last_mouse.erase(found);
}

// Wakes a wait that sleeps, as every post does. A record that cannot be noted is destroyed.
bool Append(RyEventQueueEvent *event)
{
    // Null is accepted so that a post can hand over the result of NewEvent unchecked.
    if (event == nullptr) return false;
    // Noting comes before linking: if it fails, the list has not been touched and the record can
    // simply be destroyed.
    if (!Note(event))
    {
        Destroy(event);
        return false;
    }
    event->next = nullptr;
    event->previous = s_tail;
    if (s_tail != nullptr)
        s_tail->next = event;
    else
        s_head = event;
    s_tail = event;
    RyNotificationQueueWake();
    return true;
}

void Unlink(RyEventQueueEvent *event)
{
    // Must run first, because it follows event->previous, which is cleared below. Afterwards the
    // caller owns the record and has to destroy it.
    Forget(event);
    if (event->previous != nullptr)
        event->previous->next = event->next;
    else
        s_head = event->next;
    if (event->next != nullptr)
        event->next->previous = event->previous;
    else
        s_tail = event->previous;
    event->next = event->previous = nullptr;
}

// Removes the record of the walk and answers the next one.
RyEventQueueEvent *RemoveAt(RyEventQueueEvent *event)
{
    // Read before the record is unlinked and freed, since both lose the link.
    RyEventQueueEvent *next = event->next;
    Unlink(event);
    Destroy(event);
    return next;
}

RyObject *StackOf(const RyEventQueueEvent &event)
{
    return RyObjectHandle::Get(event.handle);
}

RyExecStatus SendToCurrentCard(RyNameRef message)
{
    RyObject *card = RyEventQueueCurrentCardOfDefaultStack != nullptr
                         ? RyEventQueueCurrentCardOfDefaultStack()
                         : nullptr;
    return card != nullptr ? card->Message(message, nullptr) : kRyExecStatusNotHandled;
}

void SendWithValue(RyObject *object, RyNameRef message, RyValueRef value)
{
    RyParameter parameter;
    // When the parameter cannot be set the message is not sent, and the error is cleared so that
    // it does not linger into whatever runs next.
    if (!parameter.SetValue(value))
    {
        RyErrorReset();
        return;
    }
    object->Message(message, &parameter);
}

void DispatchShutdownRequest()
{
    // A card handler that takes the request without passing it stops the shutdown here. Only when
    // it passes, or nobody handles it, does the second message go out and are the quit flags set;
    // the answer to that second message is ignored.
    RyExecStatus status = SendToCurrentCard(kRyShutDownRequestName);
    if (status != kRyExecStatusPass && status != kRyExecStatusNotHandled) return;
    SendToCurrentCard(kRyShutDownName);
    RyQuitFlag = 1;
    RyQuitting = true;
}

RyStack *MenuStack()
{
    return RyDispatcher != nullptr ? RyDispatcher->GetMenuStack() : nullptr;
}

RyStack *AsStack(RyObject *object)
{
    // The static_cast checks nothing itself, so the type test has to come first. Null gives null,
    // which lets callers feed a handle lookup straight in.
    return object != nullptr && object->GetType() == 41 ? static_cast<RyStack *>(object) : nullptr;
}

RyStack *MouseStack()
{
    return AsStack(RyObjectHandle::Get(RyInputState.mouse_stack));
}

// The menu's stack while a menu is shown, else the stack.
RyStack *InputTarget(RyStack *stack)
{
    RyStack *menu = MenuStack();
    return menu != nullptr ? menu : stack;
}

// MouseUp runs with messages locked, then "mouseRelease" is sent with the lock back at its earlier
// value, so a lock that was already set stays set. The button counts from 1.
void SendMouseRelease(RyStack *target, uint32_t button)
{
    bool locked = RyLockMessages;
    RyLockMessages = true;
    target->MouseUp(button, true);
    RyLockMessages = locked;
    RyObjectSendWithIntegers(*target, "mouseRelease", {int32_t(button)});
}

void DispatchMouseFocus(const RyEventQueueEvent &event)
{
    RyObject *object = StackOf(event);
    if (object == nullptr) return;
    RyStack *stack = AsStack(object);
    if (!event.flag)
    {
        // A late leave is ignored: if the mouse entered A, then B, and A's leave arrives last, B
        // remains the mouse stack.
        if (event.handle != RyInputState.mouse_stack) return;
        // Cleared before MouseLeave, so whatever that call runs no longer finds this stack under
        // the mouse.
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
        if (stack != nullptr) stack->MouseLeave();
        return;
    }
    // A repeated enter for the same stack skips EnterWindow but still sends the move below.
    if (RyObjectHandle::Get(RyInputState.mouse_stack) != object)
    {
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, object);
        if (stack != nullptr) stack->EnterWindow();
    }
    // A focus record carries no position, so the last known one is used.
    if (RyStack *target = InputTarget(MouseStack()))
        target->MouseMove(RyInputState.mouse_x, RyInputState.mouse_y);
}

void DispatchMousePress(const RyEventQueueEvent &event)
{
    // While a menu is shown, a press from any window is accepted and goes to the menu; otherwise
    // it must come from the stack under the mouse.
    bool menu = MenuStack() != nullptr;
    if (!menu &&
        (event.handle != RyInputState.mouse_stack || !RyObjectHandle::IsValid(event.handle)))
        return;
    // The record counts buttons from 0, the stack operations from 1. Masking to four bits keeps
    // the shift inside 16 bits: button 2 becomes number 3 and bit 4.
    uint32_t button = (event.button & 15) + 1;
    uint16_t bit = uint16_t(1u << (event.button & 15));
    if (event.state == kRyMousePressed)
    {
        RyInputState.buttons |= bit;
        // Distance is measured from the previous press, time from the last release. With an
        // interval of 250 and a delta of 4, a press 100 after the release and 3 away continues the
        // series, while one exactly 4 away starts anew. The unsigned subtraction stays right when
        // the 32-bit time wraps.
        int dx = RyInputState.click_x - RyInputState.mouse_x;
        int dy = RyInputState.click_y - RyInputState.mouse_y;
        bool series = uint32_t(event.time - RyInputState.last_release_time) <
                          RyInputState.double_click_interval &&
                      (dx < 0 ? -dx : dx) < RyInputState.double_click_delta &&
                      (dy < 0 ? -dy : dy) < RyInputState.double_click_delta;
        // Counts the presses that followed the first: 0 for a single click, 1 for a double, 2 for
        // a triple. Only 1 selects the double operations below, so a third or later press arrives
        // as MouseDown.
        RyInputState.click_count = series ? RyInputState.click_count + 1 : 0;
        RyInputState.click_x = RyInputState.mouse_x;
        RyInputState.click_y = RyInputState.mouse_y;
    }
    else
    {
        RyInputState.buttons &= uint16_t(~bit);
        RyInputState.last_release_time = event.time;
    }
    RyInputState.last_event_time = event.time;
    RyInputState.modifiers = uint16_t(event.modifiers);
    // Taken from the mouse stack, not from the record, and on releases as well as presses. With a
    // menu open the two can differ.
    RyObjectHandle::AssignFromObject(RyInputState.click_stack,
                                     RyObjectHandle::Get(RyInputState.mouse_stack));
    RyStack *target = menu ? MenuStack() : AsStack(RyObjectHandle::Get(RyInputState.click_stack));
    if (target == nullptr) return;
    switch (event.state)
    {
    case kRyMousePressed:
        // Set before MouseDown is called, so that the flag is already in place while the press is
        // handled.
        if (RyInputState.click_count == 2) RyInputState.triple_click = true;
        if (RyInputState.click_count == 1)
            target->DoubleDown(button);
        else
            target->MouseDown(button);
        break;
    case kRyMouseReleasedOutside:
        // The series is cut back before the target hears of it: a quick press after this one
        // counts as 1 at most and cannot complete a triple click.
        RyInputState.triple_click = false;
        RyInputState.click_count = 0;
        SendMouseRelease(target, button);
        break;
    default:
        // The count is still what the latest press left, so a DoubleDown is answered by a
        // DoubleUp.
        if (RyInputState.click_count == 1)
            target->DoubleUp(button);
        else
            target->MouseUp(button, false);
        break;
    }
}

// Only the sign of a delta counts: one step of the wheel, as a key the target's key handling
// sees with no text.
void DispatchMouseWheel(const RyEventQueueEvent &event)
{
    // A wheel record is dropped when the mouse has since moved to another stack, even while a menu
    // is shown.
    RyStack *stack = MouseStack();
    if (stack == nullptr || event.handle != RyInputState.mouse_stack) return;
    RyInputState.last_event_time = event.time;
    RyInputState.modifiers = uint16_t(event.modifiers);
    // A y of -120 and a y of -1 both give one call with 0xFF1C. A record with both deltas gives
    // two calls, the vertical one first.
    if (event.y != 0) RyDispatch::MouseWheel(event.y < 0 ? 0xFF1C : 0xFF1D);
    if (event.x != 0) RyDispatch::MouseWheel(event.x < 0 ? 0xFF1E : 0xFF1F);
}

void DispatchMousePosition(const RyEventQueueEvent &event)
{
    bool menu = MenuStack() != nullptr;
    // As with presses, an open menu lets moves from any window through.
    if (!menu && (event.handle != RyInputState.mouse_stack || StackOf(event) == nullptr)) return;
    RyInputState.last_event_time = event.time;
    RyInputState.modifiers = uint16_t(event.modifiers);
    // Window and stack coordinates are one until stacks scale or scroll their view.
    RyInputState.mouse_x = int16_t(event.x);
    // Positions are kept in 16 bits; larger values are cut, not clamped.
    RyInputState.mouse_y = int16_t(event.y);
    if (RyStack *target = InputTarget(MouseStack()))
        target->MouseMove(RyInputState.mouse_x, RyInputState.mouse_y);
}

// The character as UTF-8 text: none for 0 or for what is no character.
void CharacterText(uint32_t character, char (&r_text)[8])
{
    // Two units hold a surrogate pair, the longest form of one character. In UTF-8 that is at most
    // four bytes, so the seven bytes offered are enough and the eighth is left for the terminator.
    // 0x20AC, for instance, is one unit and three bytes.
    char16_t units[2];
    uint32_t count = character == 0 || character > 0x10FFFF ? 0 : RyUtf16Encode(character, units);
    r_text[RyUnicodeCharsToUTF8(units, count, r_text, sizeof r_text - 1)] = '\0';
}

void DispatchKeyPress(const RyEventQueueEvent &event)
{
    RyInputState.modifiers = uint16_t(event.modifiers);
    // An open menu takes the keys ahead of the stack the record names.
    RyStack *target = MenuStack();
    if (target == nullptr) target = AsStack(StackOf(event));
    if (target == nullptr) return;
    char text[8];
    CharacterText(event.character, text);
    // Handling the key down may delete the target. The retained handle outlives it, and the check
    // before KeyUp then skips the call on a stack that is gone.
    RyObjectHandle *held = RyObjectHandle::Retain(target->GetHandle());
    // A state that is neither up nor down runs both calls, so one record can stand for a whole
    // keystroke.
    if (event.state != kRyKeyUp) target->KeyDown(text, event.key_code);
    if (event.state != kRyKeyDown && RyObjectHandle::IsValid(held))
        target->KeyUp(text, event.key_code);
    RyObjectHandle::Release(held);
}

// The composed text goes to the field with the active text input, the selected field; with
// none, nothing happens. A composition that stops has its composed text typed as ordinary input;
// while one is active, the input method's window goes below the start of the composed text.
void DispatchImeCompose(const RyEventQueueEvent &event)
{
    // The stack named by the record is not consulted: the selected field decides, even if it sits
    // in another stack.
    RyFieldControl *field = RyFieldGetSelected();
    if (field == nullptr) return;
    if (event.flag)
        field->StartComposition();
    else
        field->StopComposition(true, false);
    // The caret is in code units of the composed text, as the field counts its cursor.
    field->SetCompositionCursor(event.caret);
    RyOwned<RyString> text;
    if (!RyStringCreateWithChars(event.composed, event.length, text.out())) return;
    (void)field->TypeText(text);
    RyRectangle point = {};
    // Only an active composition moves the input method's window. A point with y 40 and height 16
    // puts it at y 56.
    if (!event.flag || !field->GetCompositionPoint(point, 0)) return;
    RyObject *stack = field->GetStack();
    RyModeSetImeComposition(AsStack(stack), true, point.x, int16_t(point.y + point.height));
}

void DispatchEvent(RyEventQueueEvent &event)
{
    // The record is already out of the queue and belongs to the caller, so a case may post, remove
    // or dispatch other records but must not free this one. Objects are looked up through their
    // handles only now, because they may have gone since the post.
    switch (event.type)
    {
    case kRyEventNotify:
        event.callback(event.context, true);
        break;
    case kRyEventShutdownRequest:
        DispatchShutdownRequest();
        break;
    case kRyEventSuspend:
        SendToCurrentCard(kRySuspendName);
        break;
    case kRyEventResume:
        SendToCurrentCard(kRyResumeName);
        break;
    case kRyEventMouseDownMessage:
        if (RyObject *object = RyObjectHandle::Get(event.handle))
            SendWithValue(object, kRyMouseDownName, RyValueOf(kRyEmptyString));
        break;
    case kRyEventMenuPick:
        if (RyObject *object = RyObjectHandle::Get(event.handle))
            SendWithValue(object, kRyMenuPickName, RyValueOf(event.text));
        break;
    case kRyEventWindowReshape:
        if (RyStack *stack = AsStack(StackOf(event)))
        {
            // The scale goes in first, so that Reconfigure runs with the new one in place.
            stack->SetPixelScale(event.scale);
            stack->Reconfigure();
        }
        break;
    case kRyEventMouseFocus:
        DispatchMouseFocus(event);
        break;
    case kRyEventMousePress:
        DispatchMousePress(event);
        break;
    case kRyEventMouseWheel:
        DispatchMouseWheel(event);
        break;
    case kRyEventMousePosition:
        DispatchMousePosition(event);
        break;
    case kRyEventKeyFocus:
        if (RyStack *stack = AsStack(StackOf(event)))
        {
            if (event.flag)
                stack->KeyFocusIn();
            else
                stack->KeyFocusOut();
        }
        break;
    case kRyEventKeyPress:
        DispatchKeyPress(event);
        break;
    case kRyEventImeCompose:
        DispatchImeCompose(event);
        break;
    case kRyEventCustom:
        // The custom object is not deleted here; it goes with its record when the dispatch is
        // over.
        event.custom->Dispatch();
        break;
    default:
        break;
    }
}

// Takes over the caller's reference to the handle whatever the outcome: it is released here, by a
// failing Append, or when the record is destroyed. The text is retained instead, so the caller
// keeps its own reference.
bool PostMessageEvent(RyEventQueueEventType type, RyObjectHandle *object, RyStringRef text)
{
    RyEventQueueEvent *event = NewEvent(type);
    if (event == nullptr)
    {
        RyObjectHandle::Release(object);
        return false;
    }
    event->handle = object;
    if (text != nullptr) event->text = RyValueRetain(text);
    return Append(event);
}

// Owns the custom object from the call on, and deletes it when the post fails.
bool PostCustom(RyEventQueueCustomEvent *custom, bool first)
{
    RyEventQueueEvent *event = NewEvent(kRyEventCustom);
    if (event == nullptr)
    {
        delete custom;
        return false;
    }
    event->custom = custom;
    // An empty queue goes through Append, which sets the tail too; the lines below only move the
    // head.
    if (!first || s_head == nullptr) return Append(event);
    // No note is needed, since custom records are not coalesced. The newest goes in front: posting
    // A and then B this way dispatches B before A.
    event->next = s_head;
    s_head->previous = event;
    s_head = event;
    RyNotificationQueueWake();
    return true;
}

} // namespace

bool RyEventQueuePostWindowReshape(RyObject *stack, float scale)
{
    RyEventQueueEvent *event = NewStackEvent(kRyEventWindowReshape, stack);
    if (event == nullptr) return false;
    event->scale = scale;
    // One reshape per stack stays queued, with the newest scale and at the end of the queue.
    // Reshape 1.0, key, reshape 2.0 becomes key, reshape 2.0.
    auto queued = s_reshape.find(event->handle);
    if (queued != s_reshape.end())
    {
        RyEventQueueEvent *earlier = queued->second;
        // Redirected before the old record goes, so Forget leaves the note alone. The new record
        // holds the same handle, which keeps the key alive, and Append then finds the entry
        // present and needs no memory for it.
        queued->second = event;
        RemoveAt(earlier);
    }
    return Append(event);
}

bool RyEventQueuePostMouseFocus(RyObject *stack, uint32_t time, bool entered)
{
    RyEventQueueEvent *event = NewStackEvent(kRyEventMouseFocus, stack);
    if (event == nullptr) return false;
    event->time = time;
    event->flag = entered;
    return Append(event);
}

bool RyEventQueuePostMousePress(RyObject *stack, uint32_t time, uint32_t modifiers,
                                RyMousePressState state, int32_t button)
{
    RyEventQueueEvent *event = NewStackEvent(kRyEventMousePress, stack);
    if (event == nullptr) return false;
    event->time = time;
    event->modifiers = modifiers;
    event->state = state;
    // Stored as given, counting from 0; the masking happens at dispatch.
    event->button = uint32_t(button);
    return Append(event);
}

bool RyEventQueuePostMousePosition(RyObject *stack, uint32_t time, uint32_t modifiers, int32_t x,
                                   int32_t y)
{
    RyEventQueueEvent *event = NewStackEvent(kRyEventMousePosition, stack);
    if (event == nullptr) return false;
    event->time = time;
    event->modifiers = modifiers;
    event->x = x;
    event->y = y;
    // The newest mouse record of the stack is a move with no press, focus or wheel after it:
    // the new move replaces it. The note names the new record before the old one goes, so the
    // old one's leaving walks nowhere.
    auto newest = s_last_mouse.find(event->handle);
    // Move, press, move keeps all three, so the press is handled at the position it was made. A
    // key press in between does not prevent the replacement, as it is no mouse record: move, key,
    // move becomes key, move.
    if (newest != s_last_mouse.end() && newest->second->type == kRyEventMousePosition)
    {
        RyEventQueueEvent *replaced = newest->second;
        newest->second = event;
        RemoveAt(replaced);
    }
    return Append(event);
}

bool RyEventQueuePostKeyFocus(RyObject *stack, bool gained)
{
    RyEventQueueEvent *event = NewStackEvent(kRyEventKeyFocus, stack);
    if (event == nullptr) return false;
    event->flag = gained;
    return Append(event);
}

bool RyEventQueuePostKeyPress(RyObject *stack, uint32_t modifiers, uint32_t character,
                              uint32_t key_code, RyKeyPressState state)
{
    RyEventQueueEvent *event = NewStackEvent(kRyEventKeyPress, stack);
    if (event == nullptr) return false;
    event->modifiers = modifiers;
    // A code point from a compiled module may be anything: what is no character reads as the
    // replacement character.
    bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    event->character = character > 0x10FFFF || surrogate ? 0xFFFD : character;
    event->key_code = key_code;
    event->state = state;
    return Append(event);
}

bool RyEventQueuePostImeCompose(RyObject *stack, bool active, uint32_t caret, const char16_t *text,
                                uint32_t length)
{
    // A null text is fine for an empty composition, but not with a length.
    if (text == nullptr && length != 0) return false;
    RyEventQueueEvent *event = NewStackEvent(kRyEventImeCompose, stack);
    if (event == nullptr) return false;
    // The record gets its own copy, so the caller's buffer may be reused once the post returns.
    // The extra unit is for the terminator, and makes the allocation valid for length 0.
    event->composed = new (std::nothrow) char16_t[length + 1];
    if (event->composed == nullptr)
    {
        Destroy(event);
        return false;
    }
    // Skipped for length 0, where the text may be null.
    if (length != 0) std::memcpy(event->composed, text, length * sizeof(char16_t));
    event->composed[length] = 0;
    event->flag = active;
    event->caret = caret;
    event->length = length;
    return Append(event);
}

// Once posted, the callback gets true when the record is dispatched or false when the queue is
// finalized. If the post fails it is not called, and the context remains the caller's concern.
bool RyEventQueuePostNotify(RyEventQueueNotifyCallback callback, void *context)
{
    if (callback == nullptr) return false;
    RyEventQueueEvent *event = NewEvent(kRyEventNotify);
    if (event == nullptr) return false;
    event->callback = callback;
    event->context = context;
    return Append(event);
}

bool RyEventQueuePostShutdownRequest()
{
    return Append(NewEvent(kRyEventShutdownRequest));
}

bool RyEventQueuePostSuspend()
{
    return Append(NewEvent(kRyEventSuspend));
}

bool RyEventQueuePostResume()
{
    return Append(NewEvent(kRyEventResume));
}

bool RyEventQueuePostMouseDownMessage(RyObjectHandle *object)
{
    return PostMessageEvent(kRyEventMouseDownMessage, object, nullptr);
}

bool RyEventQueuePostMenuPick(RyObjectHandle *object, RyStringRef text)
{
    return PostMessageEvent(kRyEventMenuPick, object, text);
}

bool RyEventQueuePostMouseWheel(RyObject *stack, uint32_t time, uint32_t modifiers,
                                int32_t horizontal, int32_t vertical)
{
    RyEventQueueEvent *event = NewStackEvent(kRyEventMouseWheel, stack);
    if (event == nullptr) return false;
    event->time = time;
    event->modifiers = modifiers;
    event->x = horizontal;
    event->y = vertical;
    return Append(event);
}

bool RyEventQueuePostCustom(RyEventQueueCustomEvent *event)
{
    return PostCustom(event, false);
}

bool RyEventQueuePostCustomFirst(RyEventQueueCustomEvent *event)
{
    return PostCustom(event, true);
}

void RyEventQueueInitialize()
{
    // The pointers are dropped without destroying anything, so this belongs before the first post
    // or after RyEventQueueFinalize.
    s_head = s_tail = nullptr;
    s_last_mouse.clear();
    s_reshape.clear();
}

void RyEventQueueFinalize()
{
    // The head is read anew each round, so a record that a callback posts during the teardown is
    // drained as well.
    while (RyEventQueueEvent *event = s_head)
    {
        Unlink(event);
        // False tells the callback that the event is being discarded, not dispatched.
        if (event->type == kRyEventNotify) event->callback(event->context, false);
        // Custom events are not told: their objects are only destroyed.
        Destroy(event);
    }
}

bool RyEventQueueDispatch()
{
    RyEventQueueEvent *event = s_head;
    if (event == nullptr) return false;
    // Taken out before it is handled. A handler that waits and dispatches events itself then gets
    // the next record, not this one again, and a purge during the handling cannot free the record
    // in use.
    Unlink(event);
    DispatchEvent(*event);
    Destroy(event);
    // True means a record was consumed, even if its target was gone and nothing happened.
    return true;
}

void RyEventQueueRemoveForObject(RyObject *object)
{
    // With no object the handle is null, which matches no stack record, so the walk removes just
    // those whose object no longer exists.
    RyObjectHandle *handle = object != nullptr ? object->GetHandle() : nullptr;
    for (RyEventQueueEvent *event = s_head; event != nullptr;)
    {
        // Notify, custom, menu pick and similar records are kept, even when they name this object.
        if (IsStackEvent(event->type) &&
            (!RyObjectHandle::IsValid(event->handle) || event->handle == handle))
            event = RemoveAt(event);
        else
            event = event->next;
    }
}

bool RyEventQueueGetMouseClick(uint32_t button)
{
    auto matches = [button](const RyEventQueueEvent &event, RyMousePressState state)
    {
        // A release outside the window counts as a release here too.
        bool state_matches = state == kRyMousePressed ? event.state == kRyMousePressed
                                                      : event.state != kRyMousePressed;
        // The argument counts from 1 and the record from 0; an argument of 0 accepts every button.
        return event.type == kRyEventMousePress && state_matches &&
               (button == 0 || event.button + 1 == button);
    };
    const RyEventQueueEvent *position = nullptr;
    RyEventQueueEvent *release = nullptr;
    for (RyEventQueueEvent *event = s_head; event != nullptr && release == nullptr;
         event = event->next)
    {
        // Ends up as the last move queued before the press, because the walk stops once a press
        // has its release.
        if (event->type == kRyEventMousePosition) position = event;
        if (!matches(*event, kRyMousePressed)) continue;
        for (RyEventQueueEvent *later = event->next; later != nullptr; later = later->next)
            if (matches(*later, kRyMouseReleased))
            {
                release = later;
                break;
            }
        // Trying a later press would not help: a matching release after that one would also have
        // followed this one. Up to here nothing has been changed, so a failed query leaves the
        // queue as it was.
        if (release == nullptr) return false;
    }
    if (release == nullptr) return false;
    RyInputState.modifiers = uint16_t(release->modifiers);
    RyObjectHandle::AssignFromObject(RyInputState.click_stack,
                                     RyObjectHandle::Get(RyInputState.mouse_stack));
    // The click lies where the press was made. For move 10,20, press, move 30,40, release, it is
    // at 10,20, and all four records are removed below. With no move queued, the current mouse
    // position serves.
    RyInputState.click_x = position != nullptr ? int16_t(position->x) : RyInputState.mouse_x;
    RyInputState.click_y = position != nullptr ? int16_t(position->y) : RyInputState.mouse_y;
    // Removes the mouse records of every stack from the head through the release, focus and wheel
    // included, so they are not dispatched later. Keys and other records in between keep their
    // order.
    for (RyEventQueueEvent *event = s_head; event != nullptr;)
    {
        // Decided before the removal, since the record may be freed by the time the loop tests for
        // its end.
        bool last = event == release;
        if (IsMouseEvent(event->type))
            event = RemoveAt(event);
        else
            event = event->next;
        if (last) break;
    }
    return true;
}

// Keeps the records the predicate answers true for. The predicate must not change the queue,
// because the walk uses the record again after the answer. A removed notify record goes without
// its callback being run.
void RyEventQueueFilter(bool (*predicate)(void *context, const RyEventQueueEvent &event),
                        void *context)
{
    for (RyEventQueueEvent *event = s_head; event != nullptr;)
    {
        if (!predicate(context, *event))
            event = RemoveAt(event);
        else
            event = event->next;
    }
}

// The record stays queued and owned by the queue: the pointer is good only until it is dispatched
// or removed. Null when the queue is empty.
const RyEventQueueEvent *RyEventQueueGetFirst()
{
    return s_head;
}
