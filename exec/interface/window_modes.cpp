// Opening stacks in the window modes: the top-level, modeless, palette and modal windows, sheets
// and drawers hung from a parent stack, stacks shown as the menu of the target, and widgets in a
// popup. The stack places and opens its window; what this adds is choosing the parent and the
// rectangle, the busy cursor, and the saved default stack and debugger state around the opening.
#include <cctype>
#include <string>

#include "controls/button/button.h"
#include "exec/interface/interface.h"
#include "exec/interface/widget_hooks.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/mouse_state.h"
#include "objects/engine/state.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "script/result_variable.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"
#include "stack/window/window_placement.h"

namespace
{

// The handle is resolved afresh at each call, so the answer can change between two calls when
// something in between reassigns the default stack. It can also be null, and callers test it or
// pass it to IsOpen, which takes null.
RyStack *DefaultStack()
{
    return RyStackOf(RyObjectHandle::Get(RyDefaultStack));
}

// Null counts as not open, so the result of a failed lookup can be passed straight in.
bool IsOpen(const RyStack *stack)
{
    return stack != nullptr && stack->GetOpenCount() > 0;
}

// OpenStackWindow shows no busy cursor for these three modes, in which the stack serves as a menu.
bool IsMenuMode(uint32_t mode)
{
    return mode == kRyStackModePulldown || mode == kRyStackModePopup || mode == kRyStackModeOption;
}

// Null stands both for a missing name and for a search that found nothing; a search made before
// the dispatcher exists ends the same way. Callers therefore need only the one test.
RyStack *FindStack(RyNameRef name)
{
    if (name == nullptr || RyDispatcher == nullptr) return nullptr;
    return RyStackOf(RyDispatcher->FindStackByName(name));
}

// A message already standing in the result is kept, and the general one is written only when the
// result is empty or does not exist yet. Nothing is thrown here, so a stack that cannot be found
// is reported through the result alone.
void CantFindStack(RyExecContext &context)
{
    if (RyTheResult == nullptr || RyTheResult->IsEmpty())
        context.SetTheResultToStaticCString("can't find stack");
}

// The debugger's retry flag is clear while the window opens, and comes back afterwards.
class RetrySuspended
{
  public:
    // The initialiser saves the flag before the body clears it. Nested openings work as well: the
    // inner object saves false and puts false back, and the outermost one restores the first
    // value.
    RetrySuspended() : m_saved(RyDebugErrorRetry) { RyDebugErrorRetry = false; }
    ~RetrySuspended() { RyDebugErrorRetry = m_saved; }
    // A copy would write the saved flag back a second time, at the end of its own life, so copying
    // is ruled out.
    RetrySuspended(const RetrySuspended &) = delete;
    RetrySuspended &operator=(const RetrySuspended &) = delete;

  private:
    bool m_saved;
};

// The lower-case letters of a word, up to the end or the first comma.
std::string Word(RyStringRef text, uint32_t from, uint32_t &r_end)
{
    std::string word;
    // Null text has length 0 here, so it yields an empty word and leaves r_end at the starting
    // index.
    uint32_t length = text != nullptr ? RyStringGetLength(text) : 0;
    uint32_t i = from;
    for (; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(text, i);
        if (unit == u',') break;
        // Past ASCII no word matches; a marker keeps it from matching by accident.
        word += unit < 0x80 ? char(std::tolower(int(unit))) : '\x7f';
    }
    // The end is the index of the comma, or the length when there is none, so a caller can tell
    // whether another word follows. For "Right,Top" from 0 the word is "right" and the end 5; from
    // 6 it is "top" and the end 9. Blanks are kept as part of the word.
    r_end = i;
    return word;
}

// An unknown or empty word gives 0, the same value that sheets and plain windows pass for their
// edge.
uint32_t EdgeOf(const std::string &word)
{
    if (word == "right") return kRyDrawerEdgeRight;
    if (word == "left") return kRyDrawerEdgeLeft;
    if (word == "top") return kRyDrawerEdgeTop;
    if (word == "bottom") return kRyDrawerEdgeBottom;
    return 0;
}

// Any word outside these four, the empty one included, means centred, so an alignment always comes
// out.
uint32_t AlignmentOf(const std::string &word)
{
    if (word == "right") return kRyDrawerAlignRight;
    if (word == "bottom") return kRyDrawerAlignBottom;
    if (word == "top") return kRyDrawerAlignTop;
    if (word == "left") return kRyDrawerAlignLeft;
    return kRyDrawerAlignCenter;
}

} // namespace

// The edge text may carry the alignment after a comma, and a separate alignment text overrides it.
// "left,bottom" alone gives the left edge aligned to the bottom; with "top" as the alignment text
// it gives the left edge aligned to the top. Both results are written on every path.
void RyInterfaceDrawerPlacement(RyStringRef edge_text, RyStringRef alignment_text, uint32_t &r_edge,
                                uint32_t &r_alignment)
{
    uint32_t end = 0;
    r_edge = EdgeOf(Word(edge_text, 0, end));
    r_alignment = kRyDrawerAlignCenter;
    // The end lies below the length only when the first word stopped at a comma. For "left,bottom"
    // it is 4 of 11, and the second word is read from 5. For "left," the second word is empty and
    // the alignment stays centred.
    if (edge_text != nullptr && end < RyStringGetLength(edge_text))
        r_alignment = AlignmentOf(Word(edge_text, end + 1, end));
    // The test is for null and not for empty: an alignment text that is present but empty still
    // replaces the one from the edge text, with centred.
    if (alignment_text != nullptr) r_alignment = AlignmentOf(Word(alignment_text, 0, end));
}

void RyExecInterface::OpenStackWindow(RyExecContext &context, RyStack *stack, RyStack *parent,
                                      const RyRectangle &rect, uint32_t edge, uint32_t alignment,
                                      uint32_t mode)
{
    if (stack == nullptr) return;
    // The opening can outlast the stacks involved, so handles are held across it, and a plain
    // pointer is used after OpenWindow only once its handle proves valid.
    RyOwnedHandle stack_held = RyOwnedHandle::Retaining(stack->GetHandle());
    RyStack *running = RyStackOf(context.GetObject());
    RyOwnedHandle running_held =
        RyOwnedHandle::Retaining(running != nullptr ? running->GetHandle() : nullptr);
    // Decided once, before the opening, so that the busy cursor is taken off exactly when it was
    // put on, even if the cursor lock changes in between.
    bool watch = !IsMenuMode(mode) && !RyLockCursor;
    if (watch) RyWatchCursorOn(running, false);
    RyOwnedHandle default_held =
        RyOwnedHandle::Retaining(DefaultStack() != nullptr ? DefaultStack()->GetHandle() : nullptr);
    {
        // This scope ends before the default stack is put back: the context push is undone first,
        // then the retry flag is restored, in reverse order of their making.
        RetrySuspended retry;
        if (mode > kRyStackModeTopLevel) RyRedrawForceUnlockScreen();
        RyExecContextPush push(context);
        stack->OpenWindow(rect, RyStackWindowMode(mode), parent, edge, alignment);
        if (watch)
        {
            // If the running stack went away during the opening, or there was none, null is passed
            // in its place, so the cursor is still switched off.
            RyWatchCursorOff(running_held.IsValid() ? running : nullptr, false);
            if (stack_held.IsValid()) RyStackResetCursor(stack, false);
            // The stack under the mouse is looked up after the opening, since the new window may
            // have changed it. When it is the opened stack itself, its cursor has just been reset
            // and is not reset twice.
            RyStack *over = RyStackOf(RyObjectHandle::Get(RyMouseStack));
            if (over != nullptr && over != stack) RyStackResetCursor(over, false);
        }
    }
    // For modes numbered above the editable one, the default stack from before the opening comes
    // back, provided it still exists. In the other modes, or when there was no default stack,
    // whatever the opening left in place stands.
    if (mode > kRyStackModeEditable && default_held.IsValid())
        RyObjectHandle::AssignFromObject(RyDefaultStack, default_held.Resolve());
}

void RyExecInterface::ExecOpenStackInMode(RyExecContext &context, RyStack *stack, uint32_t mode)
{
    if (stack == nullptr) return;
    RyStack *parent = GetDialogParentStack(stack);
    // The dialog parent lends only its rectangle for the placement; the window itself is opened
    // with no parent.
    OpenStackWindow(context, stack, nullptr, parent->GetRect(), 0, 0, mode);
}

void RyExecInterface::ExecOpenStackByNameInMode(RyExecContext &context, RyNameRef name,
                                                uint32_t mode)
{
    RyStack *stack = FindStack(name);
    if (stack == nullptr)
    {
        CantFindStack(context);
        return;
    }
    ExecOpenStackInMode(context, stack, mode);
}

// The parent is chosen in steps: the named one, which must exist, then the default stack if asked
// for, which wins over the name, then a fallback. A parent chosen by request must be open, or the
// command throws before any window is touched.
void RyExecInterface::OpenStackAttached(RyExecContext &context, RyStack *stack, RyNameRef parent,
                                        bool default_parent, uint32_t edge, uint32_t alignment,
                                        uint32_t mode)
{
    if (stack == nullptr) return;
    RyStack *owner = nullptr;
    if (parent != nullptr)
    {
        owner = FindStack(parent);
        if (owner == nullptr)
        {
            context.Throw(kRyExecErrorWindowModeParent);
            return;
        }
    }
    if (default_parent) owner = DefaultStack();
    // A stack cannot hang from itself; clearing the owner here sends it on to the fallback below
    // instead of raising an error.
    if (owner == stack) owner = nullptr;
    if (owner != nullptr && !IsOpen(owner))
    {
        context.Throw(kRyExecErrorWindowModeParent);
        return;
    }
    if (owner == nullptr)
    {
        RyStack *top = RyStackOf(RyObjectHandle::Get(RyTopStack));
        // The top stack is taken only when the default stack is not open and a top stack exists;
        // in every other case it is the default stack. With an open default stack A and top stack
        // B the owner is A; with A closed it is B.
        owner = !IsOpen(DefaultStack()) && top != nullptr ? top : DefaultStack();
        if (owner == stack) owner = nullptr;
    }
    // If the fallback is again the stack itself, or there is none, the stack opens without a
    // parent, placed by its own rectangle.
    RyRectangle rect = owner != nullptr ? owner->GetRect() : stack->GetRect();
    OpenStackWindow(context, stack, owner, rect, edge, alignment, mode);
}

// The stack is looked up before the parent, so when neither exists the command sets the result and
// does not throw.
void RyExecInterface::OpenStackAttachedByName(RyExecContext &context, RyNameRef name,
                                              RyNameRef parent, bool default_parent, uint32_t edge,
                                              uint32_t alignment, uint32_t mode)
{
    RyStack *stack = FindStack(name);
    if (stack == nullptr)
    {
        CantFindStack(context);
        return;
    }
    OpenStackAttached(context, stack, parent, default_parent, edge, alignment, mode);
}

void RyExecInterface::ExecSheetStack(RyExecContext &context, RyStack *stack, RyNameRef parent,
                                     bool default_parent)
{
    // A sheet has no edge of its own to choose, so it passes 0 and the centred alignment; parent
    // and errors are handled as for a drawer.
    OpenStackAttached(context, stack, parent, default_parent, 0, kRyDrawerAlignCenter,
                      kRyStackModeSheet);
}

void RyExecInterface::ExecSheetStackByName(RyExecContext &context, RyNameRef name, RyNameRef parent,
                                           bool default_parent)
{
    OpenStackAttachedByName(context, name, parent, default_parent, 0, kRyDrawerAlignCenter,
                            kRyStackModeSheet);
}

void RyExecInterface::ExecDrawerStack(RyExecContext &context, RyStack *stack, RyNameRef parent,
                                      bool default_parent, uint32_t edge, uint32_t alignment)
{
    OpenStackAttached(context, stack, parent, default_parent, edge, alignment, kRyStackModeDrawer);
}

void RyExecInterface::ExecDrawerStackByName(RyExecContext &context, RyNameRef name,
                                            RyNameRef parent, bool default_parent, uint32_t edge,
                                            uint32_t alignment)
{
    OpenStackAttachedByName(context, name, parent, default_parent, edge, alignment,
                            kRyStackModeDrawer);
}

void RyExecInterface::ExecMenuStack(RyExecContext &context, RyStack *stack, const RyPoint *point,
                                    uint32_t mode)
{
    if (stack == nullptr) return;
    uint32_t part = 0;
    RyObject *target = RyTarget.Resolve(part);
    if (target == nullptr)
    {
        context.Throw(kRyExecErrorMenuModeTarget);
        return;
    }
    RyStack *target_stack = RyStackOf(target);
    // This refuses both the stack itself as target and any object lying on it: a stack cannot be
    // the menu of something it contains.
    if (target_stack == stack)
    {
        context.Throw(kRyExecErrorWindowModeParent);
        return;
    }
    // A target that refuses menu mode ends the command quietly, before the mouse location has been
    // changed.
    if (!target->EnterMenuMode(stack)) return;
    // Only a popup moves the recorded mouse location; the other menu modes ignore the point and
    // are placed by the target's rectangle.
    if (mode == kRyStackModePopup && point != nullptr)
    {
        RyMouseLocX = point->x;
        RyMouseLocY = point->y;
    }
    // The menu belongs to the target where it shows on the screen.
    RyRectangle rect = target->GetRect();
    if (target_stack != nullptr && target != target_stack)
    {
        // The object's rectangle is first turned into window coordinates, then shifted by the
        // stack's own position. An object at x 20 in the window of a stack at x 300 ends at 320.
        // When the target is the stack itself, its rectangle is used as it is.
        rect = target_stack->StackRectToWindow(rect);
        rect.x = int16_t(rect.x + target_stack->GetRect().x);
        rect.y = int16_t(rect.y + target_stack->GetRect().y);
    }
    OpenStackWindow(context, stack, nullptr, rect, 0, 0, mode);
    // Checked after the window call returns, so an abort pressed meanwhile puts the context into
    // the error status.
    if (RyScreenContextGet().CheckAbortKey()) context.SetStatus(kRyExecStatusError);
}

void RyExecInterface::ExecMenuStackByName(RyExecContext &context, RyNameRef name,
                                          const RyPoint *point, uint32_t mode)
{
    RyStack *stack = FindStack(name);
    if (stack == nullptr)
    {
        CantFindStack(context);
        return;
    }
    ExecMenuStack(context, stack, point, mode);
}

void RyExecInterface::ExecPopupButton(RyExecContext &context, RyObject *button,
                                      const RyPoint *point)
{
    if (RyObjectHandle::Get(RyMouseStack) == nullptr)
    {
        context.Throw(kRyExecErrorPopupNoStack);
        return;
    }
    if (point != nullptr)
    {
        RyMouseLocX = point->x;
        RyMouseLocY = point->y;
    }
    // The type test is what makes the static cast below valid; any other object ends the command
    // without an error.
    if (button == nullptr || button->GetType() != kRyTypeButton) return;
    auto *shown = static_cast<RyButton *>(button);
    shown->SetMenuMode(kRyMenuModePopup);
    // A button without a menu stops here, before any mouse button is released on the target.
    if (!shown->FindMenu()) return;
    // The press that led here is released first, so that it does not stay pending.
    uint32_t part = 0;
    // A target that is no control, or no target at all, gives null and skips the releases. Mouse
    // button n is bit n - 1 of the mask: button 1 tests bit 0 and button 3 tests bit 2.
    if (auto *target = dynamic_cast<RyControl *>(RyTarget.Resolve(part)))
        for (uint32_t number = 1; number <= 16; number++)
            if ((RyInputState.buttons & (1u << (number - 1))) != 0)
                (void)target->MouseUp(number, false);
    // The menu opens at the mouse, which the point moved.
    shown->SetLastMouse(RyMouseLocX, RyMouseLocY);
    shown->OpenMenu(true);
}

void RyExecInterface::ExecPopupWidget(RyExecContext &context, RyNameRef kind, const RyPoint *point,
                                      RyValueRef properties)
{
    uint32_t part = 0;
    // With a point the popup needs a target, without one it needs a stack under the mouse; lacking
    // it, the command throws before the hook is called.
    bool placed = point != nullptr ? RyTarget.Resolve(part) != nullptr
                                   : RyObjectHandle::Get(RyMouseStack) != nullptr;
    if (!placed)
    {
        context.Throw(kRyExecErrorPopupNoStack);
        return;
    }
    // Properties that are not an array are dropped without an error, and the widget is shown with
    // none.
    RyArrayRef array =
        properties != nullptr && RyValueGetTypeCode(properties) == kRyValueTypeCodeArray
            ? RyValueAs<RyArray>(properties)
            : nullptr;
    // It starts as null so that an unset hook, or one that fails without writing a value, ends up
    // in the dismissed case below. The error such a failure left pending is cleared, so the script
    // sees a cancel and no error.
    RyValueRef value = nullptr;
    // Without widgets, or dismissed, the popup closes with no value.
    if (RyExecWidgets.popup == nullptr || !RyExecWidgets.popup(context, kind, point, array, value))
        RyErrorReset();
    if (value == nullptr)
    {
        context.SetTheResultToStaticCString("Cancel");
        context.SetItToEmpty();
        return;
    }
    context.SetTheResultToEmpty();
    context.SetItToValue(value);
    // The value arrives with a reference that belongs to this method, and it is given up only
    // after the script's variable has been set from it.
    RyValueRelease(value);
}
