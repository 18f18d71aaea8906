// The window procedure. Input that reaches an engine window while the pump does not dispatch
// waits in the screen's queue, so that scripts see it later in order and with the modifiers it
// came with; the abort key is noticed on the way in. Dispatched input goes to the dispatch root,
// which hands it to the window's stack: moves, presses and releases of the three buttons with
// double clicks told apart, keys without a character, the characters keys gave, and the focus.
#include "platform/windows/window_proc.h"

#include "foundation/strings/string_encoding.h"
#include "objects/dispatch.h"
#include "platform/windows/windows_screen.h"

bool (*RyWindowInputHandler)(const HostMessage &message, uint16_t modifiers) = nullptr;

namespace
{

bool IsInput(uint32_t message)
{
    return message == kHostMessageSetFocus ||
           (message >= kHostMessageKeyDown && message <= kHostMessageSysDeadChar) ||
           (message >= kHostMessageMouseMove && message <= kHostMessageMouseLast);
}

bool IsKeyOrButton(uint32_t message)
{
    return (message >= kHostMessageKeyDown && message <= kHostMessageSysDeadChar) ||
           (message > kHostMessageMouseMove && message <= kHostMessageMouseLast);
}

// A double-click press makes the release that follows a double-click release.
bool s_double_pending = false;

uint32_t ButtonOf(uint32_t message)
{
    if (message <= kHostMessageLeftButtonDoubleClick) return 1;
    return message <= kHostMessageRightButtonDoubleClick ? 3 : 2;
}

// The key messages' character as UTF-8 text.
void CharacterText(uint64_t unit, char (&r_text)[8])
{
    char16_t units[1] = {char16_t(unit)};
    r_text[RyUnicodeCharsToUTF8(units, 1, r_text, sizeof r_text - 1)] = '\0';
}

// Answers whether the root had a stack for it.
bool DispatchInput(RyWindowsScreen &screen, const HostMessage &input)
{
    if (RyDispatcher == nullptr) return false;
    RyPlatformWindow window = {0, input.window};
    if (RyDispatcher->FindStackByWindowId(window) == nullptr) return false;
    RyPumpState &state = *RyCurrentPumpState;
    uint32_t message = input.message;
    if (message == kHostMessageSetFocus)
    {
        RyDispatcher->WindowFocusIn(window);
        return true;
    }
    if (message == kHostMessageMouseMove)
    {
        RyPoint point = screen.ScreenToLogicalPoint(
            {int16_t(input.lparam & 0xFFFF), int16_t((input.lparam >> 16) & 0xFFFF)});
        RyDispatcher->MouseMove(window, point.x, point.y);
        return true;
    }
    if (message > kHostMessageMouseMove && message <= kHostMessageMiddleButtonDoubleClick)
    {
        uint32_t button = ButtonOf(message);
        uint32_t kind = (message - kHostMessageLeftButtonDown) % 3;
        uint16_t bit = uint16_t(1u << (button - 1));
        if (kind == 1)
        {
            RyMouseButtons &= uint16_t(~bit);
            if (s_double_pending)
            {
                s_double_pending = false;
                RyDispatcher->DoubleUp(window, button);
            }
            else
                RyDispatcher->MouseUp(window, button);
        }
        else
        {
            RyMouseButtons |= bit;
            if (kind == 2)
            {
                s_double_pending = true;
                RyDispatcher->DoubleDown(window, button);
            }
            else
                RyDispatcher->MouseDown(window, button);
        }
        return true;
    }
    char text[8] = "";
    switch (message)
    {
    case kHostMessageKeyDown:
    case kHostMessageSysKeyDown:
        // A key that gives a character arrives as that character.
        RyDispatcher->KeyDown(window, text, state.key_code);
        return true;
    case kHostMessageChar:
    case kHostMessageSysChar:
        CharacterText(input.wparam, text);
        RyDispatcher->KeyDown(window, text,
                              state.key_code != 0 ? state.key_code : uint32_t(input.wparam));
        return true;
    case kHostMessageKeyUp:
    case kHostMessageSysKeyUp:
        RyDispatcher->KeyUp(window, text, state.key_code);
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

int64_t RyWindowProc(RyWindowsScreen &screen, void *window, uint32_t message, uint64_t wparam,
                     int64_t lparam)
{
    RyPumpState &state = *RyCurrentPumpState;
    if (message == kHostMessageUser)
    {
        state.handled = 1;
        return 0;
    }
    if (!IsInput(message)) return 0;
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
