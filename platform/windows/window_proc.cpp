// The least window procedure: enough for the pump. Input that reaches an engine window while
// the pump does not dispatch waits in the screen's queue, so that scripts see it later in order
// and with the modifiers it came with; the abort key is noticed on the way in.
#include "platform/windows/window_proc.h"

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
    if (RyWindowInputHandler != nullptr && RyWindowInputHandler(input, modifiers))
    {
        state.handled = 1;
        if (IsKeyOrButton(message)) state.input_handled = 1;
    }
    return 0;
}
