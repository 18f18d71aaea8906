// The lock flags between script runs. A snapshot keeps the objects it saw as handles: the nested
// run may delete any of them, and what comes back is then none, never a dangling pointer.
#include "stack/core/lock_state.h"

#include <cstring>

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/library_hooks.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/state.h"
#include "objects/object/object.h"
#include "objects/object/type_codes.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/run_state.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/player_hooks.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

bool RyLockCursor = false;
bool RyLockMenus = false;
bool RyLockRecent = false;
uint16_t RyDragSpeed = 0;
bool RyWatchCursor = false;
uint32_t RyScriptCursor = 0;
uint32_t RyDefaultCursor = 0;
RyCursor *RyScriptImageCursor = nullptr;
RyCursor *RyDefaultImageCursor = nullptr;
uint16_t RyTextCursorCount = 0;
bool RyScriptedDrag = false;
uint32_t RyPreviousTool = kRyToolBrowse;
void (*RyStackUpdateMenubarHook)(RyStack *top) = nullptr;

namespace
{

// A name's index is its tool number, so the order has to follow the kRyTool values. RyChooseTool
// searches from the top by three characters, so of two names that begin alike the earlier is
// found: "bro" gives "browse" at 1, not "browser" at 23.
const char *const kToolNames[] = {
    "undefined",
    "browse",
    "brush",
    "bucket",
    "button",
    "curve",
    "dropper",
    "eraser",
    "field",
    "graphic",
    "help",
    "image",
    "lasso",
    "line",
    "oval",
    "pencil",
    "pointer",
    "polygon",
    "rectangle",
    "regular polygon",
    "rounded rectangle",
    "scrollbar",
    "player",
    "browser",
    "select",
    "spray",
    "text",
};
constexpr uint32_t kToolCount = sizeof kToolNames / sizeof kToolNames[0];
static_assert(kToolCount == 27);

// A copy of the handle's reference, or the empty handle: what a snapshot holds.
RyObjectHandle *Keep(RyObjectHandle *handle)
{
    return RyObjectHandle::Retain(handle);
}

// Puts the object a snapshot kept back into the engine's handle; one that died leaves it empty.
void PutBack(RyObjectHandle *&x_variable, RyObjectHandle *kept)
{
    RyObjectHandle::AssignFromObject(x_variable, RyObjectHandle::Get(kept));
}

RyStack *StackOf(RyObject *object)
{
    return dynamic_cast<RyStack *>(object);
}

// The stack under the mouse while it lives, else the default stack.
RyStack *MouseOrDefaultStack()
{
    // Get answers null once the stack is deleted. Should the default stack be gone too, the result
    // is null, which RyStackResetCursor accepts.
    RyStack *stack = StackOf(RyObjectHandle::Get(RyInputState.mouse_stack));
    return stack != nullptr ? stack : StackOf(RyObjectHandle::Get(RyDefaultStack));
}

// The image cursor an id past the table stands for: the script's choice first, as it shows
// over the default.
RyCursor *ImageCursor(uint32_t cursor)
{
    if (cursor == RyScriptCursor && RyScriptImageCursor != nullptr) return RyScriptImageCursor;
    return cursor == RyDefaultCursor ? RyDefaultImageCursor : nullptr;
}

// The flag is set before the cursor is worked out again, because RyStackSetCursor reads it to
// decide. RyLockCursor freezes the flag as well, so a busy cursor put up before the lock is not
// taken down during it.
void SetWatchCursor(RyStack *stack, bool on, bool force)
{
    if (RyLockCursor) return;
    RyWatchCursor = on;
    RyStackResetCursor(stack != nullptr ? stack : MouseOrDefaultStack(), force);
}

} // namespace

uint32_t RyStackGetToolCursor(const RyStack &stack)
{
    const RyControl *first = stack.GetControls();
    uint32_t tool = first != nullptr && first->GetType() == kRyTypeMagnifier
                        ? RyCurrentTool
                        : stack.GetEffectiveTool(nullptr);
    switch (tool)
    {
    case kRyToolBrush:
        return kRyCursorBrush;
    case kRyToolBucket:
        return kRyCursorBucket;
    case kRyToolDropper:
        return kRyCursorDropper;
    case kRyToolEraser:
        return kRyCursorEraser;
    case kRyToolHelp:
        return kRyCursorHelp;
    case kRyToolPencil:
        return kRyCursorPencil;
    case kRyToolPointer:
        return kRyCursorArrow;
    case kRyToolSpray:
        return kRyCursorSpray;
    default:
        // The drawing and object tools show the cross; browsing (and the browser tool) the
        // hand, the I-beam over editable text, or the script's choice.
        if (tool >= kRyToolBrush && tool <= kRyToolText && tool != kRyToolBrowser)
            return kRyCursorCross;
        // Editable text comes before the script's choice: with a text count of 1 the answer is 9
        // even when RyDefaultCursor is 20. With the count at 0 it is 20, and with no default
        // either, 8.
        if (RyTextCursorCount > 0) return kRyCursorIBeam;
        return RyDefaultCursor != 0 ? RyDefaultCursor : uint32_t(kRyCursorHand);
    }
}

void RyStackSetCursor(RyStack *stack, uint32_t cursor, bool force)
{
    if (stack == nullptr || stack->GetMode() == kRyStackModeClosed || !stack->HasWindow()) return;
    if (RyWatchCursor)
        cursor = kRyCursorWatch;
    else if (RyScriptCursor != 0)
        cursor = RyScriptCursor;
    // A window made again starts with no cursor of its own (ReleaseWindow forgets it).
    if (!force && cursor == stack->GetCursorId()) return;
    stack->SetCursorId(cursor);
    if (const RyPlatformWindow *window = stack->GetWindow())
    {
        RyScreenContext &screen = RyScreenContextGet();
        // Ids below 29 index the engine's own table and the rest stand for images: 14 goes to
        // GetEngineCursor, while 40 goes to ImageCursor, which answers null unless it holds an
        // image for the script's or the default id 40.
        screen.SetWindowCursor(*window, cursor < kRyBuiltinCursorCount
                                            ? screen.GetEngineCursor(cursor)
                                            : ImageCursor(cursor));
    }
}

void RyStackResetCursor(RyStack *stack, bool force)
{
    if (stack != nullptr) RyStackSetCursor(stack, RyStackGetToolCursor(*stack), force);
}

void RyStackRefreshCursor()
{
    // Forced, because the comparison in RyStackSetCursor sees only ids: a new image under the same
    // id would otherwise not reach the window.
    RyStackResetCursor(MouseOrDefaultStack(), true);
}

void RyStackShowCursorAtMouse(RyStack &stack)
{
    int16_t x = 0, y = 0;
    RyScreenContextGet().QueryMouse(x, y);
    const RyRectangle &rect = stack.GetRect();
    // The right and bottom edges lie outside: with x 10 and width 100, 109 is in and 110 is out.
    if (x < rect.x || y < rect.y || x >= rect.x + rect.width || y >= rect.y + rect.height) return;
    RyStackResetCursor(&stack, false);
}

void RyStackForgetBuiltinCursor(RyStack &stack)
{
    if (stack.GetCursorId() <= kRyBuiltinCursorCount) stack.SetCursorId(0);
}

void RyStackBeginTextCursor(RyStack &stack)
{
    if (stack.GetMode() == kRyStackModeClosed) return;
    // Counted before the cursor is shown, as RyStackGetToolCursor picks the I-beam from this
    // count. With two enters outstanding, one leave takes 2 to 1 and the I-beam stays.
    RyTextCursorCount++;
    RyStackShowCursorAtMouse(stack);
}

void RyStackEndTextCursor(RyStack &stack)
{
    if (stack.GetMode() == kRyStackModeClosed) return;
    // The count is unsigned: a leave without a matching enter would wrap 0 round to 65535 and keep
    // the I-beam up.
    if (RyTextCursorCount > 0) RyTextCursorCount--;
    RyStackShowCursorAtMouse(stack);
}

void RyWatchCursorOn(RyStack *stack, bool force)
{
    SetWatchCursor(stack, true, force);
}

void RyWatchCursorOff(RyStack *stack, bool force)
{
    SetWatchCursor(stack, false, force);
}

void RyResetLockState(bool full)
{
    if (full)
    {
        if (RyWatchCursor)
        {
            // Cleared first, or RyStackSetCursor would pick the busy cursor again. The reset is
            // called directly and not through RyWatchCursorOff, which does nothing while
            // RyLockCursor is set.
            RyWatchCursor = false;
            RyStackResetCursor(MouseOrDefaultStack(), true);
        }
        RyRedrawForceUnlockScreen();
        RyLockMenus = false;
        RyScriptedDrag = false;
    }
    RyErrorLock = 0;
    // An "exit to top" is over once the engine is back at its top level: left set, it would
    // refuse every later message.
    RyExitToTop = false;
    RyLockRecent = false;
    RyLockMessages = false;
    RyLockErrorDialogs = false;
    RyScreenContextGet().SetLockMoves(false);
    RyObjectHandle::AssignFromObject(RyErrorDialogObject, nullptr);
    RyPendingInterrupt = false;
    RyDragSpeed = 0;
    RyObjectHandle::AssignFromObject(RyDynamicCard, nullptr);
    RyDynamicPath = false;
    RyQuitting = false;
}

// The snapshot owns one reference to each handle, taken in Save. Copying is deleted, so no
// reference is given back twice.
RyLockStateSnapshot::~RyLockStateSnapshot()
{
    RyObjectHandle::Release(m_dynamic_card);
    RyObjectHandle::Release(m_error_object);
    RyObjectHandle::Release(m_error_dialog_target);
}

void RyLockStateSnapshot::Save(RyLockStateSnapshot &r_snapshot)
{
    r_snapshot.m_lock_screen = uint16_t(RyLockScreenCount);
    r_snapshot.m_error_lock = RyErrorLock;
    r_snapshot.m_watch_cursor = RyWatchCursor;
    r_snapshot.m_lock_error_dialogs = RyLockErrorDialogs;
    r_snapshot.m_lock_messages = RyLockMessages;
    r_snapshot.m_lock_moves = RyScreenContextGet().GetLockMoves();
    r_snapshot.m_lock_recent = RyLockRecent;
    r_snapshot.m_interrupt = RyPendingInterrupt;
    r_snapshot.m_drag_speed = RyDragSpeed;
    // A snapshot may be saved into again: the references of the earlier Save go back before the
    // pointers are overwritten, and would leak otherwise.
    RyObjectHandle::Release(r_snapshot.m_dynamic_card);
    RyObjectHandle::Release(r_snapshot.m_error_object);
    RyObjectHandle::Release(r_snapshot.m_error_dialog_target);
    r_snapshot.m_dynamic_card = Keep(RyDynamicCard);
    r_snapshot.m_error_object = Keep(RyErrorObject);
    r_snapshot.m_error_dialog_target = Keep(RyErrorDialogObject);
    r_snapshot.m_stop_messages = RyQuitting;
    // Only the flag drops here; the window keeps its cursor until the next RyStackSetCursor. A
    // RyResetLockState(true) that follows finds the flag down and skips its own cursor reset. The
    // other locks stay set until the caller resets them.
    RyWatchCursor = false;
}

// The snapshot keeps its own references, which its destructor releases. The busy flag returns
// without a cursor reset, so a window shows it only from its next RyStackSetCursor on.
void RyLockStateSnapshot::Restore(const RyLockStateSnapshot &snapshot)
{
    RyRedrawRestoreLockScreen(snapshot.m_lock_screen);
    RyErrorLock = snapshot.m_error_lock;
    RyWatchCursor = snapshot.m_watch_cursor;
    RyLockErrorDialogs = snapshot.m_lock_error_dialogs;
    RyLockMessages = snapshot.m_lock_messages;
    RyScreenContextGet().SetLockMoves(snapshot.m_lock_moves);
    RyLockRecent = snapshot.m_lock_recent;
    RyPendingInterrupt = snapshot.m_interrupt;
    RyDragSpeed = snapshot.m_drag_speed;
    PutBack(RyDynamicCard, snapshot.m_dynamic_card);
    PutBack(RyErrorObject, snapshot.m_error_object);
    PutBack(RyErrorDialogObject, snapshot.m_error_dialog_target);
    RyQuitting = snapshot.m_stop_messages;
}

const char *RyToolName(uint32_t tool)
{
    return kToolNames[tool < kToolCount ? tool : 0];
}

void RyChooseTool(RyExecContext &context, const char *name, uint32_t tool)
{
    RyPreviousTool = RyCurrentTool;
    if (tool == 0)
    {
        // One past the last tool stands for "no match yet": it keeps the loop going until the
        // first hit, and is still there afterwards when nothing matched.
        tool = kToolCount;
        // A null name or one shorter than three characters is not compared and ends in the error.
        // The comparison is case-sensitive and looks no further than three characters: "rec" gives
        // 18, "regular" 19, and "Browse" fails.
        if (name != nullptr && std::strlen(name) > 2)
            for (uint32_t i = 0; i < kToolCount && tool == kToolCount; i++)
                if (std::strncmp(name, kToolNames[i], 3) == 0) tool = i;
        if (tool == kToolCount)
        {
            context.Throw(kRyExecErrorBadToolName);
            return;
        }
    }
    // Choosing the tool already in use skips this block, so the undo list and the selection
    // survive, but the cursors, the menu bar hook and the message below still have their turn.
    if (tool != RyCurrentTool)
    {
        RyCurrentTool = tool;
        if (RyUndo != nullptr) RyUndo->FreeAll();
        if (tool != kRyToolPointer && RySelection != nullptr) RySelection->Clear(true);
        RyNativeViewsToolChanged();
        if (RyEngineWidgets.tool_changed != nullptr) RyEngineWidgets.tool_changed();
        if (RyStackPlayerLayer.tool_changed != nullptr) RyStackPlayerLayer.tool_changed(tool);
    }
    // A stack that no longer browses gives up the keyboard.
    RyStack *focused = StackOf(RyObjectHandle::Get(RyFocusedStack));
    // Asked of the stack and not read from RyCurrentTool, since the effective tool can differ from
    // one stack to the next.
    if (focused != nullptr && focused->GetEffectiveTool(nullptr) != kRyToolBrowse)
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
    RyObject *object = context.GetObject();
    if (object != nullptr) RyStackResetCursor(StackOf(object->GetStack()), true);
    // Back to browsing, every open stack and its card hear "idle" again from now on.
    if (tool == kRyToolBrowse && RyOpenStacks != nullptr) RyOpenStacks->RestartIdle();
    if (RyStack *top = StackOf(RyObjectHandle::Get(RyTopStack));
        top != nullptr && RyStackUpdateMenubarHook != nullptr)
        RyStackUpdateMenubarHook(top);
    // Every open stack shows the new tool's cursor.
    if (RyOpenStacks != nullptr)
        for (uint32_t index = 0; RyStack *stack = RyOpenStacks->At(index); index++)
            RyStackResetCursor(stack, false);
    if (object == nullptr) return;
    RyOwned<RyString> tool_name;
    if (!RyStringCreateWithNativeChars(RyToolName(tool), uint32_t(std::strlen(RyToolName(tool))),
                                       tool_name.out()))
        return;
    // The message goes last, when tool, focus and cursors are settled, as its handler may run a
    // script that looks at them. A number past the table is reported as "undefined".
    object->MessageWithValue(kRyNewToolName, RyValueOf(tool_name.get()));
}
