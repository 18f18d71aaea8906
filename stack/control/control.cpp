// The control's life, its hit tests and lookups, and the browse-mode message protocol. The
// mouse-control handle is engine-wide: a control becomes it on entering, and leaving, closing
// or dying gives it up, so that "mouseLeave" and "mouseRelease" go to the right control once.
#include "stack/control/control.h"
#include "foundation/values/error.h"
#include "objects/object/owned_handle.h"

#include <cstdio>
#include <new>

#include "objects/system/clipboard.h"
#include "objects/utilities/utilities.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/card/card.h"
#include "stack/control/field_control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/group/group.h"
#include "stack/pickle/object_copy.h"
#include "stack/window/engine_view.h"
#include "stack/window/tool_tip.h"

namespace
{

// Holds the behaviour that controls share: opening and closing, searches, pointer and key
// messages, deletion, and the drawing of borders and arrows. MouseEnter claims the engine-wide
// mouse-control handle, MouseMove records the pointer in m_mouse_x and m_mouse_y, and MouseUnfocus
// ends the visit; Timer and GetThemeState later judge from the recorded position. State bits
// choose what a move means: a grab, a dragged selection, a resize or a plain move. A handler may
// delete the control it runs for, so MouseEnter, Timer and Delete retain the handle first and test
// it again after sending.
enum : uint32_t
{
    kKeySpace = 32,
    kKeyReturn = 0xFF0D,
    kKeyEnter = 0xFF8D,
    // Run-time bits that survive a first open: no messages, bit 1, selected, reopening.
    kStateKeptOnOpen = 0x1 | 0x2 | 0x8 | 0x20000000,
};

// An empty argument comes back as it is, with its own position, so emptiness shows only in a zero
// width or height. Rectangles that do not meet also give size 0: x 0 width 10 against x 20 width 5
// makes left 20 and right 10, so width 0.
RyRectangle Intersect(const RyRectangle &a, const RyRectangle &b)
{
    if (a.width == 0 || a.height == 0) return a;
    if (b.width == 0 || b.height == 0) return b;
    int32_t left = a.x > b.x ? a.x : b.x;
    int32_t top = a.y > b.y ? a.y : b.y;
    int32_t right = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
    int32_t bottom = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
    return {int16_t(left), int16_t(top), uint16_t(right > left ? right - left : 0),
            uint16_t(bottom > top ? bottom - top : 0)};
}

// A negative amount grows the rectangle, which is how GetEffectiveRect adds the focus border: x 5
// width 20 with amount -2 becomes x 3 width 24. Too large an inset ends at size 0 instead of
// wrapping the unsigned width.
RyRectangle Inset(const RyRectangle &rect, int32_t amount)
{
    int32_t width = int32_t(rect.width) - 2 * amount;
    int32_t height = int32_t(rect.height) - 2 * amount;
    return {int16_t(rect.x + amount), int16_t(rect.y + amount), uint16_t(width > 0 ? width : 0),
            uint16_t(height > 0 ? height : 0)};
}

// The Macintosh look also counts as present when the theme emulates it, whatever look was passed
// in; other looks must match exactly.
bool IsLook(uint32_t look, uint32_t wanted)
{
    return look == wanted || (wanted == kRyLookMacintosh && RyThemeEmulatedLook == wanted);
}

// The delete message of each type; null where none is sent.
const char *DeleteMessage(uint32_t type)
{
    // Groups are not listed because Delete sends them two messages of its own.
    switch (type)
    {
    case kRyTypeButton:
        return "deleteButton";
    case kRyTypeScrollbar:
        return "deleteScrollbar";
    case kRyTypePlayer:
        return "deletePlayer";
    case kRyTypeImage:
        return "deleteImage";
    case kRyTypeGraphic:
        return "deleteGraphic";
    case kRyTypeEps:
        return "deleteEPS";
    case kRyTypeWidget:
        return "deleteWidget";
    case kRyTypeField:
        return "deleteField";
    default:
        return nullptr;
    }
}

// Empties an engine-wide handle only if it names this object, so that a control going away cannot
// take the handle from another.
void ReleaseIfObject(RyObjectHandle *&x_handle, const RyObject *object)
{
    if (RyObjectHandle::Get(x_handle) == object)
        RyObjectHandle::AssignFromObject(x_handle, nullptr);
}

} // namespace

RyControl::RyControl()
{
    // The corner -1, -1 marks a position never set; Place looks for that pair when it centres a
    // control.
    SetRect({-1, -1, uint16_t(16 * RySizeUnit), uint16_t(4 * RySizeUnit)});
    for (int16_t &margin : m_margins)
        margin = int16_t(RyDefaultMargin);
    ResetLayerAttributes();
}

RyControl::RyControl(const RyControl &source) : RyObject()
{
    RyCopyObjectFields(*this, source);
    // The copy never received the keyboard. With the bit kept, KeyFocusOut would send it a
    // focusOut that no focusIn came before.
    SetState(GetState() & ~kRyControlStateFocused);
    for (int i = 0; i < 4; i++)
        m_margins[i] = source.m_margins[i];
    SetAltId(source.GetAltId());
    // The reset comes before the mode is copied, so the source's mode survives in its low three
    // bits while the copy starts dirty and with layer id 0.
    ResetLayerAttributes();
    m_layer_mode = source.m_layer_mode & 7;
    m_has_layer_clip = source.m_has_layer_clip;
    m_layer_clip = source.m_layer_clip;
    // Each control deletes its own effects, so the copy needs a separate object. If memory runs
    // out the copy simply has no effects.
    if (source.m_effects != nullptr)
        m_effects = new (std::nothrow) RyBitmapEffects(*source.m_effects);
}

RyControl::~RyControl()
{
    ReleaseIfObject(RyMouseControl, this);
    // A move under way stops where it is; without a handle no move can name the control.
    if (GetHandle() != nullptr) RyScreenContextGet().StopMove(GetHandle(), false);
    delete m_effects;
}

// The control takes ownership of the effects passed in, and null removes the present ones. The
// test for the same pointer keeps the object from being deleted and then stored.
void RyControl::SetBitmapEffects(RyBitmapEffects *effects)
{
    if (effects == m_effects) return;
    delete m_effects;
    m_effects = effects;
    NoteGeometryChange();
}

// Without effects the size is 0, and SaveBitmapEffects then writes nothing, so the announced size
// and the stream agree.
uint32_t RyControl::GetBitmapEffectsSaveSize() const
{
    return m_effects != nullptr ? m_effects->GetSaveSize() : 0;
}

RyIOStatus RyControl::SaveBitmapEffects(RyObjectOutputStream &stream) const
{
    return m_effects != nullptr ? m_effects->Save(stream) : kRyIOStatusNormal;
}

RyIOStatus RyControl::LoadBitmapEffects(RyObjectInputStream &stream)
{
    // Reading goes into a local, so the old effects are deleted only when SetBitmapEffects takes
    // over the new ones.
    RyBitmapEffects *read = nullptr;
    RY_IO_TRY(RyBitmapEffects::Load(read, stream));
    SetBitmapEffects(read);
    return kRyIOStatusNormal;
}

void RyControl::ResetLayerAttributes()
{
    m_layer_mode &= 7;
    m_layer_dirty = true;
    m_layer_opaque = m_layer_sprite = false;
    m_layer_id = 0;
}

uint32_t RyControl::Open()
{
    if (GetOpenCount() == 0)
    {
        // A control that is reopening keeps its layer id and flags; any other first open starts
        // with a dirty layer and id 0.
        if (!HasState(kRyControlStateReopening)) ResetLayerAttributes();
        // A grab or resize bit left from an earlier opening would send the first mouse move down
        // the wrong branch of MouseMove, so all but the listed bits are dropped.
        SetState(GetState() & kStateKeptOnOpen);
    }
    uint32_t count = RyObject::Open();
    // The native view opens with the first open only, after the object itself. Close mirrors this
    // and closes the view before the count falls.
    if (count == 1 && GetNativeView() != nullptr) GetNativeView()->Open();
    return count;
}

uint32_t RyControl::Close()
{
    // The count is read before the base class lowers it, so 1 here means the last close.
    if (GetOpenCount() == 1)
    {
        // The handle is emptied without a message; ReleaseMouseControl is the path that sends
        // mouseLeave.
        ReleaseIfObject(RyMouseControl, this);
        if (GetNativeView() != nullptr) GetNativeView()->Close();
    }
    return RyObject::Close();
}

// Climbs through nested groups until it meets a card. A control owned by the stack itself, or by
// nothing yet, has no card, so callers test for null.
RyCard *RyControl::GetCard() const
{
    for (RyObject *owner = GetOwner(); owner != nullptr; owner = owner->GetOwner())
    {
        if (owner->GetType() == kRyTypeCard) return static_cast<RyCard *>(owner);
        if (owner->GetType() == kRyTypeStack) return nullptr;
    }
    return nullptr;
}

// Null when the control belongs to no stack. Callers then fall back: GetEffectiveTool to the
// engine's current tool, IsShown to the control's own visibility.
RyStack *RyControl::GetControlStack()
{
    RyObject *stack = GetStack();
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

uint32_t RyControl::GetEffectiveTool()
{
    RyStack *stack = GetControlStack();
    return stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
}

uint32_t RyControl::GetLook() const
{
    return RyLookAndFeel;
}

bool RyControl::IsShown()
{
    if (IsVisible(false)) return true;
    RyStack *stack = GetControlStack();
    return stack != nullptr && stack->GetShowInvisibles();
}

// Only a focused control in the Motif look, with its focus border not hidden, reaches outside its
// rectangle; in other cases the outset is 0.
uint16_t RyControl::GetFocusOutset() const
{
    bool border_shown = (GetExtraFlags() & kRyObjectExtraHideFocusBorder) == 0;
    if (HasState(kRyControlStateFocused) && GetLook() == kRyLookMotif && border_shown)
        return RyFocusBorderWidth;
    return 0;
}

// Ignores focus and look and adds the ring allowance, so the result holds whether or not the
// control has the focus at the moment.
uint16_t RyControl::GetFocusOutsetBound()
{
    return uint16_t(RyFocusBorderWidth + kRyControlRingOutsetBound);
}

// The focus border is added before the effects, so the effects are measured from the border's
// outer edge. DrawIfVisible clips to this rectangle, not to the plain one.
RyRectangle RyControl::GetEffectiveRect() const
{
    RyRectangle rect = Inset(GetRect(), -int32_t(GetFocusOutset()));
    if (m_effects == nullptr) return rect;
    return RyBitmapEffects::InflateRect(m_effects, rect);
}

// Disabled wins over pressed. A pressed control looks pressed only while the pointer is inside it,
// so dragging out shows it released although its pressed bit stays set. The far edges are outside:
// x 10 width 20 covers 10 to 29.
void RyControl::GetThemeState(RyThemeDrawInfo &r_info)
{
    r_info = {0, {0, 0, 0}, this, {}};
    if ((GetFlags() & kRyObjectFlagDisabled) != 0)
    {
        r_info.state = kRyThemeDrawDisabled;
        return;
    }
    const RyRectangle &rect = GetRect();
    bool inside = m_mouse_x >= rect.x && m_mouse_x < rect.x + rect.width && m_mouse_y >= rect.y &&
                  m_mouse_y < rect.y + rect.height;
    if (HasState(kRyControlStatePressed) && !HasState(kRyControlStateSelected) && inside)
        r_info.state = kRyThemeDrawPressed;
}

// A control that is not shown meets nothing. Points are tested as rectangles of 1 by 1: with x 10
// and width 20, the point 29 hits and the point 30 misses.
bool RyControl::Intersects(const RyRectangle &rect)
{
    if (!IsShown()) return false;
    RyRectangle both = Intersect(GetRect(), rect);
    if (GetRect().width == 0 || GetRect().height == 0 || rect.width == 0 || rect.height == 0)
        return false;
    return both.width != 0 && both.height != 0;
}

RyControl *RyControl::FindAtPoint(int16_t x, int16_t y)
{
    if (!IsShown()) return nullptr;
    // Only the browse tool passes over a disabled control; with the other tools it can still be
    // found.
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && GetEffectiveTool() == kRyToolBrowse)
        return nullptr;
    return Intersects({x, y, 1, 1}) ? this : nullptr;
}

// The base class cannot make a copy of the right kind, so it reports the attempt and answers null,
// which a caller has to expect.
RyControl *RyControl::Clone(bool, uint32_t, bool)
{
    fprintf(stderr, "Control: ERROR tried to clone control id %u\n", GetId());
    return nullptr;
}

// The counter holds how many matching controls are still to be passed, and is shared along the
// search. Looking for the third button starts at 2: the first two buttons lower it to 0 and the
// third answers. The match lowers it once more, to 65535, so its value means nothing afterwards.
RyControl *RyControl::FindByNumber(uint32_t type, uint16_t &x_counter)
{
    if (type != GetType() && type != kRyTypeAnyControl) return nullptr;
    return x_counter-- == 0 ? this : nullptr;
}

RyControl *RyControl::FindByName(uint32_t type, RyNameRef name)
{
    if (type != GetType() && type != kRyTypeAnyControl) return nullptr;
    return RyMatchObjectName(RyNameGetString(name), GetType(), RyNameGetString(GetName()))
               ? this
               : nullptr;
}

// The alternate id is compared only on request; otherwise a control answers to its own id alone.
RyControl *RyControl::FindById(uint32_t type, uint32_t id, bool alternate)
{
    if (type != GetType() && type != kRyTypeAnyControl) return nullptr;
    return id == GetId() || (alternate && id == GetAltId()) ? this : nullptr;
}

// The control is counted before the stop is tested, so a count begun at 0 ends as the stop
// object's position starting from 1. A stop object of another type ends the count without adding
// to it.
bool RyControl::CountUpTo(uint32_t type, const RyObject *stop, uint16_t &x_count)
{
    if (type == GetType() || type == kRyTypeAnyControl) x_count++;
    return stop == this;
}

// A plain control keeps no data per card: there is nothing to take, and the two methods that
// follow have nothing to change.
RyCardData *RyControl::TakeCardData(uint32_t, bool)
{
    return nullptr;
}

void RyControl::ReplaceCardData(RyCardData *&, uint32_t) {}

void RyControl::RekeyFirstCardData(uint32_t) {}

// The bit is set before the message, so the handler already sees the control focused. A control
// that refuses traversal never gets the bit here, and KeyFocusOut then stays silent for it too.
void RyControl::KeyFocusIn()
{
    if ((GetFlags() & kRyObjectFlagTraversalOn) == 0) return;
    ChangeState(true, kRyControlStateFocused);
    RyObjectSend(*this, "focusIn");
}

// The bit is cleared before the message goes out, so a handler that moves the focus again cannot
// cause a second focusOut.
void RyControl::KeyFocusOut()
{
    if (!HasState(kRyControlStateFocused)) return;
    ChangeState(false, kRyControlStateFocused);
    RyObjectSend(*this, "focusOut");
}

// Space, Return and Enter act like a click with button 1, though only mouseUp is sent. False
// leaves any other key to the caller.
bool RyControl::KeyDown(const char *, uint32_t key)
{
    if (key != kKeySpace && key != kKeyReturn && key != kKeyEnter) return false;
    RyObjectSendWithText(*this, "mouseUp", "1");
    return true;
}

// Queues one idle message for this control, and Timer calls it again to keep the ticks coming. A
// failure drops the error and the ticks end.
void RyControl::QueueIdle()
{
    RyOwned<RyName> idle;
    if (!RyNameCreateWithNativeChars("idle", 4, idle.out())) return RyErrorReset();
    if (!RyScreenContextGet().DelayMessage(GetHandle(), idle, RyIdleRate)) RyErrorReset();
}

void RyControl::MouseEnter()
{
    // The leave handler of the previous control may delete this one, so the handle is held across
    // the messages and tested before the control is used again.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyObject *current = RyObjectHandle::Get(RyMouseControl);
    // The previous control hears its leave message before this one hears of the entry.
    if (current != nullptr && current != this) ReleaseMouseControl();
    if (RyObjectHandle::IsValid(self))
    {
        if (RyDragging)
        {
            // What the last control answered is no answer for this one.
            RyDragAction = 0;
            RyObjectHandle::AssignFromObject(RyDragDestination, this);
            RyExecStatus status = RyObjectSend(*this, "dragEnter");
            // A field whose handlers left the drag alone takes the text where it is dropped.
            if ((status == kRyExecStatusPass || status == kRyExecStatusNotHandled) &&
                RyObjectHandle::IsValid(self) && GetType() == kRyTypeField)
                (void)static_cast<RyFieldControl *>(this)->BeginDropTarget();
        }
        else
            RyObjectSend(*this, "mouseEnter");
    }
    if (RyObjectHandle::IsValid(self))
    {
        // The queued idle message is what drives mouseWithin, so entering starts it for a control
        // that handles mouseWithin. One that also declares idle is passed over here.
        if (RyObjectDeclaresHandler(*this, "mouseWithin") &&
            !RyObjectDeclaresHandler(*this, "idle"))
            QueueIdle();
        // Claimed only after the enter message. Until then a plain move with the browse tool sends
        // this control no mouseMove.
        RyObjectHandle::AssignFromObject(RyMouseControl, this);
        TrackToolTip();
    }
}

// Acts on whichever control holds the mouse-control handle, not on the one it is called on;
// MouseEnter uses this to make the previous control leave.
void RyControl::ReleaseMouseControl()
{
    RyOwnedHandle handle = RyOwnedHandle::Retaining(RyMouseControl);
    RyObject *control = RyObjectHandle::Get(handle);
    if (RyDragging)
    {
        // The field stops being a drop target before its dragLeave handler runs.
        if (control != nullptr && control->GetType() == kRyTypeField)
            static_cast<RyFieldControl *>(control)->EndDropTarget();
        if (control != nullptr) RyObjectSend(*control, "dragLeave");
        RyObjectHandle::AssignFromObject(RyDragDestination, nullptr);
        RyDragAction = 0;
    }
    else if (control != nullptr)
        RyObjectSend(*control, "mouseLeave");
    // Emptied even when the handle no longer names a living control, so the next entry finds
    // nothing to release.
    RyObjectHandle::AssignFromObject(RyMouseControl, nullptr);
    RyToolTipClearCurrent();
}

// A pressed control gets mouseRelease instead of mouseLeave, and its mouse-control handle is not
// given up in that branch.
void RyControl::MouseUnfocus()
{
    if (RyObjectHandle::Get(RyMouseControl) == this)
    {
        if (HasState(kRyControlStatePressed))
        {
            // Repeats the last position while the pressed bit is still set, so the move counts as
            // part of the press; the bits are cleared only afterwards.
            MouseMove(m_mouse_x, m_mouse_y);
            ChangeState(false, kRyControlStatePressed | kRyControlStateGrabbed);
            RyObjectSend(*this, "mouseRelease");
        }
        else
            ReleaseMouseControl();
    }
    // One pixel outside the top left corner, so Timer sends no mouseWithin and GetThemeState
    // reports no press until a new position is recorded.
    m_mouse_x = int16_t(GetRect().x - 1);
    m_mouse_y = int16_t(GetRect().y - 1);
}

// Remembers where inside the control the pointer took hold, so that it does not jump. Pressed at x
// 112, a control at x 100 gets offset 12, and a move to 150 puts it at 138. Without a press there
// is no grab.
void RyControl::BeginGrab()
{
    if (!HasState(kRyControlStatePressed)) return;
    SetState(true, kRyControlStateGrabbed);
    RyGrabOffsetX = int16_t(m_mouse_x - GetRect().x);
    RyGrabOffsetY = int16_t(m_mouse_y - GetRect().y);
}

bool RyControl::MouseMove(int16_t x, int16_t y)
{
    if (!IsShown()) return false;
    uint32_t tool = GetEffectiveTool();
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && tool == kRyToolBrowse) return false;
    // The three gesture branches answer true without a hit test, because the pointer may run ahead
    // of the control while it is being moved or resized. A grab takes precedence over the other
    // two.
    if (HasState(kRyControlStateGrabbed))
    {
        RyRectangle rect = GetRect();
        rect.x = int16_t(x - RyGrabOffsetX);
        rect.y = int16_t(y - RyGrabOffsetY);
        m_mouse_x = x;
        m_mouse_y = y;
        // The control is redrawn only if it really moved, while the message goes out either way
        // and carries the pointer's position, not the control's.
        if (rect.x != GetRect().x || rect.y != GetRect().y) SetRectAndRedraw(rect, false);
        RyObjectSendWithIntegers(*this, "mouseMove", {x, y});
        return true;
    }
    if (HasState(kRyControlStateDraggingSelection))
    {
        m_mouse_x = x;
        m_mouse_y = y;
        if (RySelection != nullptr) RySelection->ContinueMove(x, y);
        // Unlike a grab, dragging a selection and resizing note the stack as edited.
        if (RyStack *stack = GetControlStack()) stack->NoteEdited(0);
        RyObjectSendWithIntegers(*this, "mouseMove", {x, y});
        return true;
    }
    if (HasState(kRyControlStateResizing))
    {
        Resize(x, y);
        if (RyStack *stack = GetControlStack()) stack->NoteEdited(0);
        RyObjectSendWithIntegers(*this, "mouseMove", {x, y});
        return true;
    }
    // Recorded on a hit or a miss, since Timer and GetThemeState later judge from it whether the
    // pointer is inside.
    m_mouse_x = x;
    m_mouse_y = y;
    // The handles of a selected control reach past its rectangle.
    bool hit = Intersects({x, y, 1, 1});
    if (!hit && HasState(kRyControlStateSelected))
    {
        RyRectangle outer = GetEffectiveRect();
        hit = x >= outer.x && y >= outer.y && x < outer.x + outer.width &&
              y < outer.y + outer.height && HitSelectionHandle(x, y) != 0;
    }
    // Taken before the messages below, so that a handler which ends the press does not change how
    // this move is answered.
    bool pressed = HasState(kRyControlStatePressed);
    // A move over the control whose tip is up or awaited goes to the tip first: the tip waits
    // for the pointer to rest, and a handler may take the control away. A tip cleared by a
    // click or a key stays away until the pointer enters again.
    if (hit && !pressed && tool == kRyToolBrowse && RyObjectHandle::Get(RyMouseControl) == this)
        if (RyToolTip *tip = RyToolTipGet(); tip != nullptr && tip->GetTarget() == this)
            tip->MouseMove(x, y);
    // A pressed control goes on receiving moves with the pointer outside it. With the pointer tool
    // the control need not hold the mouse-control handle.
    if ((hit || pressed) && (RyObjectHandle::Get(RyMouseControl) == this || tool == kRyToolPointer))
        RyObjectSendWithIntegers(*this, RyDragging ? "dragMove" : "mouseMove", {x, y});
    // With the browse, help and pointer tools a hit is enough to claim the move. With a tool for
    // one kind of control, an unselected control under the pointer claims it only while pressed.
    switch (tool)
    {
    case kRyToolBrowse:
    case kRyToolHelp:
    case kRyToolPointer:
        return pressed || hit;
    case kRyToolButton:
    case kRyToolField:
    case kRyToolGraphic:
    case kRyToolImage:
    case kRyToolScrollbar:
    case kRyToolPlayer:
        return (hit && HasState(kRyControlStateSelected)) || pressed;
    default:
        return false;
    }
}

namespace
{

bool IsEditingTool(uint32_t tool)
{
    switch (tool)
    {
    case kRyToolButton:
    case kRyToolField:
    case kRyToolGraphic:
    case kRyToolImage:
    case kRyToolPointer:
    case kRyToolScrollbar:
    case kRyToolPlayer:
        return true;
    default:
        return false;
    }
}

// Callers pass only 2 or 3, so everything that is not 2 can answer 3.
const char *ButtonText(uint32_t button)
{
    return button == 2 ? "2" : "3";
}

} // namespace

// Button 1 is refused unless the tool is browse or an editing one. Buttons 2 and 3 are sent under
// any tool, and any other number is taken without a message.
bool RyControl::MouseDoubleDown(uint32_t button)
{
    if (button == 1)
    {
        uint32_t tool = GetEffectiveTool();
        if (tool != kRyToolBrowse && !IsEditingTool(tool)) return false;
        RyObjectSendWithText(*this, "mouseDoubleDown", "1");
        return true;
    }
    if (button == 2 || button == 3)
        RyObjectSendWithText(*this, "mouseDoubleDown", ButtonText(button));
    return true;
}

// Makes the same tests as MouseDoubleDown, so a press that was taken has its release taken too, as
// long as the tool stays the same.
bool RyControl::MouseDoubleUp(uint32_t button)
{
    if (button == 1)
    {
        uint32_t tool = GetEffectiveTool();
        if (tool != kRyToolBrowse && !IsEditingTool(tool)) return false;
        // An editing tool's move or resize ends here without a mouse-up message.
        if (tool != kRyToolBrowse) PointerMouseUp(false, false);
        RyObjectSendWithText(*this, "mouseDoubleUp", "1");
        return true;
    }
    if (button == 2 || button == 3)
        RyObjectSendWithText(*this, "mouseDoubleUp", ButtonText(button));
    return true;
}

// A message other than idle goes straight to the control's handlers. An idle tick is split into
// mouseWithin, mouseStillDown and idle, and the local repeat gathers whether another tick is
// wanted.
void RyControl::Timer(RyNameRef message, RyParameter *parameters)
{
    RyOwned<RyName> idle;
    if (!RyNameCreateWithNativeChars("idle", 4, idle.out())) return RyErrorReset();
    if (!RyNameIsEqualToCaseless(message, idle))
    {
        Message(message, parameters);
        return;
    }
    // Nothing is queued on this path, so the ticks end once the control is closed or the tool is
    // no longer browse.
    if (GetOpenCount() == 0 || GetEffectiveTool() != kRyToolBrowse) return;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    bool repeat = false;
    if (Intersects({m_mouse_x, m_mouse_y, 1, 1}))
    {
        // Without a handler the ticks go on while the pointer is inside. A handler that fails
        // shows the error dialog and does not itself ask for another tick.
        if (!RyObjectDeclaresHandler(*this, "mouseWithin"))
            repeat = true;
        else if (RyObjectSend(*this, "mouseWithin") == kRyExecStatusError)
            SendErrorDialog();
        else
            repeat = true;
    }
    // Unlike mouseWithin this needs no hit: a pressed control gets it with the pointer outside as
    // well.
    if (RyObjectHandle::IsValid(self) && HasState(kRyControlStatePressed))
    {
        if (!RyObjectDeclaresHandler(*this, "mouseStillDown"))
            repeat = true;
        else if (RyObjectSend(*this, "mouseStillDown") == kRyExecStatusError)
            SendErrorDialog();
        else
            repeat = true;
    }
    if (RyObjectHandle::IsValid(self) && RyObjectDeclaresHandler(*this, "idle"))
    {
        if (RyObjectSend(*this, "idle") != kRyExecStatusError)
        {
            // Queued here with repeat cleared, so the last line does not queue another. Two
            // messages from each tick would become four after the next one, then eight.
            QueueIdle();
            repeat = false;
        }
        else
            SendErrorDialog();
    }
    if (RyObjectHandle::IsValid(self) && repeat) QueueIdle();
}

bool RyControl::Delete(bool)
{
    if (!CanDelete()) return false;
    // The owner is asked first: a card that cannot let the control go leaves it untouched,
    // with no delete message sent and the drag handles kept.
    RyObject *owner = GetOwner();
    RyCard *card = owner != nullptr && owner->GetType() == kRyTypeCard
                       ? static_cast<RyCard *>(owner)
                       : nullptr;
    if (card != nullptr && card->GetControlRef(this) == nullptr) return false;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (GetType() == kRyTypeGroup)
    {
        RyObjectSend(*this, "deleteGroup");
        // The deleteGroup handler may already have removed the group, so the second message
        // depends on the handle.
        if (RyObjectHandle::IsValid(self)) RyObjectSend(*this, "deleteBackground");
    }
    else if (const char *message = DeleteMessage(GetType()))
        RyObjectSend(*this, message);
    // A delete handler that removed the control itself leaves nothing to detach, and touching any
    // member after that would use a dead object.
    if (!RyObjectHandle::IsValid(self)) return false;
    if (RyObjectHandle::Get(RyDragDestination) == this)
    {
        RyObjectHandle::AssignFromObject(RyDragDestination, nullptr);
        RyObjectHandle::AssignFromObject(RyDropChunkField, nullptr);
    }
    ReleaseIfObject(RyDragSource, this);
    RyStack *stack = GetControlStack();
    // Read again because a handler may have moved the control to another card or group since the
    // first look.
    owner = GetOwner();
    if (owner != nullptr && owner->GetType() == kRyTypeCard)
    {
        // The card can still refuse here, before the id cache, the references and the stack's list
        // have been changed.
        if (!static_cast<RyCard *>(owner)->RemoveControl(this, true)) return false;
        if (stack != nullptr) stack->IdCacheRemove(this);
        RemoveReferences();
        if (stack != nullptr) stack->RemoveControl(this);
    }
    else if (RyGroup *group = RyObjectAsGroup(owner))
    {
        // A group's control is not in the stack's control list, as AttachAsNew puts only a card's
        // controls there, so only the id cache is cleared.
        group->RemoveControl(this, true);
        if (stack != nullptr) stack->IdCacheRemove(this);
        RemoveReferences();
    }
    else if (owner != nullptr && owner->GetType() == kRyTypeStack)
    {
        if (stack != nullptr) stack->IdCacheRemove(this);
        RemoveReferences();
        if (stack != nullptr) stack->RemoveControl(this);
    }
    else if (auto *holder = dynamic_cast<RyControl *>(owner))
        holder->ChildRemoved(*this);
    return true;
}

void RyControl::DrawIfVisible(RyContext &context, const RyRectangle &dirty)
{
    if (GetOpenCount() == 0 || !IsShown()) return;
    // The effective rectangle is used so that a change touching only the focus border or the
    // effects still draws the control.
    RyRectangle clip = Intersect(dirty, GetEffectiveRect());
    if (clip.width == 0 || clip.height == 0) return;
    context.Save();
    // Full opacity and plain copying are set explicitly, so that nothing carries over from what
    // was drawn before.
    context.SetOpacity(255);
    context.SetInk(kRyInkSrcCopy);
    if (m_has_layer_clip) clip = Intersect(clip, m_layer_clip);
    context.ClipToRect(clip);
    Draw(context, clip, false, false);
    PaintNativeView(context);
    // Lifts the control's clip before the handles are drawn, since it would cut off the parts
    // outside.
    context.Restore();
    // The handles reach beyond the control, over what lies round it.
    if (HasState(kRyControlStateSelected))
    {
        context.Save();
        DrawSelectionHandles(context);
        context.Restore();
    }
}

RyColor RyControl::GetDrawingColor(RyObjectColor color, bool pressed) const
{
    // The object's colour table is not here yet: every control draws in the defaults the
    // owner chain ends in.
    if (pressed && color == kRyColorBack) color = kRyColorHilite;
    // The else matters: with two separate tests, a pressed top colour would turn into the bottom
    // one and then straight back.
    if (pressed && color == kRyColorTop)
        color = kRyColorBottom;
    else if (pressed && color == kRyColorBottom)
        color = kRyColorTop;
    switch (color)
    {
    case kRyColorBack:
        return RyContext::GetLightGray();
    case kRyColorHilite:
        return RyContext::GetGray();
    case kRyColorTop:
        return RyContext::GetWhite();
    case kRyColorBottom:
    case kRyColorShadow:
        return RyContext::GetGray();
    default:
        return RyContext::GetBlack();
    }
}

// The loop stops when the rectangle has no room for another ring. With height 3 the second ring
// has its top and bottom on the same middle row, and a third is not drawn.
void RyControl::Draw3DBorder(RyContext &context, const RyRectangle &rect, bool sunken,
                             uint16_t width)
{
    // Top and left in the top colour, bottom and right in the bottom colour; sunken exchanges
    // them. Each ring of the width one pixel further in.
    for (uint16_t ring = 0; ring < width && 2 * ring < rect.width && 2 * ring < rect.height; ring++)
    {
        int16_t left = int16_t(rect.x + ring), top = int16_t(rect.y + ring);
        int16_t right = int16_t(rect.x + rect.width - 1 - ring);
        int16_t bottom = int16_t(rect.y + rect.height - 1 - ring);
        const RyPoint light[3] = {{left, bottom}, {left, top}, {right, top}};
        const RyPoint dark[3] = {{left, bottom}, {right, bottom}, {right, top}};
        context.SetForeground(GetDrawingColor(kRyColorTop, sunken));
        context.DrawLines(light, 3, false);
        // The dark lines are drawn second, so at a corner that both reach the dark colour stays.
        context.SetForeground(GetDrawingColor(kRyColorBottom, sunken));
        context.DrawLines(dark, 3, false);
    }
}

void RyControl::DrawPlainBorder(RyContext &context, const RyRectangle &rect)
{
    // The far edges lie on the last pixels inside: x 10 width 20 puts the right side at 29.
    int16_t right = int16_t(rect.x + rect.width - 1);
    int16_t bottom = int16_t(rect.y + rect.height - 1);
    const RyPoint frame[5] = {
        {rect.x, rect.y}, {right, rect.y}, {right, bottom}, {rect.x, bottom}, {rect.x, rect.y}};
    context.SetForeground(GetDrawingColor(kRyColorBorder, false));
    context.DrawLines(frame, 5, false);
}

void RyControl::DrawMotifTriangle(RyContext &context, int16_t x, int16_t y, int32_t s,
                                  RyArrowDirection direction, bool pressed)
{
    int32_t half = int32_t(uint16_t(s) >> 1);
    RyPoint p[3];
    switch (direction)
    {
    case kRyArrowUp:
        p[0] = {int16_t(x + half), int16_t(y + 1)};
        p[1] = {int16_t(x + s - 1), int16_t(y + s - 2)};
        p[2] = {int16_t(x + 1), int16_t(y + s - 2)};
        break;
    case kRyArrowDown:
        p[0] = {int16_t(x + half), int16_t(y + s - 1)};
        p[1] = {int16_t(x + 1), int16_t(y + 1)};
        p[2] = {int16_t(x + s - 1), int16_t(y + 1)};
        break;
    case kRyArrowLeft:
        p[0] = {x, int16_t(y + half)};
        p[1] = {int16_t(x + s - 2), int16_t(y + s - 1)};
        p[2] = {int16_t(x + s - 2), int16_t(y + 1)};
        break;
    case kRyArrowRight:
        p[0] = {int16_t(x + s - 1), int16_t(y + half)};
        p[1] = {int16_t(x + 1), int16_t(y + 1)};
        p[2] = {int16_t(x + 1), int16_t(y + s - 1)};
        break;
    }
    context.SetForeground(GetDrawingColor(kRyColorBack, false));
    context.FillPolygon(p, 3);
    bool three_d = (GetFlags() & kRyObjectFlagThreeD) != 0;
    // The tip is p[0] in all four directions; the polyline follows two sides and the single line
    // the third. For up and left the polyline is the lower right pair, for down and right the
    // upper left pair. Choosing the order this way keeps an unpressed three-dimensional arrow lit
    // from the top left, and pressing exchanges the colours.
    bool polyline_first = direction == kRyArrowUp || direction == kRyArrowLeft;
    int32_t centre_x = (p[0].x + p[1].x + p[2].x) / 3, centre_y = (p[0].y + p[1].y + p[2].y) / 3;
    for (int pass = 0; pass < 2; pass++)
    {
        RyColor first = GetDrawingColor(three_d ? kRyColorBottom : kRyColorBorder, pressed);
        RyColor second = GetDrawingColor(three_d ? kRyColorTop : kRyColorBorder, pressed);
        const RyPoint polyline[3] = {p[0], p[1], p[2]};
        const RyPoint line[2] = {p[0], p[2]};
        context.SetForeground(first);
        if (polyline_first)
            context.DrawLines(polyline, 3, false);
        else
            context.DrawLines(line, 2, false);
        context.SetForeground(second);
        if (polyline_first)
            context.DrawLines(line, 2, false);
        else
            context.DrawLines(polyline, 3, false);
        // Each corner steps at most one pixel towards the centre, so the second pass thickens the
        // edge inwards. An up arrow of size 12 at 0, 0 has corners 6,1 and 11,10 and 1,10 with
        // centre 6,7; they move to 6,2 and 10,9 and 2,9.
        for (RyPoint &point : p)
        {
            point.x = int16_t(point.x + (centre_x > point.x) - (centre_x < point.x));
            point.y = int16_t(point.y + (centre_y > point.y) - (centre_y < point.y));
        }
    }
}

void RyControl::DrawArrow(RyContext &context, int16_t x, int16_t y, uint16_t size,
                          RyArrowDirection direction, bool box, bool pressed)
{
    uint32_t look = GetLook();
    bool mac = IsLook(look, kRyLookMacintosh);
    bool opaque = (GetFlags() & kRyObjectFlagOpaque) != 0;
    const RyRectangle square = {x, y, size, size};
    if (look == kRyLookMotif) DrawMotifTriangle(context, x, y, size, direction, pressed);
    if (box)
    {
        bool hilite = opaque && pressed && mac;
        context.SetForeground(GetDrawingColor(hilite ? kRyColorHilite : kRyColorBack, false));
        context.FillRect(square, false);
    }
    // The base of the wedge is k long and its height is half of that. Size 16 outside the
    // Macintosh look gives s 16, k 6 and half_k 3; an unpressed up arrow then has its base from x
    // + 4 to x + 10 at y + 8 and its tip at x + 7, y + 5.
    int32_t s = size + (mac ? 2 : 0);
    int32_t k = int32_t(uint16_t(s) >> 1) - 2 + (mac ? 1 : 0);
    // In the Windows 95 look a press moves the wedge one pixel right and down, as the offset rises
    // from -1 to 0.
    int32_t o = pressed && look == kRyLookWindows95 ? 0 : -1;
    // A small square leaves no room for a wedge; halving a negative size unsigned would draw
    // one across the screen.
    if (k > 0)
    {
        int32_t half_k = int32_t(uint16_t(k) >> 1);
        int32_t base_start = ((s - k) >> 1) + o;
        int32_t near_edge = ((s - half_k) >> 1) + o;
        // One calculation serves four directions: the base runs along one axis, the tip points
        // across it, and the lambda exchanges x and y for left and right arrows.
        bool vertical = direction == kRyArrowUp || direction == kRyArrowDown;
        bool apex_first = direction == kRyArrowUp || direction == kRyArrowLeft;
        int32_t along = (vertical ? x : y) + base_start;
        int32_t across_base = (vertical ? y : x) + near_edge + (apex_first ? half_k : 0);
        int32_t across_apex = (vertical ? y : x) + near_edge + (apex_first ? 0 : half_k);
        auto point = [vertical](int32_t a, int32_t b) {
            return vertical ? RyPoint{int16_t(a), int16_t(b)} : RyPoint{int16_t(b), int16_t(a)};
        };
        // An odd base gets a tip two points wide to stay symmetric: k 7 has half_k 3, so the tip
        // spans 3 to 4 on a base from 0 to 7.
        RyPoint points[5] = {point(along, across_base), point(along + k, across_base),
                             point(along + half_k + (k & 1), across_apex),
                             point(along + half_k, across_apex), point(along, across_base)};
        RyColor color;
        if (!opaque)
            color = GetDrawingColor(kRyColorFore, false);
        else if (pressed && !box && mac)
            color = GetDrawingColor(kRyColorBack, false);
        else if ((GetFlags() & kRyObjectFlagDisabled) != 0 && look != kRyLookMotif)
            color = RyContext::GetGray();
        else
            color = RyContext::GetBlack();
        context.SetForeground(color);
        context.FillPolygon(points, 5);
        context.DrawLines(points, 5, false);
    }
    if (!box) return;
    // The border comes last, so the wedge cannot cover it. A press shows as a sunken edge in the
    // Macintosh look and as a plain frame in the others.
    if (mac)
        Draw3DBorder(context, square, pressed, 1);
    else if (pressed)
        DrawPlainBorder(context, square);
    else
        Draw3DBorder(context, square, false, 2);
}

void RyControl::Place(uint32_t, bool invisible)
{
    // A control whose position was never set goes to the middle of its card.
    RyRectangle rect = GetRect();
    RyCard *card = GetCard();
    // Both coordinates must be -1; a control with only one of them at -1 stays where it is.
    // Without a card there is nothing to centre on, and the mark remains.
    if (rect.x == -1 && rect.y == -1 && card != nullptr)
    {
        const RyRectangle &area = card->GetRect();
        rect.x = int16_t(area.x + (int32_t(area.width) - rect.width) / 2);
        rect.y = int16_t(area.y + (int32_t(area.height) - rect.height) / 2);
        SetRect(rect);
    }
    // The visible flag is only ever cleared here; passing false leaves a hidden control hidden.
    if (invisible) SetFlags(GetFlags() & ~uint32_t(kRyObjectFlagVisible));
}

// The selected bit is set before the focus is given up, so a focusOut handler already finds the
// control selected.
void RyControl::Select()
{
    SetState(true, kRyControlStateSelected);
    KeyFocusOut();
    RedrawSelectionHandles();
}

void RyControl::Deselect()
{
    if (!HasState(kRyControlStateSelected)) return;
    RedrawSelectionHandles();
    // Ends any unfinished gesture along with the selection. A resize bit left behind would let
    // MouseMove go on resizing a control that has lost its handles.
    SetState(false, kRyControlStateSelected | kRyControlStateCreating |
                        kRyControlStateDraggingSelection | kRyControlStateResizing);
}

void RyControl::RedrawSelectionHandles()
{
    if (RyCard *card = GetCard()) card->RedrawSelectionArea(GetRect());
}
