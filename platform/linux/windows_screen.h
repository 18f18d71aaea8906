// The screen of a window system: a base screen whose wait pumps the thread's window messages
// between timed messages and queued events, keeps input that arrives while a wait does not
// dispatch for later replay, answers the abort key, the modifiers and the mouse buttons from
// that input, and takes timed messages posted from other threads.
#pragma once

#include <atomic>

#include <cstdint>
#include <list>
#include <vector>

#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"

struct HostMessage;
struct HostMutex;

// A window message kept for replay while a wait does not dispatch.
struct RyQueuedInput
{
    void *window;
    uint32_t message;
    uint64_t wparam;
    int64_t lparam;
    // The modifiers as they were when the message came.
    uint16_t modifiers;
    uint32_t time;
};

// The pump call that runs now; nested pumps each save and restore it.
struct RyPumpState
{
    // 0: the window procedure queues input instead of handling it.
    uint8_t dispatch;
    // The abort key was seen.
    uint8_t abort;
    uint8_t input_handled;
    uint8_t handled;
    // 1 for a message from the window system's queue, 0 for a replayed RyQueuedInput.
    uint8_t fresh;
    // 0 after a key-down, 1 after a key-up, 2 for any other message.
    uint32_t key_transition;
    uint32_t key_code;
};
extern RyPumpState *RyCurrentPumpState;

class RyWindowsScreen : public RyScreenContext
{
  public:
    RyWindowsScreen();
    ~RyWindowsScreen() override;

    // Makes the hidden window that other threads wake the pump through, and the screen mutex.
    [[nodiscard]] bool Open() override;
    bool Close() override;

    bool Wait(double duration, bool dispatch, bool any_event) override;
    // Safe from any thread. From another thread the message goes into a locked inbox that the
    // main thread moves into the list at the top of each pass of its wait, and the pump is woken.
    [[nodiscard]] bool AddTimedMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                                       RyValueRef parameters, uint32_t &r_id) override;
    uint32_t FlushPaintMessages() override;
    bool CheckAbortKey() override;
    uint16_t GetModifierState() override;
    bool GetMouseButtonState(uint32_t button, bool &r_abort) override;
    bool TakeMouseClick(uint32_t button, bool &r_abort) override;
    void FlushEvents(RyFlushKind kind) override;
    bool IsTripleClick() override;
    // The input method drops the composition string it holds for the window, when the window
    // has an input context (window_proc_ime.cpp).
    void CancelComposition(const RyPlatformWindow &window) override;

    // Fonts. Files load for this process only, whatever the flag, and register with the
    // graphics library, which measures and draws with them; the handle is unused.
    uint8_t GetFontCharset(RyStringRef face) override;
    bool LoadFontFile(RyStringRef path, bool globally, void *&r_handle) override;
    bool UnloadFontFile(RyStringRef path, bool globally, void *handle) override;

    // The window the cross-thread posts wake the pump through.
    void *GetHiddenWindow() const { return m_hidden_window; }
    // Leaving a window need not bring a move, so while the pointer is over a stack's window a
    // one-shot timer sends the hidden window a tracking message every half second, each asking
    // whether it is still there. Starts the timer unless one runs.
    void StartMouseTracking();
    bool IsTrackingMouse() const { return m_tracking_timer.load() != 0; }
    // Keeps a window message for replay by the next dispatching pump; dropped when memory runs
    // out.
    void QueueInput(const HostMessage &message);
    std::list<RyQueuedInput> &GetPendingInput() { return m_pending_input; }
    // Set while the engine simulates clicks or keys: the modifiers are then the snapshot's.
    void SetSyntheticInput(bool on) { m_synthetic_input = on; }
    // Where the last click taken from the queued input was released, in logical coordinates.
    RyPoint GetClickPosition() const { return m_click_position; }

  private:
    // Moves what other threads posted into the timed-message list.
    void DrainInbox();
    // On the timer's thread: the timer has ended; the main thread hears of it by message.
    static void MouseTrackingTick(uint32_t id, void *context);
    void StopMouseTracking();

    std::list<RyQueuedInput> m_pending_input;
    std::vector<RyPendingMessage> m_inbox;
    HostMutex *m_mutex = nullptr;
    void *m_hidden_window = nullptr;
    std::atomic<uint32_t> m_tracking_timer{0};
    uint64_t m_main_thread = 0;
    bool m_synthetic_input = false;
    double m_last_abort_check = 0;
    RyPoint m_click_position = {0, 0};
};

// Handles at most one window message, or one replayed queued input, waiting up to the timeout
// for one; answers whether the window procedure handled an engine event.
bool RyPumpMessages(RyWindowsScreen &screen, double timeout, bool dispatch, bool any_event,
                    bool &r_abort, bool &r_input_handled);

// The engine time of a window message's tick stamp, from its age on the tick clock.
double RyMessageEngineTime(uint32_t message_time, double now);

// The tick stamp of the last window message pumped.
extern uint32_t RyMessageTime;
// The system services' periodic timer asks for the next abort-key check through it.
extern bool RyAbortCheckRequest;
