// The main thread's queue of window messages, the vocabulary the platform layer speaks: the
// message numbers and key codes of the Win32 interface it was written for, kept as our own. The
// window system (and tests) post into it from any thread; the wait peeks at it, with or without
// removing, over a range of message numbers, and sleeps on it beside a wake event and other
// descriptors. The queue also keeps the asynchronous key state as the key and button messages
// report it.
#pragma once

#include <cstdint>

struct HostEvent;

enum HostMessageNumber : uint32_t
{
    kHostMessageMove = 0x0003,
    kHostMessageSize = 0x0005,
    kHostMessageSetFocus = 0x0007,
    kHostMessageKillFocus = 0x0008,
    kHostMessagePaint = 0x000F,
    kHostMessageClose = 0x0010,
    kHostMessageSetCursor = 0x0020,
    // To the hidden window: the displays, their work areas or the resources changed.
    kHostMessageDisplayChange = 0x007E,
    kHostMessageKeyDown = 0x0100,
    kHostMessageKeyUp = 0x0101,
    kHostMessageChar = 0x0102,
    kHostMessageDeadChar = 0x0103,
    kHostMessageSysKeyDown = 0x0104,
    kHostMessageSysKeyUp = 0x0105,
    kHostMessageSysChar = 0x0106,
    kHostMessageSysDeadChar = 0x0107,
    // The input method's: a composition starts, ends or changes.
    kHostMessageImeStartComposition = 0x010D,
    kHostMessageImeEndComposition = 0x010E,
    kHostMessageImeComposition = 0x010F,
    kHostMessageTimer = 0x0113,
    kHostMessageMouseMove = 0x0200,
    kHostMessageLeftButtonDown = 0x0201,
    kHostMessageLeftButtonUp = 0x0202,
    kHostMessageLeftButtonDoubleClick = 0x0203,
    kHostMessageRightButtonDown = 0x0204,
    kHostMessageRightButtonUp = 0x0205,
    kHostMessageRightButtonDoubleClick = 0x0206,
    kHostMessageMiddleButtonDown = 0x0207,
    kHostMessageMiddleButtonUp = 0x0208,
    kHostMessageMiddleButtonDoubleClick = 0x0209,
    // The wheel's step is the signed high word of wParam.
    kHostMessageMouseWheel = 0x020A,
    kHostMessageMouseHorizontalWheel = 0x020E,
    kHostMessageMouseLast = 0x020E,
    kHostMessageCaptureChanged = 0x0215,
    // The input method's notifications (wParam tells which), and a character it produced.
    kHostMessageImeNotify = 0x0282,
    kHostMessageImeChar = 0x0286,
    // To the hidden window: the desktop's settings (its theme, fonts and colours) changed.
    kHostMessageThemeChanged = 0x031A,
    kHostMessageUser = 0x0400,
    kHostMessageApp = 0x8000,
    // Another program's drag over a window: it enters, moves (lParam the point in window
    // pixels), leaves, or drops; wParam holds the modifiers held then (Shift 1, Control 2, Alt
    // 4). Each move and the drop are answered through the window system's drag replies.
    kHostMessageDragEnter = 0x8010,
    kHostMessageDragOver = 0x8011,
    kHostMessageDragLeave = 0x8012,
    kHostMessageDrop = 0x8013,
};

// The low word of kHostMessageSetCursor's lParam for the pointer over the client area.
enum : uint32_t
{
    kHostHitClient = 1,
};

// wParam of kHostMessageSize.
enum : uint32_t
{
    kHostSizeRestored = 0,
    kHostSizeMinimized = 1,
};

enum HostKeyCode : uint32_t
{
    kHostKeyLeftButton = 0x01,
    kHostKeyRightButton = 0x02,
    kHostKeyCancel = 0x03,
    kHostKeyMiddleButton = 0x04,
    kHostKeyShift = 0x10,
    kHostKeyControl = 0x11,
    kHostKeyAlt = 0x12,
    kHostKeyCapsLock = 0x14,
    kHostKeyPeriod = 0xBE,
};

struct HostMessage
{
    void *window;
    uint32_t message;
    uint64_t wparam;
    int64_t lparam;
    // Milliseconds of the tick clock (HostTimeGetTickCount).
    uint32_t time;
};

// Appends a copy, stamped with the tick clock now; false when memory runs out.
[[nodiscard]] bool HostMessagesPost(void *window, uint32_t message, uint64_t wparam,
                                    int64_t lparam);
// Appends a copy with the time it carries.
[[nodiscard]] bool HostMessagesPostMessage(const HostMessage &message);
// The first message whose number lies in [first, last] (any when both are 0), removed when
// asked; false when there is none.
bool HostMessagesPeek(HostMessage &r_message, uint32_t first, uint32_t last, bool remove);
// The first message, removed, when its number lies in [first, last]; false otherwise. What a
// key message translated into comes right behind it.
bool HostMessagesTakeFirst(HostMessage &r_message, uint32_t first, uint32_t last);
void HostMessagesClear(void);

enum HostWaitResult : uint32_t
{
    kHostWaitTimedOut,
    kHostWaitMessage,
    kHostWaitEvent,
    kHostWaitDescriptor,
    kHostWaitInterrupt,
};
// Sleeps until a message is queued, the event (null for none) is signalled, one of the
// descriptors becomes readable, the interrupt signal arrives (once its handler is installed),
// or the time-out in milliseconds passes (negative: no limit). The event's signal is left for
// its owner to consume, and the interrupt's flag for the abort check (HostInterruptTake).
HostWaitResult HostMessagesWait(int32_t timeout_ms, HostEvent *event, const int *descriptors,
                                uint32_t count);

// A source of messages beside the queue, such as a window system's connection: its descriptor
// is polled with the others while waiting, and its reader is called before each peek and wait
// and whenever the descriptor is readable, posting what arrived. A negative descriptor removes
// it. Main thread only.
void HostMessagesSetSource(int descriptor, bool (*read)(void));

// The key state: whether the key is down as of the last key message taken from the queue (a
// mouse button: as of the last one posted), and whether a toggle key is on.
bool HostMessagesIsKeyDown(uint32_t key);
bool HostMessagesIsKeyToggled(uint32_t key);
// Sets a key's state as a key message would, for input that arrives without one.
void HostMessagesSetKeyDown(uint32_t key, bool down);
