// The engine's lock flags and the tool in use, as control returns to the top level: every
// main-loop pass resets the locks a script left on, and a nested run (a pending message, the
// debugger, a modal window) saves them, resets them and puts them back afterwards, so the run
// neither sees nor leaves the outer script's locks.
#pragma once

#include <cstdint>

#include "objects/object/handle.h"

class RyExecContext;
class RyStack;
struct RyCursor;

// "lockcursor", "lockmenus", "lockrecent" and "dragspeed".
extern bool RyLockCursor;
extern bool RyLockMenus;
extern bool RyLockRecent;
extern uint16_t RyDragSpeed;
// The busy cursor is up.
extern bool RyWatchCursor;
// A script drags the selection.
extern bool RyScriptedDrag;
// The tool in use before the last choice.
extern uint32_t RyPreviousTool;

// Clears the locks; with full also the busy cursor, the screen lock, the menu lock and a
// scripted drag.
void RyResetLockState(bool full);

// The locks around a nested run. The three objects are held as handles: one that the nested run
// deleted comes back as none.
class RyLockStateSnapshot
{
  public:
    RyLockStateSnapshot() = default;
    ~RyLockStateSnapshot();
    RyLockStateSnapshot(const RyLockStateSnapshot &) = delete;
    RyLockStateSnapshot &operator=(const RyLockStateSnapshot &) = delete;

    // Reads every lock, then takes the busy cursor down.
    static void Save(RyLockStateSnapshot &r_snapshot);
    static void Restore(const RyLockStateSnapshot &snapshot);

  private:
    uint16_t m_lock_screen = 0;
    int32_t m_error_lock = 0;
    bool m_watch_cursor = false;
    bool m_lock_error_dialogs = false;
    bool m_lock_messages = false;
    bool m_lock_moves = false;
    bool m_lock_recent = false;
    bool m_interrupt = false;
    uint16_t m_drag_speed = 0;
    RyObjectHandle *m_dynamic_card = nullptr;
    RyObjectHandle *m_error_object = nullptr;
    RyObjectHandle *m_error_dialog_target = nullptr;
    bool m_stop_messages = false;
};

// The built-in cursors, by their place in the engine's table of 29.
enum RyBuiltinCursor : uint32_t
{
    kRyCursorArrow = 1,
    kRyCursorBrush = 2,
    kRyCursorSpray = 3,
    kRyCursorEraser = 4,
    kRyCursorBucket = 5,
    kRyCursorHand = 8,
    kRyCursorIBeam = 9,
    kRyCursorPencil = 11,
    kRyCursorDropper = 12,
    kRyCursorCross = 13,
    kRyCursorWatch = 14,
    kRyCursorHelp = 15,
    kRyBuiltinCursorCount = 29,
};

// The cursor a script set ("cursor") and the one it chose for browsing ("defaultcursor"), by
// their place in the table; 0 for none.
extern uint32_t RyScriptCursor;
extern uint32_t RyDefaultCursor;
// What those two show when their ids pass the table: cursors made from images, the screen's
// records, which the runtime library makes and frees; null otherwise.
extern RyCursor *RyScriptImageCursor;
extern RyCursor *RyDefaultImageCursor;
// How many fields of editable text the mouse is in: browsing shows the I-beam meanwhile.
extern uint16_t RyTextCursorCount;

// The cursor of the tool in effect over the stack; over a stack whose first control is a
// magnifier, the current tool's whatever the mode.
uint32_t RyStackGetToolCursor(const RyStack &stack);
// The stack's window shows the busy cursor while it is up, else the script's, else the given
// one; only a change is passed on, unless forced. A closed stack or one with no window shows
// nothing.
void RyStackSetCursor(RyStack *stack, uint32_t cursor, bool force);
// RyStackSetCursor with the tool's cursor.
void RyStackResetCursor(RyStack *stack, bool force);
// The cursor shown again, forced, over the stack under the mouse while it lives, else the
// default stack: what a script's new choice of cursor calls.
void RyStackRefreshCursor();
// The cursor of the stack's window when the mouse is over its card, as an opening leaves it.
void RyStackShowCursorAtMouse(RyStack &stack);
// A built-in cursor is forgotten, so the next one is set whatever it is.
void RyStackForgetBuiltinCursor(RyStack &stack);
// The mouse entering and leaving editable text of an open stack.
void RyStackBeginTextCursor(RyStack &stack);
void RyStackEndTextCursor(RyStack &stack);
// The busy cursor up or down, over the given stack, else the one under the mouse while it
// lives, else the default stack. Nothing while "lockcursor" is set.
void RyWatchCursorOn(RyStack *stack, bool force);
void RyWatchCursorOff(RyStack *stack, bool force);
// What is called when the top stack should rebuild its menu bar after a tool change; none
// while the platform has no menu bar.
extern void (*RyStackUpdateMenubarHook)(RyStack *top);

// The name of a tool number, "undefined" past the last.
const char *RyToolName(uint32_t tool);
// Chooses the tool by number, or by the first three characters of its name when the number is 0
// (error 61 for a name that matches none). A new tool empties the undo list, deselects unless it
// is the pointer, and "newTool" goes to the object whose script runs.
void RyChooseTool(RyExecContext &context, const char *name, uint32_t tool);
