// The window system's screen: the inbox of cross-thread posts and the queries that read the
// queued input (the abort key, the modifiers, the mouse buttons, clicks, flushing).
//
// Reference counts are kept on the main thread only, so a post from another thread hands its
// references over whole and the main thread alone touches the timed-message list: it moves the
// inbox in under the screen mutex, which posters hold only to append, so nobody waits on it for
// long.
#include "platform/linux/windows_screen.h"

#include <new>

#include "foundation/values/error.h"
#include "foundation/values/value.h"
#include "objects/object/handle.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_sync.h"
#include "platform/host/host_timers.h"
#include "platform/host/host_x11.h"
#include "platform/interface/input_state.h"
#include "platform/interface/wait_state.h"
#include "platform/linux/key_codes.h"
#include "platform/linux/system_services_windows.h"
#include "platform/linux/window_proc.h"

namespace
{

// The mouse-button query is paced to one real query per this many seconds.
constexpr double kButtonQueryInterval = 0.009;
// Without the system services' timer, the abort key is looked for at most this often.
constexpr double kAbortCheckInterval = 0.1;
// How often the pointer's being over the mouse stack's window is checked.
constexpr uint32_t kMouseTrackingMilliseconds = 500;

double s_last_button_query = 0;

bool IsPress(uint32_t message, uint32_t button)
{
    switch (message)
    {
    case kHostMessageLeftButtonDown:
    case kHostMessageLeftButtonDoubleClick:
        return button == 0 || button == 1;
    case kHostMessageMiddleButtonDown:
    case kHostMessageMiddleButtonDoubleClick:
        return button == 0 || button == 2;
    case kHostMessageRightButtonDown:
    case kHostMessageRightButtonDoubleClick:
        return button == 0 || button == 3;
    default:
        return false;
    }
}

bool IsRelease(uint32_t message, uint32_t button)
{
    switch (message)
    {
    case kHostMessageLeftButtonUp:
        return button == 0 || button == 1;
    case kHostMessageMiddleButtonUp:
        return button == 0 || button == 2;
    case kHostMessageRightButtonUp:
        return button == 0 || button == 3;
    default:
        return false;
    }
}

uint16_t ButtonBit(uint32_t message)
{
    switch (message)
    {
    case kHostMessageRightButtonDown:
    case kHostMessageRightButtonDoubleClick:
    case kHostMessageRightButtonUp:
        return 4;
    case kHostMessageMiddleButtonDown:
    case kHostMessageMiddleButtonDoubleClick:
    case kHostMessageMiddleButtonUp:
        return 2;
    default:
        return 1;
    }
}

bool MatchesFlushKind(uint32_t message, RyFlushKind kind)
{
    switch (kind)
    {
    case kRyFlushMouseDown:
        return IsPress(message, 0);
    case kRyFlushMouseUp:
        return IsRelease(message, 0);
    case kRyFlushKeyDown:
        return message == kHostMessageKeyDown || message == kHostMessageChar;
    case kRyFlushKeyUp:
        return message == kHostMessageKeyUp;
    case kRyFlushFocus:
        return message == kHostMessageSetFocus;
    default:
        return false;
    }
}

void ReleaseEntry(RyPendingMessage &entry)
{
    RyObjectHandle::Release(entry.target);
    RyValueRelease(entry.message);
    if (entry.parameters != nullptr) RyValueRelease(entry.parameters);
}

} // namespace

bool RyAbortCheckRequest = false;

RyWindowsScreen::RyWindowsScreen() : m_main_thread(HostThreadGetCurrentId()) {}

RyWindowsScreen::~RyWindowsScreen()
{
    StopMouseTracking();
    ReleaseCursors();
    RemoveStatusIcon();
    for (RyPendingMessage &entry : m_inbox)
        ReleaseEntry(entry);
    HostMutexDestroy(m_mutex);
}

bool RyWindowsScreen::Open()
{
    if (m_mutex == nullptr && !HostMutexCreate(m_mutex)) return false;
    RyKeyCodeReset();
    // The hidden window is only an address that no stack window shares, or on an X server an
    // input-only window that is never mapped.
    m_hidden_window = &m_hidden_window;
    if (!m_display_open && HostX11Open(nullptr))
    {
        uint64_t hidden = HostX11CreateHiddenWindow();
        if (hidden == 0)
            HostX11Close();
        else
        {
            m_display_open = true;
            m_hidden_window = reinterpret_cast<void *>(uintptr_t(hidden));
            HostX11SetKeyMapper(RyVirtualKeyFromKeysym);
            HostX11SetInlineInputQuery([] { return RyAllowInlineInput; });
            ReadSystemDpi();
            bool changed = false;
            (void)RefreshDisplays(changed);
            if (!m_displays.empty()) m_window_bounds = m_displays.front().working_area;
        }
    }
    return true;
}

bool RyWindowsScreen::Close()
{
    StopMouseTracking();
    ReleaseCursors();
    RemoveStatusIcon();
    if (m_display_open)
    {
        CloseBackdrop();
        HostX11DestroyWindow(uint64_t(reinterpret_cast<uintptr_t>(m_hidden_window)));
        HostX11Close();
        m_display_open = false;
        m_display_name.reset();
        ClearDisplays();
    }
    m_hidden_window = nullptr;
    return true;
}

void RyWindowsScreen::StartMouseTracking()
{
    if (m_hidden_window == nullptr || m_tracking_timer.load() != 0) return;
    m_tracking_timer.store(
        HostTimerStartOneShot(kMouseTrackingMilliseconds, MouseTrackingTick, this));
}

void RyWindowsScreen::MouseTrackingTick(uint32_t, void *context)
{
    auto *screen = static_cast<RyWindowsScreen *>(context);
    screen->m_tracking_timer.store(0);
    // The address of the hidden window's member names no stack's window, so the tick need not
    // read it: the tracking message asks after the mouse stack, not after its window.
    (void)HostMessagesPost(&screen->m_hidden_window, kHostMessageApp, 0, 0);
}

void RyWindowsScreen::StopMouseTracking()
{
    (void)HostTimerCancel(m_tracking_timer.exchange(0));
}

bool RyWindowsScreen::AddTimedMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                                      RyValueRef parameters, uint32_t &r_id)
{
    if (m_mutex == nullptr)
        return RyScreenContext::AddTimedMessage(target, message, fire_time, parameters, r_id);
    HostMutexLock(m_mutex);
    uint32_t id = NextMessageId();
    if (HostThreadGetCurrentId() == m_main_thread)
    {
        HostMutexUnlock(m_mutex);
        bool added = AddPendingMessage(target, message, fire_time, id, parameters);
        RyObjectHandle::Release(target);
        RyValueRelease(message);
        if (parameters != nullptr) RyValueRelease(parameters);
        if (added) r_id = id;
        return added;
    }
    try
    {
        m_inbox.push_back({target, message, parameters, fire_time, id, 0});
    }
    catch (const std::bad_alloc &)
    {
        // The references cannot be released off the main thread; they stay with the caller's
        // lost post.
        HostMutexUnlock(m_mutex);
        return false;
    }
    HostMutexUnlock(m_mutex);
    r_id = id;
    return HostMessagesPost(m_hidden_window, kHostMessageUser, 0, 0);
}

void RyWindowsScreen::DrainInbox()
{
    if (m_mutex == nullptr) return;
    std::vector<RyPendingMessage> arrived;
    HostMutexLock(m_mutex);
    arrived.swap(m_inbox);
    HostMutexUnlock(m_mutex);
    for (RyPendingMessage &entry : arrived)
    {
        if (!AddPendingMessage(entry.target, entry.message, entry.fire_time, entry.id,
                               entry.parameters))
            RyErrorReset();
        ReleaseEntry(entry);
    }
}

void RyWindowsScreen::QueueInput(const HostMessage &message)
{
    try
    {
        m_pending_input.push_back({message.window, message.message, message.wparam, message.lparam,
                                   GetModifierState(), message.time});
    }
    catch (const std::bad_alloc &)
    {
    }
}

uint32_t RyWindowsScreen::FlushPaintMessages()
{
    HostMessage message;
    while (HostMessagesPeek(message, kHostMessagePaint, kHostMessagePaint, true))
        RyWindowProc(*this, message.window, message.message, message.wparam, message.lparam);
    return 0;
}

bool RyWindowsScreen::CheckAbortKey()
{
    if (AbortKeyIsPending()) return true;
    double now = RyScreenGetCurrentTime();
    // The keyboard is looked at when asked, when the scripts' alarm is due, or at the latest
    // every interval.
    bool alarm = RyWindowsSystemServices::TakeAlarm();
    if (!RyAbortCheckRequest && !alarm && now - m_last_abort_check < kAbortCheckInterval)
        return false;
    RyAbortCheckRequest = false;
    m_last_abort_check = now;
    bool seen = false;
    HostMessage message;
    while (HostMessagesPeek(message, kHostMessageKeyDown, kHostMessageKeyDown, false))
    {
        bool abort = false, input_handled = false;
        RyPumpMessages(*this, 0, false, true, abort, input_handled);
        if (abort) seen = true;
    }
    for (auto record = m_pending_input.begin(); record != m_pending_input.end();)
        if (RyIsAbortKey(record->message, record->wparam))
        {
            record = m_pending_input.erase(record);
            seen = true;
        }
        else
            ++record;
    if (!seen) return false;
    bool cant_abort = RyDefaultStackCantAbort != nullptr && RyDefaultStackCantAbort();
    if (RyAllowInterrupts && !cant_abort) return true;
    RyPendingInterrupt = true;
    return false;
}

uint16_t RyWindowsScreen::GetModifierState()
{
    return ReadModifierKeys(false);
}

uint16_t RyWindowsScreen::ReadModifierKeys(bool raw)
{
    if (m_synthetic_input) return RyModifierSnapshot;
    uint16_t state = 0;
    if (HostMessagesIsKeyDown(kHostKeyShift)) state |= 1;
    if (HostMessagesIsKeyDown(kHostKeyControl)) state |= 2;
    if (HostMessagesIsKeyDown(kHostKeyAlt)) state |= 4;
    if (HostMessagesIsKeyToggled(kHostKeyCapsLock)) state |= 0x80;
    // AltGr is held as Control and Alt, but is neither.
    if (!raw && RyKeyCodeAltGrHeld() && (state & 6) == 6) state &= uint16_t(~6);
    return state;
}

bool RyWindowsScreen::GetMouseButtonState(uint32_t button, bool &r_abort)
{
    if (RyScreenGetCurrentTime() - s_last_button_query < kButtonQueryInterval &&
        Wait(kButtonQueryInterval, false, false))
    {
        r_abort = true;
        return false;
    }
    r_abort = false;
    s_last_button_query = RyScreenGetCurrentTime();
    // This platform never swaps the buttons.
    switch (button)
    {
    case 1:
        return HostMessagesIsKeyDown(kHostKeyLeftButton);
    case 2:
        return HostMessagesIsKeyDown(kHostKeyMiddleButton);
    case 3:
        return HostMessagesIsKeyDown(kHostKeyRightButton);
    default:
        return HostMessagesIsKeyDown(kHostKeyMiddleButton) ||
               HostMessagesIsKeyDown(kHostKeyRightButton) ||
               HostMessagesIsKeyDown(kHostKeyLeftButton);
    }
}

bool RyWindowsScreen::TakeMouseClick(uint32_t button, bool &r_abort)
{
    r_abort = false;
    HostMessage message;
    while (HostMessagesPeek(message, kHostMessageMouseMove, kHostMessageMouseLast, false))
    {
        bool abort = false, input_handled = false;
        RyPumpMessages(*this, 0, false, true, abort, input_handled);
        if (abort)
        {
            r_abort = true;
            return false;
        }
    }
    auto press = m_pending_input.begin();
    while (press != m_pending_input.end() && !IsPress(press->message, button))
        ++press;
    if (press == m_pending_input.end()) return false;
    RyMouseButtons |= ButtonBit(press->message);
    auto release = std::next(press);
    while (release != m_pending_input.end() && !IsRelease(release->message, button))
        ++release;
    if (release == m_pending_input.end()) return false;
    RyMouseButtons &= uint16_t(~ButtonBit(release->message));
    RyPoint point = {int16_t(release->lparam & 0xFFFF), int16_t((release->lparam >> 16) & 0xFFFF)};
    m_click_position = ScreenToLogicalPoint(point);
    m_pending_input.erase(release);
    m_pending_input.erase(press);
    return true;
}

void RyWindowsScreen::FlushEvents(RyFlushKind kind)
{
    HostMessage message;
    while (HostMessagesPeek(message, 0, 0, false))
    {
        bool abort = false, input_handled = false;
        RyPumpMessages(*this, 0, false, true, abort, input_handled);
    }
    if (kind == kRyFlushAll)
    {
        m_pending_input.clear();
        return;
    }
    for (auto record = m_pending_input.begin(); record != m_pending_input.end();)
        if (MatchesFlushKind(record->message, kind))
            record = m_pending_input.erase(record);
        else
            ++record;
}

bool RyWindowsScreen::IsTripleClick()
{
    return RyWindowProcIsTripleClick();
}
