// The window procedure of engine windows: what the pump hands a window message to.
#pragma once

#include <cstdint>

#include "platform/host/host_messages.h"

class RyWindowsScreen;

// While the pump does not dispatch, input is queued for replay (an abort key is reported
// instead); a timed-message wake-up counts as a handled event.
int64_t RyWindowProc(RyWindowsScreen &screen, void *window, uint32_t message, uint64_t wparam,
                     int64_t lparam);

// When set, dispatched input goes to this handler instead of the dispatch root, with the
// modifiers it was pressed with; it answers whether it handled it. Tests of the pump use it.
extern bool (*RyWindowInputHandler)(const HostMessage &message, uint16_t modifiers);

// The input method's messages (window_proc_ime.cpp): a composition's start and end, its
// changes, typed into the selected field while "allowinlineinput" is true, and the
// notifications that open the candidate windows or the input method. False for any other
// message. Only a window with an input context is affected.
bool RyWindowProcInputMethod(void *window, uint32_t message, uint64_t wparam, int64_t lparam);

// Another program's drag over a window (window_proc_drag.cpp): the drag board takes what it
// offers at the enter; each move asks the dispatch root for the action and answers it, the move
// shown as copy where the source does not offer it; the drop answers the action the handlers
// took; the leave and the drop empty the drag board. Each runs with the modifiers its message
// carries, as the modifier state, and puts the state back after. False for any other message.
bool RyWindowProcDrag(RyWindowsScreen &screen, void *window, uint32_t message, uint64_t wparam,
                      int64_t lparam);
// The engine's own drag over one of its windows, as the dispatch root's drag operations: the
// message is the drag message it stands for, the point in window pixels. A move answers the
// action a drop would take, the drop the action taken; the drag board stays the drag's.
uint32_t RyWindowOwnDrag(RyWindowsScreen &screen, void *window, uint32_t message,
                         uint64_t modifiers, int32_t x, int32_t y);

// Whether a key-down message is the abort key: Control+Break, or Control+period.
bool RyIsAbortKey(uint32_t message, uint64_t wparam);

// Whether the last single press completed a triple click: within the double-click interval and
// distance of a double click's release.
bool RyWindowProcIsTripleClick();
// Forgets the capture, the click chain and the last key, as at start-up.
void RyWindowProcReset();
