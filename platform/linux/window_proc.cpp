// The window procedure. Input that reaches an engine window while the pump does not dispatch
// waits in the screen's queue, so that scripts see it later in order and with the modifiers it
// came with; the abort key is noticed on the way in. Dispatched input goes to the dispatch root,
// which hands it to the window's stack: moves, presses and releases of the three buttons with
// double and triple clicks told apart, the start of a drag, wheel steps, keys with the character
// they gave (on the way down and up), the focus coming and going; and the window's own changes:
// moved, resized or minimised, and asked to close.
#include "platform/linux/window_proc.h"

#include "foundation/strings/string_encoding.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/globals.h"
#include "platform/linux/input_method.h"
#include "platform/linux/theme_change.h"
#include "platform/linux/windows_screen.h"
#include "stack/core/stack.h"

bool (*RyWindowInputHandler)(const HostMessage &message, uint16_t modifiers) = nullptr;

namespace
{

bool IsInput(uint32_t message)
{
    return message == kHostMessageSetFocus || message == kHostMessageKillFocus ||
           message == kHostMessageImeChar ||
           (message >= kHostMessageKeyDown && message <= kHostMessageSysDeadChar) ||
           (message >= kHostMessageMouseMove && message <= kHostMessageMouseLast);
}

bool IsKeyOrButton(uint32_t message)
{
    return message == kHostMessageImeChar ||
           (message >= kHostMessageKeyDown && message <= kHostMessageSysDeadChar) ||
           (message > kHostMessageMouseMove && message <= kHostMessageMiddleButtonDoubleClick);
}

bool IsButton(uint32_t message)
{
    return message >= kHostMessageLeftButtonDown && message <= kHostMessageMiddleButtonDoubleClick;
}

// What the procedure remembers between messages of one press or one key.
struct InputTracking
{
    // The window that took the mouse at a press, and the engine button of that press.
    void *capture_window;
    uint32_t capture_button;
    bool drag_started;
    // A double-click press makes the release that follows a double-click release.
    bool double_pending;
    // A double-click release arms the chain: a single press soon after, close by, is a triple.
    bool chain_armed;
    uint32_t chain_time;
    bool triple_click;
    // The key code of the last key message and the character it gave, for its release.
    uint32_t last_key_code;
    char16_t last_character;
    bool has_last_character;
    // An accent waits for the character it goes on; once that character is typed, the accent
    // is used and the next key's character is its own.
    bool dead_pending;
    bool accent_used;
    // Alt alone was held at the last character or release: the window system's menu keys.
    bool alt_only;
};
InputTracking s_tracking = {};

uint32_t ButtonOf(uint32_t message)
{
    if (message <= kHostMessageLeftButtonDoubleClick) return 1;
    return message <= kHostMessageRightButtonDoubleClick ? 3 : 2;
}

// 0 a press, 1 a release, 2 a double-click press.
uint32_t ButtonKind(uint32_t message)
{
    return (message - kHostMessageLeftButtonDown) % 3;
}

RyPoint PointOf(RyWindowsScreen &screen, int64_t lparam)
{
    return screen.ScreenToLogicalPoint(
        {int16_t(lparam & 0xFFFF), int16_t((lparam >> 16) & 0xFFFF)});
}

bool Near(int32_t a, int32_t b, uint32_t limit)
{
    int32_t distance = a < b ? b - a : a - b;
    return uint32_t(distance) < limit;
}

// The key messages' character as UTF-8 text.
void CharacterText(char16_t unit, char (&r_text)[8])
{
    char16_t units[1] = {unit};
    r_text[RyUnicodeCharsToUTF8(units, 1, r_text, sizeof r_text - 1)] = '\0';
}

// The capture and the held buttons follow the presses even while input waits in the queue. A
// pointer grab holds the mouse for its window, whatever is pressed meanwhile.
void TrackButton(const RyPumpState &state, bool grabbed, void *window, uint32_t message)
{
    uint32_t button = ButtonOf(message);
    uint16_t bit = uint16_t(1u << (button - 1));
    bool takes_capture = state.fresh != 0 && !grabbed;
    if (ButtonKind(message) == 1)
    {
        if (takes_capture) s_tracking.capture_window = nullptr;
        s_tracking.capture_button = 0;
        RyMouseButtons &= uint16_t(~bit);
        return;
    }
    if (takes_capture)
    {
        s_tracking.capture_window = window;
        s_tracking.capture_button = button;
    }
    RyMouseButtons |= bit;
    if (ButtonKind(message) == 2) s_tracking.double_pending = true;
}

void DispatchButton(RyWindowsScreen &screen, const RyPlatformWindow &window,
                    const HostMessage &input)
{
    uint32_t button = ButtonOf(input.message);
    // The time of the event being handled, which click counting reads.
    RyInputState.last_event_time = input.time;
    switch (ButtonKind(input.message))
    {
    case 1:
        if (s_tracking.double_pending)
        {
            s_tracking.chain_time = input.time;
            s_tracking.double_pending = false;
            s_tracking.chain_armed = true;
            RyDispatcher->DoubleUp(window, button);
        }
        else
            RyDispatcher->MouseUp(window, button);
        return;
    case 2:
        RyDispatcher->DoubleDown(window, button);
        return;
    default:
        break;
    }
    RyPoint point = PointOf(screen, input.lparam);
    s_tracking.triple_click =
        s_tracking.chain_armed &&
        input.time - s_tracking.chain_time < RyInputState.double_click_interval &&
        Near(point.x, RyInputState.click_x, RyInputState.double_click_delta) &&
        Near(point.y, RyInputState.click_y, RyInputState.double_click_delta);
    s_tracking.chain_armed = false;
    s_tracking.drag_started = false;
    RyDispatcher->MouseMove(window, point.x, point.y);
    RyDispatcher->MouseDown(window, button);
}

// A move while a press holds the mouse becomes a drag once it has gone far enough.
void DispatchMove(RyWindowsScreen &screen, const RyPlatformWindow &window, const HostMessage &input)
{
    RyPoint point = PointOf(screen, input.lparam);
    RyDispatcher->MouseMove(window, point.x, point.y);
    if (RyMouseButtons == 0 || s_tracking.capture_window == nullptr || s_tracking.drag_started)
        return;
    if (Near(point.x, RyInputState.click_x, RyInputState.drag_delta) &&
        Near(point.y, RyInputState.click_y, RyInputState.drag_delta))
        return;
    s_tracking.drag_started = true;
    RyDispatcher->DoDragSource(window);
}

constexpr uint16_t kAltOnly = 4;

uint32_t RepeatCount(int64_t lparam)
{
    return uint32_t(lparam & 0xFFFF);
}

// A key that gave no character. Each repetition of a held key is a down and an up, but a fresh
// press keeps its up for the release; a key pressed while Alt alone is held, or Control by
// itself, is the window system's (a menu's mnemonic), not the engine's.
bool DispatchKeyDown(const RyPlatformWindow &window, const HostMessage &input)
{
    if (input.wparam == kHostKeyControl) return false;
    uint32_t code = RyCurrentPumpState->key_code;
    s_tracking.dead_pending = false;
    s_tracking.accent_used = false;
    s_tracking.last_key_code = code;
    s_tracking.has_last_character = false;
    if (s_tracking.alt_only) return false;
    uint32_t count = RepeatCount(input.lparam);
    bool was_down = (input.lparam & (int64_t(1) << 30)) != 0;
    for (uint32_t i = 0; i < count; i++)
    {
        if (!RyDispatcher->KeyDown(window, "", code) && input.message == kHostMessageSysKeyDown)
            return false;
        if (i + 1 < count || was_down || s_tracking.dead_pending)
            RyDispatcher->KeyUp(window, "", code);
    }
    return true;
}

bool DispatchKeyUp(const RyPlatformWindow &window, const HostMessage &input)
{
    uint32_t code = RyCurrentPumpState->key_code;
    // The release of the accent's key: the character that follows reports its own.
    if (s_tracking.dead_pending && input.message == kHostMessageKeyUp) return true;
    char text[8] = "";
    // The release of the key that gave a character carries it too.
    if (s_tracking.has_last_character && s_tracking.last_key_code == code)
        CharacterText(s_tracking.last_character, text);
    else
    {
        s_tracking.last_key_code = code;
        s_tracking.has_last_character = false;
    }
    s_tracking.alt_only = RyModifierSnapshot == kAltOnly;
    if (!s_tracking.alt_only) RyDispatcher->KeyUp(window, text, code);
    return true;
}

// The character a key gave, in its key message's place. A character repeated several times is
// handled once and the rest waits in the queue, so that a script sees each one in turn.
bool DispatchCharacter(RyWindowsScreen &screen, const RyPlatformWindow &window,
                       const HostMessage &input)
{
    RyPumpState &state = *RyCurrentPumpState;
    // The key that gives this character went down after the accent's character: the key-down
    // the character stands in for ends the accent, as it would have on its own.
    if (s_tracking.accent_used && state.key_transition == 0)
    {
        s_tracking.dead_pending = false;
        s_tracking.accent_used = false;
    }
    uint32_t count = RepeatCount(input.lparam);
    if (count >= 2)
    {
        HostMessage rest = input;
        rest.lparam = (input.lparam & ~int64_t(0xFFFF)) | int64_t(count - 1);
        screen.QueueInput(rest);
    }
    uint32_t code = s_tracking.dead_pending ? uint32_t(input.wparam)
                    : state.key_code != 0   ? state.key_code
                                            : uint32_t(input.wparam);
    s_tracking.last_key_code = code;
    // AltGr gives characters with Control and Alt both down: neither is a modifier of them.
    if ((RyModifierSnapshot & 6) == 6) RyModifierSnapshot = 0;
    char16_t unit = char16_t(input.wparam);
    bool control_character = unit < 0x20 || unit == 0x7F;
    s_tracking.has_last_character = !control_character;
    if (!control_character) s_tracking.last_character = unit;
    uint32_t event_code = control_character ? code : unit >= 256 ? (unit | 0x1000000u) : unit;
    char text[8] = "";
    CharacterText(unit, text);
    // The input method's character comes with no key of its own, and no default procedure turns
    // it into one here: it is pressed and let go.
    bool keyless = input.message == kHostMessageImeChar && state.key_transition == 2;
    if (state.fresh == 0 || state.key_transition == 0 || keyless || s_tracking.dead_pending ||
        s_tracking.alt_only)
    {
        s_tracking.alt_only = RyModifierSnapshot == kAltOnly;
        if (s_tracking.alt_only) return false;
        if (!RyDispatcher->KeyDown(window, text, event_code) &&
            input.message == kHostMessageSysChar)
        {
            s_tracking.alt_only = false;
            return false;
        }
    }
    if (state.key_transition == 1 || keyless || s_tracking.dead_pending)
        RyDispatcher->KeyUp(window, text, event_code);
    if (s_tracking.dead_pending) s_tracking.accent_used = true;
    s_tracking.alt_only = false;
    return true;
}

// Input to the debugger's window reaches no stack, but the keys still move the keyboard state
// along, so that the next window's keys start from where the keyboard is. Focus changes count
// as handled, the rest does not.
bool IgnoreForDebugger(const HostMessage &input)
{
    uint32_t code = RyCurrentPumpState->key_code;
    switch (input.message)
    {
    case kHostMessageKeyDown:
    case kHostMessageSysKeyDown:
        if (input.wparam == kHostKeyControl) return false;
        s_tracking.dead_pending = false;
        s_tracking.last_key_code = code;
        s_tracking.has_last_character = false;
        return false;
    case kHostMessageKeyUp:
    case kHostMessageSysKeyUp:
        if (s_tracking.last_key_code != code) s_tracking.has_last_character = false;
        s_tracking.last_key_code = code;
        return false;
    case kHostMessageChar:
    case kHostMessageSysChar:
    case kHostMessageImeChar:
        s_tracking.alt_only = false;
        return false;
    case kHostMessageDeadChar:
    case kHostMessageSysDeadChar:
        s_tracking.dead_pending = true;
        return false;
    case kHostMessageSetFocus:
    case kHostMessageKillFocus:
        return true;
    default:
        return false;
    }
}

// Answers whether the root had a stack for it.
bool DispatchInput(RyWindowsScreen &screen, const HostMessage &input)
{
    if (RyDispatcher == nullptr) return false;
    RyPlatformWindow window = {0, input.window};
    if (RyDispatcher->FindStackByWindowId(window) == nullptr) return false;
    if (RyIsDebuggerWindow(input.window)) return IgnoreForDebugger(input);
    uint32_t message = input.message;
    if (message == kHostMessageSetFocus)
    {
        screen.FollowApplicationFocus(true);
        RyDispatcher->WindowFocusIn(window);
        return true;
    }
    if (message == kHostMessageKillFocus)
    {
        screen.FollowApplicationFocus(false);
        RyDispatcher->WindowFocusOut(window);
        return true;
    }
    if (message == kHostMessageMouseMove)
    {
        DispatchMove(screen, window, input);
        return true;
    }
    if (IsButton(message))
    {
        DispatchButton(screen, window, input);
        return true;
    }
    if (message == kHostMessageMouseWheel || message == kHostMessageMouseHorizontalWheel)
    {
        // Only the direction of a step counts, however far the wheel turned.
        bool negative = int16_t((input.wparam >> 16) & 0xFFFF) < 0;
        uint32_t key = message == kHostMessageMouseWheel ? (negative ? 0xFF1C : 0xFF1D)
                                                         : (negative ? 0xFF1E : 0xFF1F);
        RyDispatch::MouseWheel(key);
        return true;
    }
    switch (message)
    {
    case kHostMessageKeyDown:
    case kHostMessageSysKeyDown:
    {
        bool handled = DispatchKeyDown(window, input);
        RyInputMethodFollowCaret(input.window);
        return handled;
    }
    case kHostMessageChar:
    case kHostMessageSysChar:
    case kHostMessageImeChar:
    {
        // The input method's characters are a window's characters like any other.
        bool handled = DispatchCharacter(screen, window, input);
        RyInputMethodFollowCaret(input.window);
        return handled;
    }
    case kHostMessageDeadChar:
    case kHostMessageSysDeadChar:
        // The next character carries the accent; its key's release is not a key of its own.
        s_tracking.dead_pending = true;
        s_tracking.accent_used = false;
        return true;
    case kHostMessageKeyUp:
    case kHostMessageSysKeyUp:
        return DispatchKeyUp(window, input);
    default:
        return false;
    }
}

// The exposed rectangle of a paint message, in the window's logical coordinates.
RyRectangle ExposedRect(RyWindowsScreen &screen, uint64_t wparam)
{
    RyRectangle device = {int16_t(wparam & 0xFFFF), int16_t((wparam >> 16) & 0xFFFF),
                          uint16_t((wparam >> 32) & 0xFFFF), uint16_t((wparam >> 48) & 0xFFFF)};
    // Outward, so that a scaled window's edge pixels are covered.
    RyRectangle logical = screen.ScreenToLogicalRect(device);
    RyPoint corner = screen.ScreenToLogicalPoint({device.x, device.y});
    logical.x = corner.x;
    logical.y = corner.y;
    logical.width = uint16_t(logical.width + 1);
    logical.height = uint16_t(logical.height + 1);
    return logical;
}

// The window system ended the pointer grab. The stack hears the held button let go, so the
// button no longer reads down: its real release goes wherever the pointer is by then, perhaps to
// no window of the engine's.
void LoseGrab(RyWindowsScreen &screen, const RyPlatformWindow &window)
{
    uint32_t button = s_tracking.capture_button;
    s_tracking.capture_window = nullptr;
    if (RyCurrentPumpState->fresh == 0 || !screen.IsPointerGrabbed()) return;
    screen.ForgetPointerGrab();
    s_tracking.capture_button = 0;
    if (button != 0) RyMouseButtons &= uint16_t(~(1u << (button - 1)));
    if (RyStack *stack = RyDispatcher->FindStackByWindowId(window)) stack->PointerGrabLost(button);
}

// The window's own changes, which the stack takes whether or not the pump dispatches.
bool DispatchWindowChange(RyWindowsScreen &screen, uint32_t message, void *handle, uint64_t wparam,
                          int64_t lparam)
{
    if (RyDispatcher == nullptr) return false;
    RyPlatformWindow window = {0, handle};
    switch (message)
    {
    case kHostMessageMove:
        RyDispatcher->WindowReshape(window);
        return true;
    case kHostMessageSize:
        if (wparam == kHostSizeMinimized)
        {
            RyDispatcher->WindowIconify(window);
            return true;
        }
        RyDispatcher->WindowReshape(window);
        RyDispatcher->WindowUniconify(window);
        return true;
    case kHostMessageClose:
        RyDispatcher->WindowCloseRequest(window);
        return true;
    case kHostMessageDisplayChange:
        if (handle == screen.GetHiddenWindow()) screen.HandleDisplayChange();
        return true;
    case kHostMessageThemeChanged:
        if (handle == screen.GetHiddenWindow()) RyDesktopThemeChanged();
        return true;
    case kHostMessagePaint:
        // What another window uncovered is drawn again at the next update.
        RyDispatcher->WindowExposed(window, ExposedRect(screen, wparam));
        return true;
    case kHostMessageCaptureChanged:
        LoseGrab(screen, window);
        return true;
    case kHostMessageSetCursor:
        // Over the frame or the title the window system shows its own cursor.
        if (RyCurrentPumpState->fresh != 0 && !screen.IsPointerGrabbed() &&
            (lparam & 0xFFFF) != kHostHitClient)
            return false;
        if (RyDispatcher->WindowSetCursor(window)) screen.StartMouseTracking();
        return true;
    case kHostMessageTimer:
    case kHostMessageApp:
        // The pointer may have left the window without a move telling of it; a held press
        // keeps the window its own. While it is still over the window, it is asked again.
        if (s_tracking.capture_window == nullptr && !screen.IsPointerGrabbed() &&
            RyDispatch::TrackMouse())
            screen.StartMouseTracking();
        return true;
    default:
        return false;
    }
}

} // namespace

bool RyIsAbortKey(uint32_t message, uint64_t wparam)
{
    if (message != kHostMessageKeyDown) return false;
    return wparam == kHostKeyCancel ||
           (wparam == kHostKeyPeriod && HostMessagesIsKeyDown(kHostKeyControl));
}

bool RyWindowProcIsTripleClick()
{
    return s_tracking.triple_click;
}

void RyWindowProcReset()
{
    s_tracking = {};
}

int64_t RyWindowProc(RyWindowsScreen &screen, void *window, uint32_t message, uint64_t wparam,
                     int64_t lparam)
{
    RyPumpState &state = *RyCurrentPumpState;
    if (message == kHostMessageUser)
    {
        state.handled = 1;
        return 0;
    }
    // The handlers of a drag are scripts too: its messages wait while the pump does not
    // dispatch, and the source waits for its answers meanwhile.
    if (message >= kHostMessageDragEnter && message <= kHostMessageDrop)
    {
        if (state.dispatch == 0)
            screen.QueueInput({window, message, wparam, lparam, RyMessageTime});
        else
            (void)RyWindowProcDrag(screen, window, message, wparam, lparam);
        state.handled = 1;
        return 0;
    }
    // The backdrop's presses reach scripts, so they wait while the pump does not dispatch.
    if (window != nullptr &&
        window == reinterpret_cast<void *>(uintptr_t(screen.GetBackdropWindow())))
    {
        if (state.dispatch == 0 && IsButton(message))
            screen.QueueInput({window, message, wparam, lparam, RyMessageTime});
        else
            (void)screen.HandleBackdropMessage(window, message, lparam);
        state.handled = 1;
        return 0;
    }
    // So are the status icon's.
    if (window != nullptr &&
        window == reinterpret_cast<void *>(uintptr_t(screen.GetStatusIconWindow())))
    {
        if (state.dispatch == 0 && IsButton(message))
            screen.QueueInput({window, message, wparam, lparam, RyMessageTime});
        else
            (void)screen.HandleStatusIconMessage(window, message);
        state.handled = 1;
        return 0;
    }
    if (DispatchWindowChange(screen, message, window, wparam, lparam))
    {
        state.handled = 1;
        return 0;
    }
    if (RyWindowProcInputMethod(window, message, wparam, lparam)) return 0;
    if (!IsInput(message)) return 0;
    if (IsButton(message)) TrackButton(state, screen.IsPointerGrabbed(), window, message);
    HostMessage input = {window, message, wparam, lparam, RyMessageTime};
    if (state.dispatch == 0)
    {
        if (state.fresh != 0 && RyIsAbortKey(message, wparam))
        {
            state.abort = 1;
            return 0;
        }
        screen.QueueInput(input);
        return 0;
    }
    uint16_t modifiers = state.fresh != 0 ? screen.GetModifierState() : RyModifierSnapshot;
    bool handled = RyWindowInputHandler != nullptr ? RyWindowInputHandler(input, modifiers)
                                                   : DispatchInput(screen, input);
    if (handled)
    {
        state.handled = 1;
        if (IsKeyOrButton(message)) state.input_handled = 1;
    }
    return 0;
}
