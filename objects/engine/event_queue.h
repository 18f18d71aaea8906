// Input and application events kept for the next wait, which handles one per pass: posts from
// compiled extension modules (window, mouse, keyboard, input method), the engine's own
// application events (shut-down request, suspend, resume), delayed messages and custom events.
// A post never runs anything: it appends a record and wakes the main thread. Mouse moves and
// window reshapes of one stack are coalesced, so a slow script does not fall behind a stream of
// them. Main thread only; other threads use the notification queue.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "foundation/strings/strings.h"

class RyObject;
struct RyObjectHandle;

enum RyEventQueueEventType : uint32_t
{
    kRyEventNotify = 0,
    kRyEventShutdownRequest = 1,
    kRyEventSuspend = 2,
    kRyEventResume = 3,
    kRyEventMouseDownMessage = 4,
    kRyEventMenuPick = 5,
    kRyEventWindowReshape = 6,
    kRyEventMouseFocus = 7,
    kRyEventMousePress = 8,
    kRyEventMouseWheel = 9,
    kRyEventMousePosition = 10,
    kRyEventKeyFocus = 11,
    kRyEventKeyPress = 12,
    kRyEventImeCompose = 13,
    kRyEventCustom = 20,
};

// The state of a mouse press record.
enum RyMousePressState : uint32_t
{
    kRyMouseReleased = 0,
    kRyMousePressed = 1,
    // Released while the engine was not tracking it: a mouse up, then "mouseRelease".
    kRyMouseReleasedOutside = 2,
};

// The state of a key press record.
enum RyKeyPressState : uint32_t
{
    kRyKeyDown = 0,
    kRyKeyUp = 1,
    kRyKeyDownAndUp = 2,
};

// An event of the engine's own making; the queue owns it until it is dispatched or purged.
class RyEventQueueCustomEvent
{
  public:
    virtual ~RyEventQueueCustomEvent() = default;
    virtual void Dispatch() = 0;
};

// A notify callback hears whether it was delivered (false when the queue is finalised first).
using RyEventQueueNotifyCallback = void (*)(void *context, bool delivered);

// One queued event. Objects and stacks are held through retained handles; the menu-pick text and
// the composed text are copies of the record's own. The records are linked both ways, so that
// taking one out of the middle of a long backlog costs nothing.
struct RyEventQueueEvent
{
    RyEventQueueEvent *next;
    RyEventQueueEvent *previous;
    RyEventQueueEventType type;
    RyEventQueueNotifyCallback callback;
    void *context;
    RyObjectHandle *handle;
    RyStringRef text;
    float scale;
    // Milliseconds of the platform's event clock.
    uint32_t time;
    uint32_t modifiers;
    uint32_t state;
    // Counting from 0.
    uint32_t button;
    // Window coordinates for a position, the two deltas for a wheel.
    int32_t x, y;
    uint32_t key_code;
    // A code point; 0 for none.
    uint32_t character;
    // Entered, gained or active.
    bool flag;
    uint32_t caret;
    uint32_t length;
    char16_t *composed;
    RyEventQueueCustomEvent *custom;
};

// The engine's input state, as the dispatch of input events keeps it.
struct RyEngineInputState
{
    RyObjectHandle *mouse_stack;
    RyObjectHandle *click_stack;
    uint32_t last_event_time;
    uint16_t modifiers;
    // Bit n for button n + 1.
    uint16_t buttons;
    int16_t mouse_x, mouse_y;
    int16_t click_x, click_y;
    uint32_t last_release_time;
    // 0 a single click, 1 a double, 2 a triple.
    uint32_t click_count;
    bool triple_click;
    // The double-click limits.
    uint32_t double_click_interval;
    uint16_t double_click_delta;
    // How far a held press must move before it starts a drag ("dragdelta").
    uint16_t drag_delta;
};
extern RyEngineInputState RyInputState;

// Where application events go: the current card of the default stack, or null. The stack layer,
// which knows cards, sets it at start-up; while it is unset such events reach nobody.
extern RyObject *(*RyEventQueueCurrentCardOfDefaultStack)();

// The exported posts; each answers false only when the record cannot be made.
RY_API bool RyEventQueuePostWindowReshape(RyObject *stack, float scale);
RY_API bool RyEventQueuePostMouseFocus(RyObject *stack, uint32_t time, bool entered);
RY_API bool RyEventQueuePostMousePress(RyObject *stack, uint32_t time, uint32_t modifiers,
                                       RyMousePressState state, int32_t button);
RY_API bool RyEventQueuePostMousePosition(RyObject *stack, uint32_t time, uint32_t modifiers,
                                          int32_t x, int32_t y);
RY_API bool RyEventQueuePostKeyFocus(RyObject *stack, bool gained);
RY_API bool RyEventQueuePostKeyPress(RyObject *stack, uint32_t modifiers, uint32_t character,
                                     uint32_t key_code, RyKeyPressState state);
// The text (length UTF-16 units) is copied.
RY_API bool RyEventQueuePostImeCompose(RyObject *stack, bool active, uint32_t caret,
                                       const char16_t *text, uint32_t length);

// The engine's posts. The two message posts take over the caller's handle reference, and
// release it when the record cannot be made; the custom posts take the event object and destroy
// it on failure.
bool RyEventQueuePostNotify(RyEventQueueNotifyCallback callback, void *context);
bool RyEventQueuePostShutdownRequest();
bool RyEventQueuePostSuspend();
bool RyEventQueuePostResume();
bool RyEventQueuePostMouseDownMessage(RyObjectHandle *object);
bool RyEventQueuePostMenuPick(RyObjectHandle *object, RyStringRef text);
bool RyEventQueuePostMouseWheel(RyObject *stack, uint32_t time, uint32_t modifiers,
                                int32_t horizontal, int32_t vertical);
bool RyEventQueuePostCustom(RyEventQueueCustomEvent *event);
bool RyEventQueuePostCustomFirst(RyEventQueueCustomEvent *event);

void RyEventQueueInitialize();
// Removes every record; a notify callback hears that it was not delivered.
void RyEventQueueFinalize();
// Handles the head event; false when the queue is empty.
bool RyEventQueueDispatch();
// Removes the window, mouse, key and composition events of the object and of dead stacks.
void RyEventQueueRemoveForObject(RyObject *object);
// Takes a queued press of the button (0 any, else counting from 1) with its release: records the
// release's modifiers and the click position and removes the mouse records up to the release.
// False, with the queue unchanged, when no such pair is queued.
bool RyEventQueueGetMouseClick(uint32_t button);
// Keeps, in order, the records the predicate answers true for and destroys the others.
void RyEventQueueFilter(bool (*predicate)(void *context, const RyEventQueueEvent &event),
                        void *context);
// The queued records, head first, for queries and tests; null when empty.
const RyEventQueueEvent *RyEventQueueGetFirst();
